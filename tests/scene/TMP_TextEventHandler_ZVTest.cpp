// The link relay on rich text: clicks outside the text, between links and on each link, the
// trigger's click entries replaced and its other entries kept, and the hit-test camera of each
// canvas mode and of the world variant (through a small orthographic camera of the test's own).
#include <gtest/gtest.h>

#include <string>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/FontRegistry.h"
#include "engine/InputModule.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/RichTextUI.h"
#include "engine/RichTextWorld.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "scene/SceneBindings.h"
#include "scene/TMP_TextEventHandler_ZV.h"

using namespace VornEngine;

namespace {

// Looks along its forward axis; `halfHeight` world units above and below the screen's centre.
class OrthoCamera : public CanvasCamera {
public:
    // Half the view's height in world units. On this fixture's 600-pixel-high screen the default
    // of 5 gives 10 / 600, about 0.0167 units per pixel; a value of 3 gives a round 0.01.
    float halfHeight = 5;
    // The rays are parallel: the pixel shifts the ray's origin within the camera's plane, and the
    // direction stays the forward axis. At halfHeight 3, pixel (500, 300) lies 100 pixels right of
    // the centre, so its ray starts 1 unit along the camera's right axis.
    Ray ScreenPointToRay(Vector2 screen) const override {
        Vector3 eye = transform().position();
        float k = PerPixel();
        Vector2 off{screen.x - static_cast<float>(Screen::width()) / 2,
                    screen.y - static_cast<float>(Screen::height()) / 2};
        return Ray(eye + Axis({1, 0, 0}) * (off.x * k) + Axis({0, 1, 0}) * (off.y * k), Axis({0, 0, 1}));
    }
    // Undoes ScreenPointToRay: the part of the offset along the forward axis is dropped, so depth
    // does not change the result. It turns a link's world point into the pixel to click.
    Vector2 WorldToScreen(Vector3 world) const {
        Vector3 d = world - transform().position();
        float k = PerPixel();
        return {Vector3::Dot(d, Axis({1, 0, 0})) / k + static_cast<float>(Screen::width()) / 2,
                Vector3::Dot(d, Axis({0, 1, 0})) / k + static_cast<float>(Screen::height()) / 2};
    }

private:
    // One factor serves both axes, so pixels are square and the visible width follows from the
    // screen's shape: at halfHeight 5, 800 by 600 pixels show 13.33 by 10 units.
    float PerPixel() const { return 2 * halfHeight / static_cast<float>(Screen::height()); }
    // Only the rotation is applied, which keeps the axis at unit length; WorldToScreen's dot
    // products are distances only because of that.
    Vector3 Axis(Vector3 local) const { return transform().rotation() * local; }
};

// Each link's id, shown word and index differ from the other's, so a report such as b:there:1
// shows which of the three went wrong.
const char* kText = "go <link=\"a\">here</link> or <link=\"b\">there</link>";

class TMP_TextEventHandler_ZVTest : public ::testing::Test {
protected:
    // The bindings must be registered before Label runs its script, which reaches the scene
    // through host.VornEngine. The screen size is fixed because tests hold pixel numbers that
    // follow from it, such as the centre (400, 300).
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        FontRegistry::Reset();
        FontRegistry::Register("sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        Lua::RegisterEngineBindings(lua);
        RegisterSceneBindings(lua);
        Screen::SetWidth(800);
        Screen::SetHeight(600);
        lua.DoString("clicks = {}");
    }
    // Runs before the fixture's members are destroyed, so the scene is reset while the Lua state
    // that supplied the callback still exists.
    void TearDown() override {
        Engine::Reset();
        FontRegistry::Reset();
    }

    // Builds a 400 by 100 text with a link handler; TextType picks the canvas or the world
    // variant. The script finds the object by the name 'label', so a scene should hold one label
    // at a time. It leaves the handler in the Lua global `handler`, which later scripts may
    // change.
    template <class TextType>
    TMP_TextEventHandler_ZV* Label(SceneObject* parent) {
        SceneObject* o = SceneObject::Create("label", parent);
        auto* text = o->AddComponent<TextType>();
        RectTransform::Of(o)->SetSizeDelta({400, 100});
        text->SetFont(FontRegistry::Get("sans"));
        text->fontSize = 20;
        text->text = kText;
        auto* handler = o->AddComponent<TMP_TextEventHandler_ZV>();
        lua.DoString(
            R"(handler = host.VornEngine.SceneObject.Find('label'):GetComponent('TMP_TextEventHandler_ZV')
            handler.LinkClickEvent = function(id, text, index)
            clicks[#clicks + 1] = id .. ':' .. text .. ':' .. index end)");
        return handler;
    }
    // What the link callback recorded since the last call.
    std::string Clicks() {
        // Joining an empty table gives an empty string, so a test for silence compares with "".
        // The table is replaced in the same script, so no click is counted twice.
        lua.DoString("__r = table.concat(clicks, ' '); clicks = {}");
        lua_getglobal(lua, "__r");
        // Copied into a std::string before the pop, because the characters belong to Lua.
        std::string r = lua_tostring(lua, -1);
        lua_pop(lua, 1);
        return r;
    }
    // The world point at the centre of a link's first character box.
    static Vector3 LinkPoint(RichText* text, int link) {
        // Neither index is checked: the link must exist and have at least one character. The box
        // is in the text's local units, so its centre still has to go through TransformPoint.
        Rect box = text->links()[static_cast<size_t>(link)].characterBoxes[0];
        Vector2 c = box.center();
        return text->transform().TransformPoint({c.x, c.y, 0});
    }
    // Calls the handler directly, with no input module, trigger or frame in between, so only the
    // handler's own link lookup is exercised.
    void Click(TMP_TextEventHandler_ZV* handler, Vector2 screen) {
        PointerEventData data;
        data.position = screen;
        handler->OnPointerClick(data);
    }

    Lua::LuaState lua;
};

}  // namespace

// Takes the whole route from pointer input through a frame to the callback. On an overlay canvas
// world x and y are screen pixels, so the link points serve as pointer positions unchanged.
TEST_F(TMP_TextEventHandler_ZVTest, ClicksOnAnOverlayCanvasReportTheLinkUnderThePointer) {
    SceneObject* canvasObject = SceneObject::Create("canvas");
    canvasObject->AddComponent<Canvas>();
    TMP_TextEventHandler_ZV* handler = Label<RichTextUI>(canvasObject);
    RichText* text = handler->textComponent();
    ASSERT_TRUE(text);
    int downs = 0, entryClicks = 0;
    // Two counters tell the replaced entries from the kept ones: after all the cases the press
    // counter must have moved and the click counter must not.
    handler->AddEntry(PointerEventKind::PointerDown).callback.Subscribe([&](PointerEventData&) { ++downs; });
    handler->AddEntry(PointerEventKind::PointerClick).callback.Subscribe([&](PointerEventData&) {
        ++entryClicks;
    });
    // Fatal on failure, because the lines below index both links.
    ASSERT_EQ(text->links().size(), 2u);

    Vector3 first = LinkPoint(text, 0), second = LinkPoint(text, 1);
    // Box 3 is the last letter of "here" and box 0 the first of "there", so the midpoint of their
    // facing edges falls in " or ". The edges are taken at local y 0, hence the y is then replaced
    // by that of the text line.
    Vector3 between = (text->transform().TransformPoint({text->links()[0].characterBoxes[3].xMax(), 0, 0}) +
                       text->transform().TransformPoint({text->links()[1].characterBoxes[0].xMin(), 0, 0})) /
                      2;
    between.y = first.y;
    struct Case {
        Vector2 at;
        const char* reported;
        const char* fault;
    } cases[] = {
        {{first.x, first.y}, "a:here:0", "the first link"},
        {{second.x, second.y}, "b:there:1", "the second link gives index 1"},
        {{between.x, between.y}, "", "the words between the links are in none"},
        {{first.x, first.y - 30}, "", "inside the rectangle below the line: no link"},
        {{first.x, first.y + 200}, "", "outside the text's rectangle"},
    };
    for (auto& c : cases) {
        // Press and release at the same point make up the click, and the report is read after the
        // frame that follows them.
        InputModule::PointerDown(0, c.at);
        InputModule::PointerUp(0, c.at);
        Engine::Get().Step(1.0f / 60);
        EXPECT_EQ(Clicks(), c.reported) << c.fault;
    }
    EXPECT_EQ(entryClicks, 0) << "the trigger's click entries are replaced";
    // Five presses are made and one of them lies 200 pixels above the line, outside the 100-high
    // rectangle, which leaves four.
    EXPECT_EQ(downs, 4) << "its other entries still run (the press outside the text hits nothing)";
}

TEST_F(TMP_TextEventHandler_ZVTest, OverlayCanvasHitTestsWithoutItsCamera) {
    // A camera set on an overlay canvas is not used: it looks away from the canvas.
    SceneObject* eye = SceneObject::Create("eye");
    auto* camera = eye->AddComponent<OrthoCamera>();
    eye->transform().SetPosition({0, 0, 1000});
    SceneObject* canvasObject = SceneObject::Create("canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->worldCamera = camera;
    TMP_TextEventHandler_ZV* handler = Label<RichTextUI>(canvasObject);
    // Null stands for a hit test on the plain screen position. The click below checks that the
    // lookup really behaves so, and not just that the getter says so.
    EXPECT_EQ(handler->hitCamera(), nullptr);
    Vector3 p = LinkPoint(handler->textComponent(), 1);
    Click(handler, {p.x, p.y});
    EXPECT_EQ(Clicks(), "b:there:1");
}

// Each case clicks pixels that the camera itself projected from the link points, so a hit needs
// the handler to look through the same camera.
TEST_F(TMP_TextEventHandler_ZVTest, ScreenCameraCanvasAndWorldTextHitTestThroughTheirCamera) {
    struct Case {
        RenderMode mode;
        bool world;
        const char* what;
    } cases[] = {
        {RenderMode::ScreenSpaceCamera, false, "a screen-camera canvas uses the canvas's camera"},
        {RenderMode::WorldSpace, false, "a world canvas uses the canvas's camera"},
        {RenderMode::ScreenSpaceOverlay, true, "world text uses the scene's main camera"},
    };
    for (auto& c : cases) {
        // Clears the scene of the previous case, so that Find('label') meets only the new label.
        // The Lua state lives on, and its click table was emptied by Clicks.
        Engine::Reset();
        SceneObject* eye = SceneObject::Create("eye");
        auto* camera = eye->AddComponent<OrthoCamera>();
        // Gives 0.01 world units per pixel, the same as the 0.01 scale of the world-space objects
        // below.
        camera->halfHeight = 3;
        eye->transform().SetPosition({10, 0, -20});
        // The turn makes the hit depend on the camera's rotation as well as its position.
        eye->transform().SetEulerAngles({0, 30, 0});
        TMP_TextEventHandler_ZV* handler;
        if (c.world) {
            SceneObject* holder = SceneObject::Create("holder");
            holder->transform().SetPosition({12, 1, 0});
            holder->transform().localScale = {0.01f, 0.01f, 0.01f};
            handler = Label<RichTextWorld>(holder);
        } else {
            SceneObject* canvasObject = SceneObject::Create("canvas");
            auto* canvas = canvasObject->AddComponent<Canvas>();
            canvas->renderMode = c.mode;
            canvas->worldCamera = camera;
            canvas->planeDistance = 10;
            if (c.mode == RenderMode::WorldSpace) {
                canvasObject->transform().SetPosition({11, 0, 0});
                canvasObject->transform().localScale = {0.01f, 0.01f, 0.01f};
            }
            // Places the canvas for its mode and camera now; no frame has run yet, and the link
            // points are measured from its transform.
            canvas->Refresh();
            handler = Label<RichTextUI>(canvasObject);
        }
        EXPECT_EQ(handler->hitCamera(), camera) << c.what;
        RichText* text = handler->textComponent();
        Vector2 second = camera->WorldToScreen(LinkPoint(text, 1));
        Vector2 first = camera->WorldToScreen(LinkPoint(text, 0));
        // The second link is clicked first, so the expected string also fixes the order of the
        // reports. The last point is 300 pixels above the line, off the text, and must add
        // nothing.
        for (Vector2 at : {second, first, Vector2{first.x, first.y + 300}}) {
            if (c.world) {
                Click(handler, at);  // the event system reaches canvases only
                continue;
            }
            InputModule::PointerDown(0, at);
            InputModule::PointerUp(0, at);
            Engine::Get().Step(1.0f / 60);
        }
        EXPECT_EQ(Clicks(), "b:there:1 a:here:0") << c.what;
    }
}

TEST_F(TMP_TextEventHandler_ZVTest, ScreenCameraCanvasFillsTheCamerasView) {
    SceneObject* eye = SceneObject::Create("eye");
    auto* camera = eye->AddComponent<OrthoCamera>();
    // Turned by 90 degrees the camera looks along +x, so a canvas 10 in front of it has its centre
    // at x 10 and z 0.
    eye->transform().SetEulerAngles({0, 90, 0});
    SceneObject* canvasObject = SceneObject::Create("canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->planeDistance = 10;
    canvas->Refresh();
    auto corners = canvas->rectTransform()->GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites; projected back they must land on pixels (0, 0) and
    // (800, 600), which shows position, turn and size at once.
    Vector2 low = camera->WorldToScreen(corners[0]), high = camera->WorldToScreen(corners[2]);
    EXPECT_NEAR(low.x, 0, 1e-2);
    EXPECT_NEAR(low.y, 0, 1e-2);
    EXPECT_NEAR(high.x, 800, 1e-2);
    EXPECT_NEAR(high.y, 600, 1e-2);
    Vector3 centre = canvasObject->transform().position();
    EXPECT_NEAR(centre.x, 10, 1e-3) << "on the plane 10 in front of the camera";
    EXPECT_NEAR(centre.z, 0, 1e-3);

    // Without a camera the same mode falls back to pixel units, with the centre at half of 800 by
    // 600.
    canvas->worldCamera = nullptr;
    canvas->Refresh();
    EXPECT_EQ(canvasObject->transform().position(), (Vector3{400, 300, 0})) << "no camera: over the screen";
}

// Two ways to stay silent: a handler on an object without rich text, and a handler whose callback
// is nil.
TEST_F(TMP_TextEventHandler_ZVTest, WithoutRichTextOrCallbackNothingIsReported) {
    SceneObject* canvasObject = SceneObject::Create("canvas");
    canvasObject->AddComponent<Canvas>();
    SceneObject* bare = SceneObject::Create("bare", canvasObject);
    auto* lonely = bare->AddComponent<TMP_TextEventHandler_ZV>();
    Click(lonely, {400, 300});
    TMP_TextEventHandler_ZV* handler = Label<RichTextUI>(canvasObject);
    // The point lies on a real link, so the missing callback is the only reason for silence.
    Vector3 p = LinkPoint(handler->textComponent(), 0);
    lua.DoString("handler.LinkClickEvent = nil");
    Click(handler, {p.x, p.y});
    EXPECT_EQ(Clicks(), "");
}

// No frame runs between a change and the click, so boxes kept from the earlier layout would give a
// wrong answer here.
TEST_F(TMP_TextEventHandler_ZVTest, ClicksHitTheTextAsItStandsNow) {
    SceneObject* canvasObject = SceneObject::Create("canvas");
    canvasObject->AddComponent<Canvas>();
    TMP_TextEventHandler_ZV* handler = Label<RichTextUI>(canvasObject);
    RichText* text = handler->textComponent();
    Vector3 first = LinkPoint(text, 0);
    // "here" began after "go ", a place that the longer "gone before" now covers, so the old point
    // must report the new link's id and text.
    text->text = "<link=\"z\">gone before</link> <link=\"y\">then</link>";
    Click(handler, {first.x, first.y});
    EXPECT_EQ(Clicks(), "z:gone before:0") << "a new text";
    Vector3 before = LinkPoint(text, 1);
    text->alignment = TextAnchor::UpperRight;
    // Measured again after the change, since the click has to go where the word is now.
    Vector3 moved = LinkPoint(text, 1);
    EXPECT_GT(moved.x, before.x + 10) << "the boxes follow the alignment";
    Click(handler, {moved.x, moved.y});
    EXPECT_EQ(Clicks(), "y:then:1") << "a new alignment";
}
