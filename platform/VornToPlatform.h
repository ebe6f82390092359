#pragma once
// The game activity bridge: the Lua game calls the app's Android activity through it for SDK
// start, login and logout, exit, server and role reports, payment, channel and device queries,
// analytics events and node uploads, sharing, real-name checks and adverts. Each method is one
// uniform activity call; off Android it returns its default at once. No state between calls.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.h"

namespace Qel::SDK {

class VornToPlatform : public VornEngine::Component {
public:
    using Text = std::optional<std::string>;  // nullopt is a null string

    void init_sdk(const Text& json_str);
    Text get_uuid();
    void analytics_event(const Text& eventId, const Text& json_str);
    bool is_platform_login(const Text& json_str);
    void login(const Text& json_str);
    void logout(const Text& json_str);
    void exit(const Text& json_str);
    void set_server_info(const Text& json_str);
    void set_role_info(const Text& json_str);
    void set_game_role_info(bool isCreate, const Text& time);
    void pay(const Text& json_str);
    // Asks "getChannelId" for an int; the launcher-stage bridge asks the same method for text.
    int32_t get_channel_id(const Text& json_str);
    void upload_node(const Text& eventCode, const Text& eventParams);
    Text get_device_id_by_sdk(const Text& json_str);
    Text get_extras_config(const Text& key);
    void on_share_info(const Text& json_str);
    void verify_real_name(const Text& json_str);
    void showReward(const Text& json_str);
    void showBanner(const Text& json_str);
    // No activity method removes a banner: on Android it takes the activity and calls nothing.
    void destroyBanner(const Text& json_str);
    Text get_device_uuid(const Text& json_str);
    Text get_system_model(const Text& json_str);
    Text get_system_device(const Text& json_str);
    Text get_device_brand(const Text& json_str);
    Text get_device_boand(const Text& json_str);
    Text get_device_manufacturer(const Text& json_str);
};

}  // namespace Qel::SDK
