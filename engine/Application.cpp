/*
 * Holds the application's settings, its quit flag, the opened URLs and two notifications in one
 * process-wide state that the static methods read and write. Setters only store their value; other
 * code has to read it and act on it. The Subscribe, Unsubscribe and Raise methods pass straight
 * through to the two events in that state.
 */
#include "engine/Application.h"

#include "engine/Event.h"
#include "engine/Log.h"

namespace VornEngine {
namespace {

struct AppState {
    // Platform and the three folders describe where the program runs, so Reset leaves them as they
    // are; every field below them goes back to its default there.
    PlatformKind platform = PlatformKind::Desktop;
    std::string package = "package";
    std::string writableData = "data";
    std::string data = "project";
    int targetFrameRate = -1;
    int sleepTimeout = ScreenSleep::System;
    bool quitting = false;
    bool playing = true;
    bool multiTouch = true;
    std::vector<std::string> openedUrls;
    Event<> lowMemory;
    Event<bool> pause;
};

// Built on the first call, so code that runs during static initialization elsewhere finds it ready
// too.
AppState& state() {
    static AppState s;
    return s;
}

}  // namespace

PlatformKind Application::platform() {
    return state().platform;
}
void Application::SetPlatform(PlatformKind platform) {
    state().platform = platform;
}

// The match is exact and case-sensitive: "Android" is refused. On false, `out` keeps its earlier
// value, so a caller can preset a default.
bool Application::ParsePlatform(const std::string& text, PlatformKind& out) {
    if (text == "android")
        out = PlatformKind::Android;
    else if (text == "ios")
        out = PlatformKind::Ios;
    else if (text == "desktop")
        out = PlatformKind::Desktop;
    else
        return false;
    return true;
}

// The inverse of ParsePlatform for the three kinds; a value outside the enum reads as "desktop".
const char* Application::PlatformName(PlatformKind platform) {
    switch (platform) {
        case PlatformKind::Android:
            return "android";
        case PlatformKind::Ios:
            return "ios";
        case PlatformKind::Desktop:
            break;
    }
    return "desktop";
}

// The path getters return a reference to the stored string, so a later Set call shows through it;
// copy the string to keep the old path.
const std::string& Application::packagePath() {
    return state().package;
}
const std::string& Application::writableDataPath() {
    return state().writableData;
}
const std::string& Application::projectDataPath() {
    return state().data;
}
void Application::SetPackagePath(std::string path) {
    state().package = std::move(path);
}
void Application::SetWritableDataPath(std::string path) {
    state().writableData = std::move(path);
}
void Application::SetProjectDataPath(std::string path) {
    state().data = std::move(path);
}

int Application::targetFrameRate() {
    return state().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    state().targetFrameRate = fps;
}
int Application::sleepTimeout() {
    return state().sleepTimeout;
}
void Application::SetSleepTimeout(int timeout) {
    state().sleepTimeout = timeout;
}

bool Application::multiTouchEnabled() {
    return state().multiTouch;
}
void Application::SetMultiTouchEnabled(bool enabled) {
    state().multiTouch = enabled;
}

bool Application::isPlaying() {
    return state().playing;
}
void Application::SetPlaying(bool playing) {
    state().playing = playing;
}

// Only raises a flag and returns at once; the code after the call still runs, and whoever drives
// the frames has to poll isQuitting.
void Application::Quit() {
    state().quitting = true;
}
bool Application::isQuitting() {
    return state().quitting;
}

void Application::OpenURL(const std::string& url) {
    Log::Info("open url: " + url);
    // The list keeps duplicates and grows in call order until Reset empties it.
    state().openedUrls.push_back(url);
}
const std::vector<std::string>& Application::openedUrls() {
    return state().openedUrls;
}

int Application::SubscribeLowMemory(std::function<void()> handler) {
    return state().lowMemory.Subscribe(std::move(handler));
}
void Application::UnsubscribeLowMemory(int id) {
    state().lowMemory.Unsubscribe(id);
}
void Application::RaiseLowMemory() {
    state().lowMemory.Raise();
}

int Application::SubscribePause(std::function<void(bool)> handler) {
    return state().pause.Subscribe(std::move(handler));
}
void Application::UnsubscribePause(int id) {
    state().pause.Unsubscribe(id);
}
void Application::RaisePause(bool paused) {
    state().pause.Raise(paused);
}

// Returns the settings to their defaults for a fresh run. The values repeat the initializers in
// AppState, so a default changed there must be changed here too.
void Application::Reset() {
    auto& s = state();
    s.targetFrameRate = -1;
    s.sleepTimeout = ScreenSleep::System;
    s.quitting = false;
    s.playing = true;
    s.multiTouch = true;
    s.openedUrls.clear();
    // Ids handed out by the Subscribe methods before this point no longer stand for a
    // subscription.
    s.lowMemory.Clear();
    s.pause.Clear();
}

}  // namespace VornEngine
