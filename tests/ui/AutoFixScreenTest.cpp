// Screen fitting on the engine's screen and Android bridge: the values for portrait, landscape,
// desktop, a screen without a side and an activity that throws; the canvas scaler through a
// sequence of orientations; the static values after an engine reset; the relays' names in Lua.
#include <cmath>
#include <memory>

#include "engine/AndroidBridge.h"
#include "engine/Application.h"
#include "engine/ScriptedActivity.h"
#include "engine/UiScaler.h"
#include "tests/ui/UiLuaFixture.h"
#include "ui/AutoFixScreen.h"
#include "ui/FixScreenAuto.h"

using namespace VornEngine;
using Qel::UI::AutoFixScreen;

namespace {

class AutoFixScreenTest : public UiLuaFixture {
protected:
    // Sets up the device that a component will find, so it has to run before the component is
    // added. Each call makes a new activity, which starts the list of recorded calls afresh.
    void Device(PlatformKind platform, int w, int h, bool throwing = false) {
        Application::SetPlatform(platform);
        Screen::SetWidth(w);
        Screen::SetHeight(h);
        activity = std::make_shared<ScriptedActivity>();
        if (throwing)
            activity->SetError("getSystemModel", "java.lang.NoSuchMethodError: getSystemModel");
        else
            activity->SetAnswer("getSystemModel", std::string("PX-7"));
        AndroidBridge::SetCurrentActivity(activity);
    }
    // The platform goes back to Desktop here, so an Android case does not carry over into the next
    // test.
    void TearDown() override {
        UiLuaFixture::TearDown();
        Application::SetPlatform(PlatformKind::Desktop);
    }
    // Puts all logged lines into one string for the failure message.
    std::string Joined() const {
        std::string all;
        for (auto& m : logs) all += m + "|";
        return all;
    }
    std::shared_ptr<ScriptedActivity> activity;
};

// The design width is 750 and the default height 1624. On Android with both sides known, height is
// 750 x long side / short side and scale is that height / 1624: 1080 x 2340 gives 750 x 2340 /
// 1080 = 1625 and 1625 / 1624 = 1.0006157. For 1080 x 1920, either way round, it is 1333.3334 and
// 0.8210181. The other cases keep 1624 and 1.
TEST_F(AutoFixScreenTest, ValuesForTheScreen) {
    struct Case {
        const char* fault;
        PlatformKind platform;
        int w, h;
        bool throwing;
        float height, scale;
        bool recomputed;  // offset is negative zero, the model is logged
        const char* warnings;
    } cases[] = {
        {"tall portrait not 750 x aspect", PlatformKind::Android, 1080, 2340, false, 1625, 1625.0f / 1624,
         true, "AutoFixScreen [w:1080,h:2340]|AutoFixScreen [w:750,h:1625][s:1.0006157,o-0]|"},
        {"16:9 portrait wrong", PlatformKind::Android, 1080, 1920, false, 1333.3334f, 0.82101804f, true,
         "AutoFixScreen [w:1080,h:1920]|AutoFixScreen [w:750,h:1333.3334][s:0.8210181,o-0]|"},
        {"landscape at start not long side over short side", PlatformKind::Android, 1920, 1080, false,
         1333.3334f, 0.82101804f, true,
         "AutoFixScreen [w:1920,h:1080]|AutoFixScreen [w:750,h:1333.3334][s:0.8210181,o-0]|"},
        {"recomputed off Android, or no warnings there", PlatformKind::Desktop, 1080, 2340, false, 1624, 1,
         false, "AutoFixScreen [w:1080,h:2340]|AutoFixScreen [w:750,h:1624][s:1,o0]|"},
        {"a throwing bridge changed values or let the warnings through", PlatformKind::Android, 1080, 2340,
         true, 1624, 1, false, ""},
        {"a screen without width gave NaN", PlatformKind::Android, 0, 2340, false, 1624, 1, false,
         "AutoFixScreen [w:0,h:2340]|AutoFixScreen [w:750,h:1624][s:1,o0]|"},
        {"a screen without height gave infinity", PlatformKind::Android, 1080, 0, false, 1624, 1, false,
         "AutoFixScreen [w:1080,h:0]|AutoFixScreen [w:750,h:1624][s:1,o0]|"},
    };
    for (auto& c : cases) {
        // Each case gets a fresh fixture, so the canvas and the static values of the case before
        // do not count. Lines logged during the setup are dropped.
        SetUp();
        logs.clear();
        Device(c.platform, c.w, c.h, c.throwing);
        auto* fixed = SceneObject::Create("fix", canvas)->AddComponent<FixScreenAuto>();
        // Read straight after AddComponent with no frame stepped, so the values must be worked out
        // while the component is being added. Other lines, such as the one with the model, are
        // left out of the comparison.
        std::string warned;
        for (auto& m : logs)
            if (m.rfind("AutoFixScreen [", 0) == 0) warned += m + "|";
        EXPECT_EQ(warned, c.warnings) << c.fault;
        // From here the log holds only what AutoFixScreen writes, so the counts of the model and
        // error lines below are for that component alone.
        logs.clear();
        SceneObject::Create("auto", canvas)->AddComponent<AutoFixScreen>();
        // AutoFixScreen keeps its values in statics and FixScreenAuto in the object; both must
        // come to the same numbers, so each loop checks the pair.
        for (float* v : {&AutoFixScreen::ResolutionWidth, &fixed->ResolutionWidth})
            EXPECT_FLOAT_EQ(*v, 750) << c.fault;
        for (float* v : {&AutoFixScreen::ResolutionHeight, &fixed->ResolutionHeight})
            EXPECT_FLOAT_EQ(*v, c.height) << c.fault;
        for (float* v : {&AutoFixScreen::ResolutionScale, &fixed->ResolutionScale})
            EXPECT_FLOAT_EQ(*v, c.scale) << c.fault;
        for (float* v : {&AutoFixScreen::ResolutionOffset, &fixed->ResolutionOffset}) {
            // Negative zero compares equal to 0, so only the sign bit tells a recomputed offset
            // from the untouched default. The warnings show the same difference as "o-0" and "o0".
            EXPECT_EQ(*v, 0) << c.fault;
            EXPECT_EQ(std::signbit(*v), c.recomputed && c.w > 0 && c.h > 0) << c.fault;
        }
        bool android = c.platform == PlatformKind::Android;
        // The activity is not cleared along with the log, so this counts the calls of both
        // components together. A bridge that throws is still asked.
        EXPECT_EQ(activity->calls().size(), android ? 2u : 0u) << c.fault;
        EXPECT_EQ(CountLogged("zv_par = PX-7"), android && !c.throwing ? 1 : 0)
            << c.fault << ": " << Joined();
        EXPECT_EQ(CountLogged("NoSuchMethodError"), c.throwing ? 1 : 0) << c.fault;
        // Lua holds the value as a double while to_string gives six decimals, so the two are
        // compared within a small margin rather than as equal.
        EXPECT_EQ(Eval("math.abs(host.Qel.UI.AutoFixScreen.ResolutionHeight - " + std::to_string(c.height) +
                       ") < 1e-3"),
                  "true")
            << c.fault;
        // Both keep running: started, they keep the screen awake.
        Step(0.25f);
        EXPECT_EQ(Application::sleepTimeout(), ScreenSleep::Never) << c.fault;
    }
}

// The 1080 x 2340 screen fixes the pair 750 x 1625; the orientation only decides which of the two
// is the width. AutoRotation counts as landscape, and so does Unknown once another orientation has
// been applied.
TEST_F(AutoFixScreenTest, TheScalerFollowsEveryOrientationChange) {
    Device(PlatformKind::Android, 1080, 2340);
    Screen::SetOrientation(ScreenOrientation::Unknown);
    auto* scaler = canvas->AddComponent<UiScaler>();
    canvas->AddComponent<AutoFixScreen>();
    // An AutoFixScreen whose object has no UiScaler must stay harmless. The log is shared, so an
    // "Update_Screen" line from this one would also upset the counts below.
    auto* bare = SceneObject::Create("no scaler", canvas)->AddComponent<AutoFixScreen>();
    struct Stage {
        const char* fault;
        ScreenOrientation orientation;
        Vector2 reference;
        int updates;  // "Update_Screen" lines so far
    } stages[] = {
        {"set while undetermined from the start", ScreenOrientation::Unknown, {800, 600}, 0},
        {"first determined orientation not applied", ScreenOrientation::Portrait, {750, 1625}, 1},
        {"an unchanged orientation applied again", ScreenOrientation::Portrait, {750, 1625}, 1},
        {"landscape not swapped", ScreenOrientation::LandscapeLeft, {1625, 750}, 2},
        {"the other landscape not applied", ScreenOrientation::LandscapeRight, {1625, 750}, 3},
        {"upside down not portrait", ScreenOrientation::PortraitUpsideDown, {750, 1625}, 4},
        {"auto-rotation not swapped", ScreenOrientation::AutoRotation, {1625, 750}, 5},
        {"undetermined again not swapped", ScreenOrientation::Unknown, {1625, 750}, 6},
    };
    // Two frames pass in each stage, so a component that applied the orientation in every frame
    // would push the count too high. Between the two landscapes, and in the last stage, the
    // resolution stays the same and only the count shows that the change was noticed.
    for (auto& s : stages) {
        Screen::SetOrientation(s.orientation);
        Step(0.25f);
        Step(0.25f);
        EXPECT_FLOAT_EQ(scaler->designResolution.x, s.reference.x) << s.fault;
        EXPECT_FLOAT_EQ(scaler->designResolution.y, s.reference.y) << s.fault;
        EXPECT_EQ(CountLogged("Update_Screen"), s.updates) << s.fault;
    }
    EXPECT_TRUE(bare->activeAndEnabled());
}

// The 1080 x 1920 device first moves height, scale and offset off their defaults, and Lua changes
// the width. No component is added after the reset, so the defaults can come only from the reset
// itself.
TEST_F(AutoFixScreenTest, AnEngineResetRestoresTheStaticValues) {
    Device(PlatformKind::Android, 1080, 1920);
    SceneObject::Create("auto", canvas)->AddComponent<AutoFixScreen>();
    lua.DoString("host.Qel.UI.AutoFixScreen.ResolutionWidth = 700");
    ASSERT_FLOAT_EQ(AutoFixScreen::ResolutionWidth, 700);
    Engine::Reset();
    EXPECT_FLOAT_EQ(AutoFixScreen::ResolutionWidth, 750);
    EXPECT_FLOAT_EQ(AutoFixScreen::ResolutionHeight, 1624);
    EXPECT_FLOAT_EQ(AutoFixScreen::ResolutionScale, 1);
    EXPECT_FALSE(std::signbit(AutoFixScreen::ResolutionOffset));
}

TEST_F(AutoFixScreenTest, ComponentsAnswerUnderTheirNames) {
    auto* object = SceneObject::Create("o", canvas);
    Global("o", object);
    // Adding by name and looking up by the same name must give the same component, for names with
    // a namespace and without.
    for (const char* name : {"Qel.UI.AutoFixScreen", "FixScreenAuto", "InputController", "BackstageEX",
                             "Qel.UI.SpriteAnimation"})
        EXPECT_EQ(Eval(std::string("o:AddComponent('") + name + "') == o:GetComponent('" + name + "')"),
                  "true")
            << name;
    EXPECT_EQ(Eval("o:GetComponent('FixScreenAuto').ResolutionHeight"), "1624.0");
    // InputController has already been added at this point; multi-touch goes off only once a frame
    // has run.
    EXPECT_TRUE(Application::multiTouchEnabled());
    Step(0.25f);
    EXPECT_FALSE(Application::multiTouchEnabled()) << "InputController did not switch multi-touch off";
}

}  // namespace
