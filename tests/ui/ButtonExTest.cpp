// The extended button and the pointer relays through injected pointer input: clicks, double
// clicks and their window over binary-exact frame times, long press and the tick while
// pressed, the shared callback, drags passed on to a scroll view above, callbacks that fail
// or destroy their button, the UI path, and the relays' events.
#include <memory>

#include "engine/Image.h"
#include "engine/ScrollRect.h"
#include "tests/ui/UiLuaFixture.h"
#include "ui/ButtonEx.h"
#include "ui/Click.h"
#include "ui/Drag.h"

using namespace VornEngine;

namespace {

// A button of 100 x 100 at (100, 100); every callback that a case sets records itself in Lua
// with the frame it ran in.
class ButtonExTest : public UiLuaFixture {
protected:
    // The shared callback is a static of ButtonEx and is set here for every test, so a handler
    // that reaches it adds a second record, such as OnPointerClick@1 after on_pointer_click@1.
    void SetUp() override {
        UiLuaFixture::SetUp();
        button = Box("button", canvas, 100, 100, 100, 100);
        button->sceneObject()->AddComponent<Image>();
        btn = button->sceneObject()->AddComponent<ButtonEx>();
        Global("btn", btn);
        lua.DoString(R"(
            function at(s) return s .. '@' .. host.VornEngine.Time.frameCount end
            host.ButtonEx.common_event = function(e, name) rec(at(name)) end
        )");
    }
    // Takes callback names separated by spaces and gives each a function that records its own
    // name; an empty string sets none.
    void Set(const char* callbacks) {
        lua.DoString(std::string("for name in ('") + callbacks +
                     "'):gmatch('%S+') do btn[name] = function(v) rec(at(name)) end end");
    }
    // Plays a gesture: 'T' queues a tap on the button, '.' steps one frame.
    void Play(const std::string& script, float dt) {
        // Press and release are both queued before the next frame, so that one frame handles the
        // whole tap. In "T.T..." the taps fall in frames 1 and 2.
        for (char c : script) {
            if (c == 'T') {
                InputModule::PointerDown(0, {150, 150});
                InputModule::PointerUp(0, {150, 150});
            } else {
                Step(dt);
            }
        }
    }
    RectTransform* button = nullptr;
    ButtonEx* btn = nullptr;
};

// With a double-click callback set, a click is held back until its window runs out, and the frame
// that receives the click already counts. At 0.125 s a frame the lone click comes in frame 2; at
// 0.25 s it comes in frame 1, so a tap in frame 2 starts anew. A double click replaces both single
// clicks and does not call the shared callback. Without a click callback even the double click is
// not reported.
TEST_F(ButtonExTest, ClicksAndDoubleClicks) {
    struct Case {
        const char* fault;
        const char* callbacks;
        const char* script;
        float dt;
        const char* recorded;
    } cases[] = {
        {"a lone click callback was delayed", "on_pointer_click", "T.", 0.125f,
         "on_pointer_click@1 OnPointerClick@1"},
        {"press and release not reported in order", "on_pointer_down on_pointer_up", "T.", 0.125f,
         "on_pointer_down@1 OnPointerDown@1 on_pointer_up@1 OnPointerUp@1"},
        {"a single click not reported when its window ran out", "on_pointer_click on_pointer_double_click",
         "T...", 0.125f, "on_pointer_click@2 OnPointerClick@2"},
        {"two clicks 0.125 s apart not one double click", "on_pointer_click on_pointer_double_click",
         "T.T...", 0.125f, "on_pointer_double_click@2"},
        {"two clicks 0.25 s apart not two single clicks", "on_pointer_click on_pointer_double_click", "T.T.",
         0.25f, "on_pointer_click@1 OnPointerClick@1 on_pointer_click@2 OnPointerClick@2"},
        {"a double click without a click callback", "on_pointer_double_click", "T.T...", 0.125f, ""},
    };
    for (auto& c : cases) {
        SetUp();
        Set(c.callbacks);
        Play(c.script, c.dt);
        EXPECT_EQ(Recorded(), c.recorded) << c.fault;
        EXPECT_EQ(logs.size(), 0u) << c.fault;
    }
}

// The click is made in frame 1 and a callback is cleared while the window is still open, so the
// button has to look at its callbacks again when the window runs out in frame 2. Without its own
// click callback the shared one stays silent too. The click counter must return to 0 either way.
TEST_F(ButtonExTest, AnExpiringWindowCallsOnlyWhatIsSet) {
    struct Case {
        const char* fault;
        const char* change;
        const char* recorded;
    } cases[] = {
        {"a cleared click callback was called", "btn.on_pointer_click = nil", ""},
        {"a cleared shared callback was called", "host.ButtonEx.common_event = nil", "on_pointer_click@2"},
    };
    for (auto& c : cases) {
        SetUp();
        Set("on_pointer_click on_pointer_double_click");
        Play("T.", 0.125f);
        lua.DoString(c.change);
        Play("..", 0.125f);
        EXPECT_EQ(Recorded(), c.recorded) << c.fault;
        EXPECT_EQ(logs.size(), 0u) << c.fault;
        EXPECT_EQ(btn->c_double_click(), 0) << c.fault;
    }
}

// Frames of 0.25 s add up exactly, so the times can be compared as text. The press reaches 1.0 s
// in frame 4 and stays silent through frame 10, by which time the ticks total 2.5.
TEST_F(ButtonExTest, LongPressFiresOncePerPressAndTheClickStillComes) {
    lua.DoString(R"(
        ticks = 0
        btn.updata = function(dt) ticks = ticks + dt end
        btn.on_long_press = function(t) rec(at('long' .. t)) end
        btn.on_pointer_click = function(e) rec(at('click')) end
    )");
    InputModule::PointerDown(0, {150, 150});
    for (int i = 0; i < 10; ++i) Step(0.25f);
    EXPECT_EQ(Recorded(), "long1.0@4") << "not once, in the frame that reached 1 s, with that time";
    EXPECT_EQ(Eval("ticks"), "2.5");
    // The release is handled in frame 11 without another tick, and the click is reported although
    // the long press has already fired.
    InputModule::PointerUp(0, {150, 150});
    Step(0.25f);
    EXPECT_EQ(Recorded(), "click@11 OnPointerClick@11");
    EXPECT_FALSE(btn->is_press());
    Step(0.25f);
    EXPECT_EQ(Eval("ticks"), "2.5") << "ticked after the release";
    InputModule::PointerDown(0, {150, 150});
    // The second press starts in frame 13 and counts from zero, so it fires in frame 16.
    for (int i = 0; i < 4; ++i) Step(0.25f);
    EXPECT_EQ(Recorded(), "long1.0@16") << "a new press did not fire again";
}

TEST_F(ButtonExTest, ADragFromAButtonInAScrollViewScrollsIt) {
    struct Case {
        const char* fault;
        const char* callbacks;
        const char* recorded;
    } cases[] = {
        {"the button's drag callbacks missed", "on_begin_drag on_drag on_end_drag",
         "on_begin_drag@2 OnBeginDrag@2 on_drag@2 OnDrag@2 on_drag@3 OnDrag@3 on_end_drag@4 OnEndDrag@4"},
        {"the shared callback ran without the button's", "", ""},
    };
    for (auto& c : cases) {
        SetUp();
        auto* view = Box("view", canvas, 0, 0, 400, 400);
        view->sceneObject()->AddComponent<Image>();
        auto* content = Box("content", view->sceneObject(), 0, 0, 400, 1000);
        auto* scroll = view->sceneObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        // Without inertia or limits the content moves by the drag alone and neither glides on nor
        // springs back, which makes its final position exact.
        scroll->inertia = false;
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        button->transform().SetParent(&content->transform());
        // Set after the change of parent, since the position is relative to the parent; it puts
        // the button under the pointer at (150, 150) again.
        button->SetAnchoredPosition({100, 100});
        Set(c.callbacks);
        InputModule::PointerDown(0, {150, 150});
        Step(0.125f);
        // This move starts the drag, so begin and the first drag are both reported in frame 2.
        InputModule::PointerMove(0, {150, 160});
        Step(0.125f);
        InputModule::PointerMove(0, {150, 200});
        Step(0.125f);
        InputModule::PointerUp(0, {150, 200});
        Step(0.125f);
        EXPECT_EQ(Recorded(), c.recorded) << c.fault;
        // The view scrolls from where the drag began, not from where the pointer went down: 200 -
        // 160 = 40. It must do so whether or not the button has drag callbacks of its own.
        EXPECT_FLOAT_EQ(content->anchoredPosition().y, 40) << c.fault << ": the view did not scroll";
        EXPECT_FALSE(scroll->dragging()) << c.fault;
    }
}

// Once a callback has destroyed the button, the handler that called it must not go on to the
// shared callback, which would raise the count above 0.
TEST_F(ButtonExTest, ACallbackThatDestroysItsButtonEndsTheHandler) {
    int shared = 0;
    // Reads btn when it is called, so it destroys the button of the current case and not the one
    // that existed when the lambda was made.
    auto destroy = [this](std::shared_ptr<PointerEventData>) { Object::DestroyAtOnce(btn->sceneObject()); };
    struct Case {
        const char* fault;
        ButtonEx::PointerCallback ButtonEx::*callback;
        const char* script;
    } cases[] = {
        {"pointer down went on", &ButtonEx::on_pointer_down, "T."},
        {"an expiring window went on", &ButtonEx::on_pointer_click, "T..."},
    };
    for (auto& c : cases) {
        SetUp();
        ButtonEx::common_event = [&](std::shared_ptr<PointerEventData>, std::string) { ++shared; };
        // An empty double-click callback is enough to hold the click back, so on_pointer_click is
        // called from the expiring window in the second case.
        btn->on_pointer_double_click = [](std::shared_ptr<PointerEventData>) {};
        btn->*c.callback = destroy;
        Play(c.script, 0.125f);
        EXPECT_EQ(shared, 0) << c.fault;
        // The button was the only child of the canvas; none left shows that the callback really
        // ran.
        EXPECT_EQ(canvas->children().size(), 0u) << c.fault;
    }
}

// The error ends only the callback that raised it: the shared callback still hears the press, and
// the release later in the same frame is reported as usual.
TEST_F(ButtonExTest, AFailingCallbackIsLoggedAndTheButtonGoesOn) {
    lua.DoString(R"(
        btn.on_pointer_down = function(e) error('broken down handler') end
        btn.on_pointer_up = function(e) rec('up') end
    )");
    Play("T.", 0.125f);
    EXPECT_EQ(CountLogged("broken down handler"), 1);
    EXPECT_EQ(Recorded(), "OnPointerDown@1 up OnPointerUp@1");
}

// Entries added for press, release and click must stay silent because the button handles these
// itself, while enter and exit still reach their entries.
TEST_F(ButtonExTest, EntriesOfTheSixReplacedKindsDoNotFireTheOthersDo) {
    struct Case {
        PointerEventKind kind;
        bool fires;
    } cases[] = {{PointerEventKind::PointerDown, false},
                 {PointerEventKind::PointerUp, false},
                 {PointerEventKind::PointerClick, false},
                 {PointerEventKind::PointerEnter, true},
                 {PointerEventKind::PointerExit, true}};
    for (auto& c : cases) {
        SetUp();
        int fired = 0;
        btn->AddEntry(c.kind).callback.Subscribe([&](PointerEventData&) { ++fired; });
        // Moving onto the button first and off it after the tap brings about the enter and the
        // exit; (500, 500) lies outside its 100 x 100 area.
        InputModule::PointerMove(0, {150, 150});
        Play("T.", 0.125f);
        InputModule::PointerMove(0, {500, 500});
        Step(0.125f);
        EXPECT_EQ(fired > 0, c.fires) << static_cast<int>(c.kind);
    }
}

// The path runs from the topmost ancestor down to the object itself. The root here has no parent,
// so the canvas does not appear, and a null transform gives an empty path.
TEST_F(ButtonExTest, GetUiPathNamesTheAncestors) {
    auto* root = SceneObject::Create("root");
    auto* list = SceneObject::Create("list", root);
    auto* item = SceneObject::Create("item", list);
    Global("item", &item->transform());
    Global("root", &root->transform());
    EXPECT_EQ(Eval("host.ButtonEx.GetUiPath(item)"), "root/list/item");
    EXPECT_EQ(Eval("host.ButtonEx.GetUiPath(root)"), "root");
    EXPECT_EQ(ButtonEx::GetUiPath(nullptr), "");
}

TEST_F(ButtonExTest, AnEngineResetClearsTheSharedCallback) {
    // The fixture has set the callback; without this check the test would also pass if there had
    // been nothing to clear.
    ASSERT_TRUE(ButtonEx::common_event);
    Engine::Reset();
    EXPECT_FALSE(ButtonEx::common_event);
}

// A whole gesture is handled in one frame, and the record shows the order: the release is heard
// before the end of the drag. The removed listener stays silent, and the listener after the
// failing one is still called.
TEST_F(ButtonExTest, TheRelaysRaiseTheirEvents) {
    auto* relay = Box("relay", canvas, 400, 100, 100, 100);
    relay->sceneObject()->AddComponent<Image>();
    Global("click", relay->sceneObject()->AddComponent<Click>());
    Global("drag", relay->sceneObject()->AddComponent<Drag>());
    lua.DoString(R"(
        click.onClickDown:AddListener(function(e) rec('down' .. e.pointerId) end)
        click.onClickUp:AddListener(function(e) rec('up') end)
        local id = click.onClickUp:AddListener(function(e) rec('removed') end)
        click.onClickUp:RemoveListener(id)
        drag.onDragBegin:AddListener(function(e) rec('begin') end)
        drag.onDrag:AddListener(function(e) rec('drag' .. (e.dragging and 'ging' or '')) end)
        drag.onDragEnd:AddListener(function(e) error('broken end listener') end)
        drag.onDragEnd:AddListener(function(e) rec('end') end)
    )");
    InputModule::PointerDown(3, {450, 150});
    // Moving 20 to the right turns the press into a drag. Begin and drag both follow from this one
    // move, and the event already says it is dragging, hence "dragging".
    InputModule::PointerMove(3, {470, 150});
    InputModule::PointerUp(3, {470, 150});
    Step(0.125f);
    EXPECT_EQ(Recorded(), "down3 begin dragging up end");
    EXPECT_EQ(CountLogged("broken end listener"), 1);
}

}  // namespace
