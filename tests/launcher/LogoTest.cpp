// label: integration
// The boot and splash scenes over a package folder of the test's own: the command channel's
// answer and "hide_logo" decide between loading the launcher at once, playing "start_logo" or
// waiting for the native side's Start_Play; only the first run acts; a parameter file that is
// missing or not a JSON object counts as empty; the pictures and their sizes, broken ones left
// out; the Lua surface.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/AnimationController.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/NativeMessages.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/ScriptedActivity.h"
#include "engine/WebRequest.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "launcher/BootScene.h"
#include "launcher/LauncherBindings.h"
#include "launcher/Logo.h"
#include "platform/LocalVornToPlatform.h"
#include "tests/testkit/LogCapture.h"
#include "tests/testkit/LuaFixture.h"
#include "tests/testkit/PictureBytes.h"
#include "tests/testkit/TempFolder.h"

using namespace VornEngine;

namespace {

// A power of two, so a float holds it exactly and adding up frames brings no rounding: 64 frames
// make exactly one second.
constexpr float kFrame = 1.0f / 64;
constexpr float kAnimationLength = 1.0f;

// Builds each splash scene from scratch. A test writes the parameter file with Param, calls Start
// with the activity's answer, then moves time on with Frames. Start itself runs no frame, so a
// test can still change the activity before the splash asks it anything.
class LogoTest : public ::testing::Test {
protected:
    // The three pictures differ in size, so an image's size tells which file it was given.
    void SetUp() override {
        VornTest::WriteFile(tmp / "logo/logo.png", VornTest::SolidPng(40, 20, 200, 0, 0));
        VornTest::WriteFile(tmp / "logo/tips.png", VornTest::SolidPng(30, 10, 0, 200, 0));
        VornTest::WriteFile(tmp / "logo/bg.png", VornTest::SolidPng(8, 8, 0, 0, 200));
    }
    // The reset comes while the fixture's members still exist, because the launcher scene's
    // builder captures this and the log capture fills logs and errors.
    void TearDown() override { Engine::Reset(); }

    // A fresh engine with scenes "boot", "logo" and "launcher"; `answer` is what the activity
    // answers "get_init_state" (nullopt: not on Android, where the channel answers "").
    void Start(std::optional<std::string> answer, const char* firstScene = "logo") {
        // Start may run several times in one test, so the engine, both line lists and the load
        // counter begin anew here. Counts in the checks therefore cover the latest Start alone.
        Engine::Reset();
        Log::SetEcho(false);
        logs.clear();
        errors.clear();
        launcherLoads = 0;
        // Plain lines and failures are kept apart, so an empty errors list means that neither an
        // error nor an exception was logged.
        VornTest::CaptureLog(logs, {LogType::Log});
        VornTest::CaptureLog(errors, {LogType::Error, LogType::Exception});
        Application::SetPackagePath(tmp.str());
        if (answer) {
            Application::SetPlatform(PlatformKind::Android);
            activity = std::make_shared<ScriptedActivity>();
            // The answer is tied to the method name CommonInterface, which is also the name a test
            // uses to make the channel fail.
            activity->SetAnswer("CommonInterface", JavaValue(*answer));
            AndroidBridge::SetCurrentActivity(activity);
        } else {
            Application::SetPlatform(PlatformKind::Desktop);
        }
        SceneManager::RegisterScene("boot", [] { SceneObject::Create("Boot")->AddComponent<BootScene>(); });
        // The builder runs when the scene is loaded, not here. The holder is named "Logo", the
        // same name the tests give to NativeMessages::Send.
        SceneManager::RegisterScene("logo", [] {
            SceneObject* holder = SceneObject::Create("Logo");
            auto image = [holder](const char* name) {
                SceneObject* o = SceneObject::Create(name, holder);
                // 500 x 300 matches none of the pictures, so an image still at that size was not
                // resized.
                RectTransform::Ensure(o)->SetSizeDelta({500, 300});
                o->AddComponent<Image>();
                return o;
            };
            SceneObject *bg = image("bg"), *icon = image("sp_icon"), *font = image("sp_font");
            auto* animation = holder->AddComponent<AnimationController>();
            // The state's one event sits at its very end and calls ani_event with "start_logo",
            // which is how the splash moves on to the launcher.
            animation->AddState(
                {"start_logo", kAnimationLength, {{kAnimationLength, "ani_event", "start_logo"}}});
            // Added switched off, so nothing plays until the splash enables it; the waiting cases
            // check that it is still off.
            animation->SetEnabled(false);
            holder->AddComponent<LocalVornToPlatform>();
            auto* logo = holder->AddComponent<Logo>();
            logo->sp_icon = icon;
            logo->sp_font = font;
            logo->bg = bg;
        });
        SceneManager::RegisterScene("launcher", [this] {
            ++launcherLoads;
            SceneObject::Create("Launcher");
        });
        // localParam is static and may hold the object of an earlier Start. Cleared before the
        // scene loads, it can pass a later isObject check only if the splash has filled it again.
        Logo::localParam = JsonValue();
        Engine::Get().LoadFirstScene(firstScene);
    }

    void Frames(int n) { Engine::Get().RunFrames(n, kFrame); }
    std::string Scene() const { return SceneManager::GetActiveScene()->name(); }
    // Looked up on each call, since every Start builds new objects and a kept pointer would
    // outlive its scene.
    Logo* logo() const { return SceneObject::FindFirstOfType<Logo>(); }
    AnimationController* animation() const { return SceneObject::FindFirstOfType<AnimationController>(); }
    // The old file is removed first, so nullopt really leaves no file, while an empty string
    // leaves an empty one. The error code keeps remove from throwing.
    void Param(const std::optional<std::string>& text) {
        std::error_code ec;
        std::filesystem::remove(tmp / "Param_config.json", ec);
        if (text) VornTest::WriteFile(tmp / "Param_config.json", *text);
    }
    // Counts lines, not occurrences: a line holding the part twice adds one.
    int Count(const std::vector<std::string>& lines, const std::string& part) const {
        int n = 0;
        for (auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }

    VornTest::TempFolder tmp;
    std::shared_ptr<ScriptedActivity> activity;
    std::vector<std::string> logs, errors;
    int launcherLoads = 0;
};

enum class Outcome { LauncherAtOnce, Animation };

TEST_F(LogoTest, TheAnswerAndHideLogoDecideWhatTheSplashDoes) {
    // brokenParam marks the cases where the file yields no object. They expect an empty localParam
    // and exactly one error naming the file, and that includes the case where the file does not
    // exist.
    struct Case {
        const char* name;
        std::optional<std::string> answer;
        std::optional<std::string> param;  // nullopt: no file
        Outcome outcome;
        bool brokenParam = false;
    } cases[] = {
        {"isinit, hide_logo \"1\"", "isinit", R"({"hide_logo":"1"})", Outcome::LauncherAtOnce},
        {"isinit, hide_logo 1 (its text is \"1\")", "isinit", R"(  {"a":2,"hide_logo":1}  )",
         Outcome::LauncherAtOnce},
        {"isinit, hide_logo \"0\"", "isinit", R"({"hide_logo":"0"})", Outcome::Animation},
        {"isinit, hide_logo absent", "isinit", R"({"server_URL":"x"})", Outcome::Animation},
        {"isinit, hide_logo \" 1\"", "isinit", R"({"hide_logo":" 1"})", Outcome::Animation},
        {"isinit, no parameter file", "isinit", std::nullopt, Outcome::Animation, true},
        {"isinit, a JSON list", "isinit", "[1, 2]", Outcome::Animation, true},
        {"isinit, not JSON", "isinit", "hide_logo=1", Outcome::Animation, true},
        {"isinit, empty file", "isinit", "", Outcome::Animation, true},
        {"another answer, hide_logo \"1\"", "not yet", R"({"hide_logo":"1"})", Outcome::LauncherAtOnce},
        {"another answer, animation", "ISINIT", R"({"hide_logo":"0"})", Outcome::Animation},
        {"off Android (\"\")", std::nullopt, R"({"hide_logo":"0"})", Outcome::Animation},
        {"off Android, broken file", std::nullopt, "{", Outcome::Animation, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Param(c.param);
        Start(c.answer);
        // An empty optional compares unequal to any text, so the cases off Android wait too.
        // "ISINIT" also waits, which shows that the comparison minds the case of letters.
        bool waits = c.answer != "isinit";
        if (waits) {
            // 300 frames are about 4.7 seconds, several times the animation's length, so a splash
            // that had started by itself would have reached the launcher by now.
            Frames(300);  // nothing happens until the native side calls Start_Play
            ASSERT_EQ(Scene(), "logo");
            EXPECT_EQ(logo()->initState(), "notinit");
            EXPECT_FALSE(animation()->isPlaying());
            EXPECT_FALSE(animation()->enabled());
            // The file's value is logged when a run reads it, so no such line means no run has
            // happened yet.
            EXPECT_EQ(Count(logs, "hide_logo"), 0);
            NativeMessages::Send("Logo", "Start_Play", "anything");
        }
        // Enough frames for a scene load to finish or the animation to start, yet far from the 64
        // frames the animation lasts.
        Frames(5);
        // Once the launcher is in, the splash's objects are no longer there to check, so these
        // cases end here.
        if (c.outcome == Outcome::LauncherAtOnce) {
            EXPECT_EQ(Scene(), "launcher");
            EXPECT_EQ(launcherLoads, 1);
            continue;
        }
        ASSERT_EQ(Scene(), "logo");
        EXPECT_EQ(logo()->initState(), "isinit");
        EXPECT_TRUE(animation()->enabled());
        EXPECT_TRUE(animation()->isPlaying());
        EXPECT_EQ(animation()->currentState(), "start_logo");
        EXPECT_TRUE(Logo::localParam.isObject());
        if (c.brokenParam) {
            EXPECT_EQ(Logo::localParam.size(), 0u);
            // The text after << is built only when the check fails, and errors may then be empty,
            // hence the test before errors[0].
            EXPECT_EQ(Count(errors, "Param_config.json"), 1) << (errors.empty() ? "" : errors[0]);
        }
        EXPECT_EQ(Count(logs, "hide_logo: "), 1);
        // The animation's event loads the launcher once its length has passed.
        Frames(static_cast<int>(kAnimationLength / kFrame) - 8);
        // At most 5 + 56 = 61 frames of the animation have passed here, short of its 64. The next
        // 8 make 69, so the event falls between the two scene checks.
        EXPECT_EQ(Scene(), "logo");
        Frames(8);
        EXPECT_EQ(Scene(), "launcher");
        EXPECT_EQ(launcherLoads, 1);
    }
}

// The first run comes from the "isinit" answer and the later ones from Start_Play. A later run
// still reads and logs the file, but neither restarts the animation nor loads a scene.
TEST_F(LogoTest, OnlyTheFirstRunActs) {
    Param(R"({"hide_logo":"0"})");
    Start("isinit");
    Frames(16);  // a quarter of the animation
    ASSERT_TRUE(animation()->isPlaying());
    // About a quarter of a second by now. A restart would bring the time down to some two frames
    // after the next message, so a larger value proves that the animation went on.
    double before = animation()->stateTime();
    EXPECT_GT(before, 0.0);

    NativeMessages::Send("Logo", "Start_Play", "");
    Frames(2);
    EXPECT_EQ(Count(logs, "hide_logo: 0"), 2) << "a later run reads the file again";
    EXPECT_GT(animation()->stateTime(), before) << "and does not restart the animation";

    // A later run that reads hide_logo "1" does not load the launcher either.
    Param(R"({"hide_logo":"1"})");
    NativeMessages::Send("Logo", "Start_Play", "");
    Frames(2);
    EXPECT_EQ(Count(logs, "hide_logo: 1"), 1);
    EXPECT_EQ(Scene(), "logo");
    EXPECT_EQ(Logo::localParam.at("hide_logo").asString(), "1") << "the copy is the last file read";

    // The limit of 100 frames is about 1.6 seconds, ample for what is left of the animation after
    // the roughly 20 frames already run.
    Engine::Get().RunUntil([&] { return Scene() == "launcher"; }, 100, kFrame);
    EXPECT_EQ(launcherLoads, 1);
    // The launcher loaded once and at the animation's end, its length after the first run (in
    // the first frames) played it.
    EXPECT_NEAR(Engine::Get().time(), kAnimationLength, 4 * kFrame);
}

TEST_F(LogoTest, ThePicturesTakeTheirSizesAndBrokenOnesAreLeftOut) {
    Param(R"({"hide_logo":"0"})");
    // Off Android the splash waits for Start_Play, so the scene stays in place while its images
    // are examined.
    Start(std::nullopt);
    Frames(5);
    auto image = [](const char* name) { return SceneObject::Find(name)->GetComponent<Image>(); };
    auto size = [](const char* name) { return RectTransform::Of(SceneObject::Find(name))->rect().size(); };
    ASSERT_TRUE(image("sp_icon")->sprite);
    EXPECT_EQ(image("sp_icon")->sprite->texture->width(), 40);
    EXPECT_EQ(image("sp_icon")->sprite->rect, (Rect{0, 0, 40, 20}));
    EXPECT_EQ(image("sp_icon")->sprite->pivot, (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(size("sp_icon"), (Vector2{40, 20}));
    EXPECT_EQ(size("sp_font"), (Vector2{30, 10}));
    // bg gets its sprite at the picture's own 8 x 8, but unlike the other two its RectTransform is
    // not resized to match.
    ASSERT_TRUE(image("bg")->sprite);
    EXPECT_EQ(image("bg")->sprite->rect, (Rect{0, 0, 8, 8}));
    EXPECT_EQ(size("bg"), (Vector2{500, 300})) << "bg keeps the size the scene gave it";
    std::string folder = WebRequest::FileUri(tmp / "logo");
    for (const char* name : {"logo.png", "tips.png", "bg.png"})
        EXPECT_EQ(Count(logs, "解析LOGO" + folder + "/" + name), 1) << name;
    EXPECT_TRUE(errors.empty()) << errors[0];

    // A picture that does not decode and one that is missing: logged, their images untouched.
    VornTest::WriteFile(tmp / "logo/tips.png", "not a png");
    std::filesystem::remove(tmp / "logo/bg.png");
    Start(std::nullopt);
    Frames(5);
    EXPECT_TRUE(image("sp_icon")->sprite);
    EXPECT_FALSE(image("sp_font")->sprite);
    EXPECT_FALSE(image("bg")->sprite);
    // The size changes only along with a sprite, so a picture that fails to decode leaves the
    // scene's size in place.
    EXPECT_EQ(size("sp_font"), (Vector2{500, 300}));
    EXPECT_EQ(Count(errors, "tips.png"), 1);
    EXPECT_EQ(Count(errors, "bg.png"), 1);
    EXPECT_EQ(Scene(), "logo") << "the splash does not depend on its pictures";
}

TEST_F(LogoTest, AnActivityErrorOnTheChannelIsLoggedAndTheSplashWaits) {
    Param(R"({"hide_logo":"1"})");
    Start("isinit");
    // This has to follow Start, which creates the activity, and precede the first frame, when the
    // splash asks the channel.
    activity->SetError("CommonInterface", "channel down");
    Frames(5);
    EXPECT_EQ(Count(errors, "channel down"), 1);
    EXPECT_EQ(Scene(), "logo");
    EXPECT_EQ(logo()->initState(), "notinit");
    EXPECT_TRUE(SceneObject::Find("sp_icon")->GetComponent<Image>()->sprite) << "the pictures still load";
    // A failed channel does not block the splash for good: Start_Play still begins the first run,
    // and hide_logo "1" then leads straight to the launcher.
    NativeMessages::Send("Logo", "Start_Play", "");
    Frames(3);
    EXPECT_EQ(Scene(), "launcher");
}

// The boot scene stays active for the frame in which it asks for the next one, and the logo scene
// takes over in the frame after.
TEST_F(LogoTest, BootLoadsTheLogoSceneAsynchronously) {
    Param(R"({"hide_logo":"1"})");
    Start("isinit", "boot");
    Frames(1);  // BootScene starts and asks for "logo"
    EXPECT_EQ(Scene(), "boot");
    Frames(1);
    EXPECT_EQ(Scene(), "logo");
    // 20 frames are less than a third of the animation, so the launcher can only have come through
    // hide_logo.
    Engine::Get().RunUntil([&] { return Scene() == "launcher"; }, 20, kFrame);
    EXPECT_EQ(Scene(), "launcher");
}

class LogoLuaTest : public LogoTest {};

TEST_F(LogoLuaTest, ScriptsReachTheSplashByName) {
    Param(R"({"hide_logo":"0","k":"v"})");
    // No answer from the channel leaves the first run to the script's own Start_Play call below.
    Start(std::nullopt);
    Frames(2);
    Lua::LuaState lua;
    VornTest::ApplyBinders(lua, {Lua::BindEngine, Lua::BindWidgets, BindBootScene, BindLogo});
    // Pushed as a plain Component, yet the script below uses the splash's own fields and methods,
    // so the binding goes by the object's real class.
    Lua::Stack<Component*>::Push(lua, logo());
    lua_setglobal(lua, "logo");
    // Handed over as a global, so the path needs no quoting inside the Lua text.
    lua_pushstring(lua, (tmp / "logo/logo.png").c_str());
    lua_setglobal(lua, "LOGO_PATH");
    EXPECT_EQ(VornTest::LuaEval(lua, "return host.BootScene ~= nil"), "true");
    EXPECT_EQ(VornTest::LuaEval(lua, "return logo.sp_icon.name .. ' ' .. logo.bg.name"), "sp_icon bg");
    lua.DoString("logo:Start_Play('x')");
    Frames(2);
    // "k" has no meaning to the splash; finding it shows that scripts see the whole file.
    EXPECT_EQ(VornTest::LuaEval(lua, "return host.Logo.localParam.k"), "v");
    EXPECT_TRUE(animation()->isPlaying());
    // LoadImage runs on the component given first.
    SceneObject::Find("bg")->GetComponent<Image>()->sprite = nullptr;
    // The splash itself leaves bg at 500 x 300, so the 40 x 20 checked below can only come from
    // this call.
    lua.DoString("host.Logo.LoadImage(logo, logo.bg:GetComponent('VornEngine.UI.Image'), LOGO_PATH, 0)");
    Frames(3);
    EXPECT_EQ(RectTransform::Of(SceneObject::Find("bg"))->rect().size(), (Vector2{40, 20}));
    // Only about five frames of the animation have passed, so the scene change comes from the
    // script's call and not from the animation's event.
    lua.DoString("logo:ani_event('start_logo')");
    Frames(1);
    EXPECT_EQ(Scene(), "launcher");
}

}  // namespace
