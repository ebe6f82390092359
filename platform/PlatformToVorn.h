#pragma once
// Qel.SDK.PlatformToVorn: receives the messages of the app's own Android activity on one scene
// object. `platform_msg` hands the text to the scripts' `func`; `local_platform_msg` decodes it
// as JSON and routes it by "send_type": "init_launcher" to the scripts' `local_func`,
// "launcher_ui" to the launcher view on the same scene object. Every receiver gets the text
// exactly as it arrived. Both are native-message receivers by those names. Also the scripts'
// checksum `getCheckSum`.
//
// The launcher view lives in a higher layer; it is found on this object through the
// LauncherMessageTarget interface it implements, at the time a message arrives.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/MessageReceiver.h"

namespace Qel::SDK {

// What a launcher view offers the receiver on its scene object.
class LauncherMessageTarget {
public:
    virtual void on_platform_msg(const std::string& json_str) = 0;

protected:
    virtual ~LauncherMessageTarget() = default;
};

class PlatformToVorn : public VornEngine::Component, public VornEngine::MessageReceiver {
public:
    PlatformToVorn();

    std::function<void(std::string)> local_func;  // every "init_launcher" text
    std::function<void(std::string)> func;        // every platform_msg text

    void platform_msg(const std::string& json_str);
    // Text that is not JSON is logged and dropped. A JSON text that is not an object, without
    // a text "send_type", or a "launcher_ui" message where this object has no launcher view
    // throws std::runtime_error (the message delivery logs it).
    void local_platform_msg(const std::string& json_str);
    // SHA-1 of the three texts joined, as 40 lower-case hexadecimal characters.
    std::string getCheckSum(const std::string& appSecret, const std::string& nonce,
                            const std::string& curTime);

private:
    static std::string getFormattedText(const std::vector<uint8_t>& bytes);
};

}  // namespace Qel::SDK
