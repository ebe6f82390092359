#pragma once
// The uniform activity call that both activity bridges make: nothing off Android, otherwise one
// current-activity method called through the engine's Android bridge with the references
// released afterwards. Errors of the Android side reach the caller.
#include <optional>
#include <string>
#include <vector>

#include "engine/AndroidBridge.h"
#include "engine/Application.h"

namespace ActivityCall {

using Text = std::optional<std::string>;  // a Java String: nullopt is null

inline VornEngine::JavaValue Arg(const Text& text) {
    return text ? VornEngine::JavaValue(*text) : VornEngine::JavaValue(nullptr);
}

// `json_str` as the only argument, whatever it holds.
inline std::vector<VornEngine::JavaValue> One(const Text& json_str) {
    return {Arg(json_str)};
}

// No arguments when `json_str` is null.
inline std::vector<VornEngine::JavaValue> OneOrNone(const Text& json_str) {
    if (!json_str) return {};
    return {Arg(json_str)};
}

inline bool OnAndroid() {
    return VornEngine::Application::platform() == VornEngine::PlatformKind::Android;
}

// R: void, bool, int32_t or Text; `offAndroid` is the answer on every other platform.
template <class R>
R Ask(const char* method, const std::vector<VornEngine::JavaValue>& args, R offAndroid) {
    if (!OnAndroid()) return offAndroid;
    return VornEngine::AndroidBridge::CallActivity<R>(method, args);
}

inline void Tell(const char* method, const std::vector<VornEngine::JavaValue>& args) {
    if (!OnAndroid()) return;
    VornEngine::AndroidBridge::CallActivity<void>(method, args);
}

}  // namespace ActivityCall
