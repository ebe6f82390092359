/*
 * Receives text messages from the Android activity and passes them on unchanged. The constructor
 * registers two receivers by name: one hands its text straight to a script callback, the other
 * parses it only to choose between a script callback and the launcher view. The checksum helper
 * stands apart from this path and shares no state with it.
 */
#include "platform/PlatformToVorn.h"

#include <stdexcept>

#include "engine/Hex.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "platform/Crypt.h"

namespace Qel::SDK {

using VornEngine::Log;

PlatformToVorn::PlatformToVorn() {
    RegisterMethod("platform_msg", [this](const std::string& text) { platform_msg(text); });
    RegisterMethod("local_platform_msg", [this](const std::string& text) { local_platform_msg(text); });
}

void PlatformToVorn::platform_msg(const std::string& json_str) {
    // Calling an empty `std::function` would throw `std::bad_function_call`, so a message that
    // arrives before the scripts set `func` is dropped.
    if (func) func(json_str);
}

void PlatformToVorn::local_platform_msg(const std::string& json_str) {
    std::optional<VornEngine::JsonValue> d = VornEngine::Json::Parse(json_str);
    if (!d) {
        Log::Info("jison有问题！！！" + json_str);
        return;
    }
    if (!d->isObject()) throw std::runtime_error("native message is not a JSON object: " + json_str);
    const VornEngine::JsonValue* type = d->Find("send_type");
    if (!type) throw std::runtime_error("native message without \"send_type\": " + json_str);
    if (!type->isString()) throw std::runtime_error("native message \"send_type\" is not text: " + json_str);
    // This reference points into the parsed value `d`, which must outlive the comparisons below.
    const std::string& sendType = type->asString();

    // A `send_type` other than the two handled here is ignored without a log line.
    if (sendType == "init_launcher") {
        if (local_func) local_func(json_str);
    } else if (sendType == "launcher_ui") {
        LauncherMessageTarget* view = nullptr;
        // The first live component that implements the interface gets the message. Destroyed
        // components can still be in the list and are skipped. `dynamic_cast` gives null for a
        // component of another kind, so `view` stays null when none fits.
        for (auto& c : sceneObject()->components())
            if (!c->IsDestroyed())
                if ((view = dynamic_cast<LauncherMessageTarget*>(c.get()))) break;
        if (!view) throw std::runtime_error("\"launcher_ui\" message on an object without a launcher view");
        view->on_platform_msg(json_str);
    }
}

std::string PlatformToVorn::getCheckSum(const std::string& appSecret, const std::string& nonce,
                                        const std::string& curTime) {
    // The texts are joined without separators, in the order secret, nonce, time; another order
    // gives another digest.
    std::string joined = appSecret + nonce + curTime;  // host text is UTF-8 already
    return getFormattedText(Skynet::Crypt::SHA1(std::vector<uint8_t>(joined.begin(), joined.end())));
}

std::string PlatformToVorn::getFormattedText(const std::vector<uint8_t>& bytes) {
    return VornEngine::Hex::Encode(bytes.data(), bytes.size());
}

}  // namespace Qel::SDK
