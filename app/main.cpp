// vorn-player: the headless player. It sets up the application's folders and platform, loads
// the first scene and runs the frame loop until quit or until the given bound.
#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/LauncherConsole.h"
#include "app/NativeShell.h"
#include "app/Scenes.h"
#include "engine/Application.h"
#include "engine/Compositor.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SceneManager.h"
#include "engine/ScriptedActivity.h"
#include "engine/ShaderLibrary.h"
#include "host/MainBehaviour.h"

namespace {

// SIGUSR1 raises the application's low-memory notification on the next frame; SIGINT and
// SIGTERM quit normally (the frame loop ends and the engine shuts down, saving what it holds).
// SIGTSTP raises the pause notification on the next frame and then stops the player; SIGCONT
// raises the resume notification after such a pause.
std::atomic<bool> lowMemoryAsked{false};
std::atomic<bool> quitAsked{false};
std::atomic<bool> pauseAsked{false};
std::atomic<bool> resumeAsked{false};
void OnLowMemorySignal(int) {
    lowMemoryAsked = true;
}
void OnPauseSignal(int) {
    pauseAsked = true;
}
void OnResumeSignal(int) {
    resumeAsked = true;
}
void OnQuitSignal(int) {
    quitAsked = true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace VornEngine;
    CLI::App app{"vorn-player: runs the game's scenes headless"};
    std::string packageDir = "package", dataDir = "data", projectDir = "project", platform = "desktop";
    std::string scene = "boot", activityFile, nativeFile, framePng;
    int64_t frames = 0;
    double seconds = 0, mainSeconds = 0;
    bool fast = false, quiet = false, yes = false;
    app.add_option("--package", packageDir, "The app package's streaming-assets folder (read-only content)")
        ->capture_default_str();
    app.add_option("--data", dataDir, "The writable data folder (Lua tree, bundles, logs, preferences)")
        ->capture_default_str();
    app.add_option("--project", projectDir, "The project data folder (root of the development Lua paths)")
        ->capture_default_str();
    app.add_option("--platform", platform, "android, ios or desktop")
        ->check(CLI::IsMember({"android", "ios", "desktop"}))
        ->capture_default_str();
    app.add_option("--activity", activityFile,
                   "A JSON table of the Android activity's answers per method (stands in for the app's "
                   "activity); with it the splash starts as the activity answers \"get_init_state\" "
                   "(\"isinit\": at once) or when --native calls Start_Play. Without it the player calls "
                   "Start_Play on the splash object once the logo scene has started, as a native shell does")
        ->check(CLI::ExistingFile);
    app.add_option("--native", nativeFile,
                   "Native messages to deliver: a JSON list of {\"frame\": N, \"object\": name, "
                   "\"method\": name, \"text\": text}, each delivered in frame N (from 1) to that method "
                   "(platform_msg, local_platform_msg, Start_Play) of the first active object of that name")
        ->check(CLI::ExistingFile);
    app.add_option("--scene", scene,
                   "The first scene to load: boot runs the splash, the launcher and then main; main runs "
                   "only the game")
        ->capture_default_str();
    app.add_option("--frames", frames, "Stop after N frames (0: no bound)")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", seconds, "Stop after S seconds (0: no bound; game time with --fast)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--main-seconds", mainSeconds,
                   "Stop S seconds after scene \"main\" has started (0: no bound; game time with "
                   "--fast), so that a run through the launcher ends a set time into the game however "
                   "long the update took")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--fast", fast, "Run frames back to back instead of pacing them in real time");
    app.add_flag("--yes", yes, "Answer OK to every launcher dialog");
    app.add_flag("--quiet", quiet, "Do not copy log messages to standard error");
    app.add_option("--frame-png", framePng,
                   "Draw every frame and write the last one to FILE as a PNG picture");
    CLI11_PARSE(app, argc, argv);

    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    Application::SetPackagePath(std::filesystem::absolute(packageDir).lexically_normal().string());
    Application::SetWritableDataPath(std::filesystem::absolute(dataDir).lexically_normal().string());
    Application::SetProjectDataPath(std::filesystem::absolute(projectDir).lexically_normal().string());
    PlatformKind p;
    Application::ParsePlatform(platform, p);
    Application::SetPlatform(p);
    Log::SetEcho(!quiet);
    if (!activityFile.empty()) {
        try {
            ScriptedActivity::InstallFromFile(activityFile);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vorn-player: %s\n", e.what());
            return 2;
        }
    }

    std::vector<VornPlayer::ScriptedNativeMessage> nativeScript;
    if (!nativeFile.empty()) {
        try {
            nativeScript = VornPlayer::LoadNativeScript(nativeFile);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vorn-player: %s\n", e.what());
            return 2;
        }
    }

    ShaderLibrary::RegisterBuiltIns();
    VornPlayer::RegisterLuaSurface();
    VornPlayer::RegisterScenes();
    VornPlayer::AttachLauncherConsole(yes);
    VornPlayer::AttachNativeShell(std::move(nativeScript), activityFile.empty());
    if (!SceneManager::IsRegistered(scene)) {
        std::fprintf(stderr, "vorn-player: no scene named '%s'\n", scene.c_str());
        return 2;
    }
    Engine& engine = Engine::Get();
    std::signal(SIGUSR1, OnLowMemorySignal);
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
    std::signal(SIGTSTP, OnPauseSignal);
    std::signal(SIGCONT, OnResumeSignal);
    engine.AddPoller([paused = false]() mutable {
        if (lowMemoryAsked.exchange(false)) Application::RaiseLowMemory();
        if (pauseAsked.exchange(false) && !paused) {
            paused = true;
            resumeAsked = false;
            Application::RaisePause(true);
            std::raise(SIGSTOP);
        }
        if (resumeAsked.exchange(false) && paused) {
            paused = false;
            Application::RaisePause(false);
        }
        if (quitAsked) Application::Quit();
    });
    if (mainSeconds > 0)
        engine.AddPoller([mainSeconds, mainSince = -1.0]() mutable {
            Scene* active = SceneManager::GetActiveScene();
            double now = Engine::Get().time();
            if (mainSince < 0 && active && active->name() == "main") mainSince = now;
            if (mainSince >= 0 && now - mainSince >= mainSeconds) Application::Quit();
        });
    if (!framePng.empty()) engine.AddPoller([] { Compositor::RenderFrame(); });
    engine.LoadFirstScene(scene);
    engine.RunRealtime(seconds, frames, !fast);
    bool frameWritten = true;
    if (!framePng.empty()) {
        Compositor::RenderFrame();
        std::string error;
        frameWritten = Compositor::WritePng(framePng, error);
        if (!frameWritten) std::fprintf(stderr, "vorn-player: --frame-png: %s\n", error.c_str());
    }
    engine.Shutdown();
    if (!frameWritten) return 2;
    if (!ZVFwk::Core::MainBehaviour::startSucceeded()) {
        std::fprintf(stderr, "vorn-player: the Lua framework failed to start\n");
        return 1;
    }
    return 0;
}
