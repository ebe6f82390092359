// The event system: which element a screen point hits (sibling order, children, canvases by sort
// order, masks, raycast-target flags), and how a press, moves and a release become down, up,
// click, enter, exit and drag events for the nearest handlers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/EventTrigger.h"
#include "engine/Image.h"
#include "engine/InputModule.h"
#include "engine/Log.h"
#include "engine/RectMask.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "tests/testkit/Journal.h"

namespace VornEngine {
namespace {

std::vector<std::string> journal;

std::string Joined() {
    return VornTest::Joined(journal);
}

// Notes the events of the kinds it handles as "name.Kind".
class ClickRecorder : public Component,
                      public PointerDownHandler,
                      public PointerUpHandler,
                      public PointerClickHandler {
public:
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData& d) override { Note("Click" + std::to_string(d.clickCount)); }

private:
    void Note(const std::string& what) { journal.push_back(sceneObject()->name() + "." + what); }
};

class DragRecorder : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData& d) override {
        Note("Drag(" + std::to_string(static_cast<int>(d.delta.x)) + ")");
    }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }

private:
    void Note(const std::string& what) { journal.push_back(sceneObject()->name() + "." + what); }
};

class HoverRecorder : public Component, public PointerEnterHandler, public PointerExitHandler {
public:
    void OnPointerEnter(PointerEventData&) override { journal.push_back(sceneObject()->name() + ".Enter"); }
    void OnPointerExit(PointerEventData&) override { journal.push_back(sceneObject()->name() + ".Exit"); }
};

class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        journal.clear();
        Screen::SetWidth(750);
        Screen::SetHeight(1334);
        canvas = SceneObject::Create("canvas");
        canvas->AddComponent<Canvas>();
    }
    // An element at (x, y) of its parent's bottom-left corner, in screen pixels (scale 1).
    SceneObject* Element(SceneObject* parent, const char* name, float x, float y, float w, float h,
                         bool graphic = true) {
        auto* o = SceneObject::Create(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        if (graphic) o->AddComponent<Image>();
        return o;
    }
    std::string Hit(Vector2 p) {
        SceneObject* o = EventSystem::Raycast(p);
        return o ? o->name() : "none";
    }
    void Frame() { Engine::Get().Step(0.1f); }
    SceneObject* canvas = nullptr;
};

TEST_F(EventSystemTest, HitsTheTopmostTarget) {
    SceneObject* a = Element(canvas, "a", 0, 0, 100, 100);
    SceneObject* b = Element(canvas, "b", 50, 50, 100, 100);
    SceneObject* child = Element(a, "child", 10, 10, 20, 20);
    SceneObject* mask = Element(canvas, "mask", 200, 200, 100, 100);
    mask->AddComponent<RectMask>();
    Element(mask, "clipped", 50, 50, 200, 200);
    auto* second = SceneObject::Create("second");
    auto* secondCanvas = second->AddComponent<Canvas>();
    Element(second, "overlay", 0, 0, 8, 8);

    struct Step {
        const char* fault;
        std::function<void()> change;
        Vector2 point;
        const char* hit;
    } steps[] = {
        {"an earlier sibling hides a later one", [] {}, {75, 75}, "b"},
        {"sibling order not followed", [&] { RectTransform::Of(b)->SetAsFirstSibling(); }, {75, 75}, "a"},
        {"a parent hides its child", [] {}, {15, 15}, "child"},
        {"a target without raycastTarget is hit",
         [&] { child->GetComponent<Image>()->raycastTarget = false; },
         {15, 15},
         "a"},
        {"an inactive element is hit",
         [&] {
             child->GetComponent<Image>()->raycastTarget = true;
             child->SetActive(false);
         },
         {15, 15},
         "a"},
        {"a disabled graphic is hit", [&] { a->GetComponent<Image>()->SetEnabled(false); }, {15, 15}, "none"},
        {"the mask does not clip its children", [] {}, {350, 350}, "none"},
        {"the mask clips inside itself", [] {}, {260, 260}, "clipped"},
        {"a later canvas of equal order is below",
         [&] { a->GetComponent<Image>()->SetEnabled(true); },
         {5, 5},
         "overlay"},
        {"sort order ignored", [&] { secondCanvas->sortOrder = -1; }, {5, 5}, "a"},
        {"outside everything", [] {}, {700, 1300}, "none"},
    };
    for (auto& s : steps) {
        s.change();
        EXPECT_EQ(Hit(s.point), s.hit) << s.fault;
    }
    EXPECT_EQ(EventSystem::RaycastAll({5, 5}).size(), 2u);
}

TEST_F(EventSystemTest, PressAndReleaseMakeAClickOnlyOverThePressedObject) {
    SceneObject* button = Element(canvas, "button", 0, 0, 100, 100);
    button->AddComponent<ClickRecorder>();
    Element(button, "icon", 10, 10, 20, 20);  // a graphic without handlers: the press bubbles up
    SceneObject* other = Element(canvas, "other", 200, 0, 100, 100);
    other->AddComponent<ClickRecorder>();

    InputModule::PointerDown(0, {15, 15});
    InputModule::PointerUp(0, {15, 15});
    Frame();
    EXPECT_EQ(Joined(), "button.Down button.Up button.Click1");

    journal.clear();
    InputModule::PointerDown(0, {15, 15});
    Frame();
    InputModule::PointerUp(0, {250, 50});
    Frame();
    EXPECT_EQ(Joined(), "button.Down button.Up") << "a release over another object clicked";

    // Two presses within 0.3 s on the same object count up.
    journal.clear();
    Frame();
    Frame();
    Frame();
    Frame();
    InputModule::PointerDown(0, {50, 50});
    InputModule::PointerUp(0, {50, 50});
    Frame();
    InputModule::PointerDown(0, {50, 50});
    InputModule::PointerUp(0, {50, 50});
    Frame();
    EXPECT_EQ(Joined(), "button.Down button.Up button.Click1 button.Down button.Up button.Click2");
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndTakesTheGestureFromThePressedChild) {
    SceneObject* list = Element(canvas, "list", 0, 0, 300, 300);
    list->AddComponent<DragRecorder>();
    SceneObject* item = Element(list, "item", 0, 0, 100, 100);
    item->AddComponent<ClickRecorder>();

    InputModule::PointerDown(0, {20, 20});
    InputModule::PointerMove(0, {29, 20});
    Frame();
    EXPECT_EQ(Joined(), "item.Down") << "a drag began below the threshold";
    InputModule::PointerMove(0, {30, 20});
    Frame();
    EXPECT_EQ(Joined(), "item.Down list.BeginDrag item.Up list.Drag(1)");
    InputModule::PointerMove(0, {60, 20});
    InputModule::PointerUp(0, {60, 20});
    Frame();
    EXPECT_EQ(Joined(), "item.Down list.BeginDrag item.Up list.Drag(1) list.Drag(30) list.EndDrag")
        << "the pressed child was clicked after the drag took the gesture";

    // The threshold is a setting, in pixels.
    journal.clear();
    EventSystem::SetDragThreshold(50);
    InputModule::PointerDown(0, {20, 20});
    InputModule::PointerMove(0, {60, 20});
    InputModule::PointerUp(0, {60, 20});
    Frame();
    EXPECT_EQ(Joined(), "item.Down item.Up item.Click1") << "a move below the threshold lost the click";
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandlerOfTheirKind) {
    SceneObject* outer = Element(canvas, "outer", 0, 0, 300, 300);
    outer->AddComponent<DragRecorder>();
    SceneObject* middle = Element(outer, "middle", 0, 0, 200, 200);
    middle->AddComponent<ClickRecorder>();
    SceneObject* inner = Element(middle, "inner", 0, 0, 100, 100);

    PointerEventData data;
    EXPECT_EQ(EventSystem::ExecuteHierarchy(inner, data, PointerEventKind::PointerDown), middle);
    EXPECT_EQ(EventSystem::ExecuteHierarchy(inner, data, PointerEventKind::Drag), outer);
    EXPECT_EQ(EventSystem::ExecuteHierarchy(inner, data, PointerEventKind::PointerEnter), nullptr);
    EXPECT_EQ(EventSystem::GetEventHandler(middle, PointerEventKind::BeginDrag), outer);
    EXPECT_EQ(Joined(), "middle.Down outer.Drag(0)");

    // A disabled handler is skipped.
    journal.clear();
    middle->GetComponent<ClickRecorder>()->SetEnabled(false);
    EXPECT_EQ(EventSystem::ExecuteHierarchy(inner, data, PointerEventKind::PointerDown), nullptr);
    EXPECT_EQ(Joined(), "");
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointer) {
    SceneObject* a = Element(canvas, "a", 0, 0, 100, 100);
    a->AddComponent<HoverRecorder>();
    SceneObject* child = Element(a, "child", 10, 10, 20, 20);
    child->AddComponent<HoverRecorder>();
    Element(canvas, "b", 200, 0, 100, 100)->AddComponent<HoverRecorder>();

    InputModule::PointerMove(0, {50, 50});
    InputModule::PointerMove(0, {15, 15});
    InputModule::PointerMove(0, {250, 50});
    InputModule::PointerMove(0, {600, 600});
    Frame();
    EXPECT_EQ(Joined(), "a.Enter child.Enter child.Exit a.Exit b.Enter b.Exit");

    // A touch enters at its press and leaves at its release.
    journal.clear();
    InputModule::PointerDown(1, {15, 15});
    InputModule::PointerUp(1, {15, 15});
    Frame();
    EXPECT_EQ(Joined(), "child.Enter a.Enter child.Exit a.Exit");
}

TEST_F(EventSystemTest, EventEntriesRunTheirListenersAndThrowingOnesAreLogged) {
    SceneObject* button = Element(canvas, "button", 0, 0, 100, 100);
    auto* trigger = button->AddComponent<EventTrigger>();
    trigger->AddEntry(PointerEventKind::PointerClick).callback.Subscribe([](PointerEventData& d) {
        journal.push_back("click at " + std::to_string(static_cast<int>(d.position.x)));
    });
    trigger->AddEntry(PointerEventKind::PointerDown).callback.Subscribe([](PointerEventData&) {
        throw std::runtime_error("listener failed");
    });
    trigger->AddEntry(PointerEventKind::PointerUp).callback.Subscribe([](PointerEventData& d) {
        journal.push_back("up, press at " + std::to_string(static_cast<int>(d.pressPosition.x)));
    });
    std::vector<std::string> errors;
    Log::Subscribe([&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Exception) errors.push_back(m);
    });
    InputModule::PointerDown(0, {40, 40});
    InputModule::PointerUp(0, {45, 40});
    Frame();
    EXPECT_EQ(Joined(), "up, press at 40 click at 45");
    EXPECT_EQ(errors, (std::vector<std::string>{"listener failed"}));
    auto record = InputModule::pointer(0);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->clickCount, 1);
    EXPECT_EQ(record->delta, (Vector2{5, 0}));
    // A later hover leaves the gesture's record (which a handler may keep) as it was.
    InputModule::PointerMove(0, {300, 300});
    Frame();
    EXPECT_EQ(record->position, (Vector2{45, 40}));
    EXPECT_EQ(InputModule::pointer(0), record);
}

TEST_F(EventSystemTest, ResetDropsQueuedInput) {
    SceneObject* button = Element(canvas, "button", 0, 0, 100, 100);
    button->AddComponent<ClickRecorder>();
    InputModule::PointerDown(0, {10, 10});
    EventSystem::SetDragThreshold(3);
    Engine::Reset();
    EXPECT_FLOAT_EQ(EventSystem::dragThreshold(), 10);
    EXPECT_EQ(InputModule::pointer(0), nullptr);
    Engine::Get().Step(0.1f);
    EXPECT_EQ(Joined(), "");
}

}  // namespace
}  // namespace VornEngine
