#pragma once
// The launcher scene's component: what its phases share. The launcher view, the click delay of
// the retry and restart dialogs, and the main thread's context through which worker threads
// post their results. Every phase reaches the running component through `Launcher::Current()`,
// which the component sets to itself when it starts and which reads empty once it is destroyed;
// the static `launcher` fields of the launcher's classes, which the scripts read, are set and
// cleared with it. The phases run their frame-stepped routines on it, so those live exactly as
// long as the launcher scene.
//
// The start-up chain (`init_all`, once per component, when it starts): the package parameter
// file, the online parameters, the discard check, the OBB, the packaged content, the hot-update
// patch, then the hand-over `login`. Each pass starts from fresh per-pass state in every
// launcher class; only the repair-mode flag `Launcher_param::is_fix_app` and the preferences
// carry over from an earlier pass. The chain is one routine on this component: it ends with the
// component, and a phase that ends without going on (a quit, a dialog left unanswered) ends it.
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/MessageReceiver.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class LauncherApk;
class LauncherUI;

// The main thread's synchronization context, over the engine's post queue.
class MainThreadContext {
public:
    // Callable from any thread: `work` runs on the main thread during a later frame, in the
    // order posted.
    void Post(std::function<void()> work) const;
};

class Launcher : public VornEngine::Component, public VornEngine::MessageReceiver {
public:
    // The native side reaches `func` by name.
    Launcher();
    VornEngine::Handle<LauncherUI> launcherUI;  // set in the scene
    static inline float delaySecond = 1;        // seconds between a dialog's press and its action
    MainThreadContext mainThread;

    // The running launcher, or null (none started yet, or it was destroyed). Main thread only.
    static Launcher* Current() { return current_.get(); }
    // Its view, or null.
    static LauncherUI* CurrentView();

    // Starts the chain; a second call on the same component is logged and ignored.
    void init_all();
    // The native side's entry: runs `init_all`; the text is not read.
    void func(const std::string& json);
    // The hand-over: stores the versions and the remote bundle list and loads scene "main"; in
    // repair mode it shows the restart dialog instead, whose OK quits.
    void login();
    // Forgets what an earlier launcher pass left in the launcher's classes (not the repair-mode
    // flag, not the preferences).
    static void ResetPass();

    // The discard dialog's OK: on Android with "apk_down_type" "0" the package is downloaded and
    // offered for installation; otherwise "update_url" is opened and the application quits.
    void update_package();

protected:
    // Runs `init_all`.
    void Start() override;
    // What every phase needs of the running launcher: the package installer, the main thread's
    // context, the screen kept awake, the back-references. Part of `init_all`; a test that drives
    // one phase by itself starts a launcher with this alone.
    void Wire();
    // The download stall watchdog.
    void Update() override;
    void OnDestroy() override;

private:
    VornEngine::Routine Chain();
    // The discard check; false when the package is discarded (the dialog takes over).
    bool DiscardCheck();

    std::shared_ptr<LauncherApk> launcherApk;  // made when the component starts
    bool chainStarted_ = false;
    static inline VornEngine::Handle<Launcher> current_;
};
