#pragma once
// The launcher-stage activity bridge: the start-up scenes (and any script that holds one) call
// the app's Android activity through it: SDK state, login, payment, role report, analytics,
// adverts, device queries, the command channel `CommonInterface` and the soft-keyboard height.
// Off Android every call returns its default at once. It keeps no state between calls.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.h"

class LocalVornToPlatform : public VornEngine::Component {
public:
    using Text = std::optional<std::string>;  // nullopt is a null string

    bool getIsInitMainSdk(const Text& json_str);
    bool InitOnCreate(const Text& json_str);
    bool Init(const Text& json_str);
    void Login(const Text& json_str);
    void Logout(const Text& json_str);
    void Pay(const Text& json_str);
    Text GetDeviceId();
    Text GetSmDeviceId();
    Text GetChannelId();
    Text get_system_model(const Text& json_str);
    void SubmitRoleInfo(const Text& json_str);
    void common_analytics(const Text& json_str);
    // The command channel: "get_init_state" answers "isinit" once the native side is ready.
    Text CommonInterface(const Text& json_str);
    void PlayAd(const Text& json_str);

    // The screen height outside the player view's visible frame plus the keyboard's input line,
    // in reference units of the canvas of "base_canvas". Sets arg1 to the screen height and
    // arg4 to the truncated dots per inch; on Android arg3 to that hidden height in pixels and
    // arg2 to the visible height above the input line.
    int32_t GetKeyboardHeight(int32_t& arg1, int32_t& arg2, int32_t& arg3, int32_t& arg4);
    int32_t AndroidGetKeyboardHeight(int32_t& arg1, int32_t& arg2, int32_t& arg3, int32_t& arg4);
};
