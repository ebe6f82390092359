#include "engine/Application.h"

#include "engine/Event.h"
#include "engine/Log.h"

namespace VornEngine {
namespace {

struct AppState {
    RuntimePlatform platform = RuntimePlatform::Desktop;
    std::string streamingAssets = "package";
    std::string persistentData = "data";
    std::string data = "project";
    int targetFrameRate = -1;
    int sleepTimeout = SleepTimeout::SystemSetting;
    bool quitting = false;
    std::vector<std::string> openedUrls;
    Event<> lowMemory;
};

AppState& state() {
    static AppState s;
    return s;
}

}  // namespace

RuntimePlatform Application::platform() {
    return state().platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
    state().platform = platform;
}

bool Application::ParsePlatform(const std::string& text, RuntimePlatform& out) {
    if (text == "android")
        out = RuntimePlatform::Android;
    else if (text == "ios")
        out = RuntimePlatform::IPhonePlayer;
    else if (text == "desktop")
        out = RuntimePlatform::Desktop;
    else
        return false;
    return true;
}

const char* Application::PlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android:
            return "android";
        case RuntimePlatform::IPhonePlayer:
            return "ios";
        case RuntimePlatform::Desktop:
            break;
    }
    return "desktop";
}

const std::string& Application::streamingAssetsPath() {
    return state().streamingAssets;
}
const std::string& Application::persistentDataPath() {
    return state().persistentData;
}
const std::string& Application::dataPath() {
    return state().data;
}
void Application::SetStreamingAssetsPath(std::string path) {
    state().streamingAssets = std::move(path);
}
void Application::SetPersistentDataPath(std::string path) {
    state().persistentData = std::move(path);
}
void Application::SetDataPath(std::string path) {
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

void Application::Quit() {
    state().quitting = true;
}
bool Application::isQuitting() {
    return state().quitting;
}

void Application::OpenURL(const std::string& url) {
    Log::Info("open url: " + url);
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

void Application::Reset() {
    auto& s = state();
    s.targetFrameRate = -1;
    s.sleepTimeout = SleepTimeout::SystemSetting;
    s.quitting = false;
    s.openedUrls.clear();
    s.lowMemory.Clear();
}

}  // namespace VornEngine
