#pragma once
// The launcher scene's component: what its phases share. The launcher view, the click delay of
// the retry and restart dialogs, and the main thread's context through which worker threads
// post their results. Every phase reaches the running component through `Launcher::Current()`,
// which the component sets to itself when it starts and which reads empty once it is destroyed;
// the static `launcher` fields of the launcher's classes, which the scripts read, are set and
// cleared with it. The phases run their frame-stepped routines on it, so those live exactly as
// long as the launcher scene.
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"

class LauncherApk;
class LauncherUI;

// The main thread's synchronization context, over the engine's post queue.
class MainThreadContext {
public:
    // Callable from any thread: `work` runs on the main thread during a later frame, in the
    // order posted.
    void Post(std::function<void()> work) const;
};

class Launcher : public VornEngine::Component {
public:
    VornEngine::Handle<LauncherUI> launcherUI;  // set in the scene
    static inline float delaySecond = 1;        // seconds between a dialog's press and its action
    MainThreadContext mainThread;

    // The running launcher, or null (none started yet, or it was destroyed). Main thread only.
    static Launcher* Current() { return current_.get(); }
    // Its view, or null.
    static LauncherUI* CurrentView();

    // The discard dialog's OK: on Android with "apk_down_type" "0" the package is downloaded and
    // offered for installation; otherwise "update_url" is opened and the application quits.
    void update_package();

protected:
    void Start() override;
    // The download stall watchdog.
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<LauncherApk> launcherApk;  // made when the component starts
    static inline VornEngine::Handle<Launcher> current_;
};
