// The scripted activity file on any bytes: it loads or throws its own error, and a loaded one
// answers every method it names, with every return type, without crashing.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/AndroidBridge.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/ScriptedActivity.h"

using namespace VornEngine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Log::SetEnabled(false), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<ScriptedActivity> activity;
    try {
        activity = ScriptedActivity::FromJson(text);
    } catch (const std::runtime_error&) {
        return 0;
    }
    auto json = Json::Parse(text);
    const JsonValue* answers = json ? json->Find("answers") : nullptr;
    if (!answers) return 0;
    for (const auto& member : answers->members()) {
        for (JavaType type :
             {JavaType::Void, JavaType::Boolean, JavaType::Int, JavaType::String, JavaType::Object}) {
            try {
                activity->Invoke(member.first, {}, type);
            } catch (const JavaException&) {
            }
        }
    }
    return 0;
}
