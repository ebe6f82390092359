/*
 * Publishes the game activity bridge to Lua as a component class whose methods scripts call by
 * name.
 */
#include "platform/PlatformBindings.h"

#include "engine/lua/LuaBinding.h"
#include "platform/VornToPlatform.h"

namespace Qel::SDK {

using namespace VornEngine::Lua;

void BindVornToPlatform(lua_State* L) {
    using B = VornToPlatform;
    // Methods are registered under their C++ names, not the activity's: a script calls
    // set_server_info, and the bridge passes that on as "setServerInfo". Scripts look methods up
    // by these strings, so changing one breaks the scripts that use it. A new bridge method needs
    // its own entry here before Lua can call it, while a new activity name behind an existing
    // method needs no change here.
    Class<B>(L, "Qel.SDK.VornToPlatform")
        .base<VornEngine::Component>()
        .method("init_sdk", &B::init_sdk)
        .method("get_uuid", &B::get_uuid)
        .method("analytics_event", &B::analytics_event)
        .method("is_platform_login", &B::is_platform_login)
        .method("login", &B::login)
        .method("logout", &B::logout)
        .method("exit", &B::exit)
        .method("set_server_info", &B::set_server_info)
        .method("set_role_info", &B::set_role_info)
        .method("set_game_role_info", &B::set_game_role_info)
        .method("pay", &B::pay)
        .method("get_channel_id", &B::get_channel_id)
        .method("upload_node", &B::upload_node)
        .method("get_device_id_by_sdk", &B::get_device_id_by_sdk)
        .method("get_extras_config", &B::get_extras_config)
        .method("on_share_info", &B::on_share_info)
        .method("verify_real_name", &B::verify_real_name)
        .method("showReward", &B::showReward)
        .method("showBanner", &B::showBanner)
        .method("destroyBanner", &B::destroyBanner)
        .method("get_device_uuid", &B::get_device_uuid)
        .method("get_system_model", &B::get_system_model)
        .method("get_system_device", &B::get_system_device)
        .method("get_device_brand", &B::get_device_brand)
        .method("get_device_boand", &B::get_device_boand)
        .method("get_device_manufacturer", &B::get_device_manufacturer);
}

}  // namespace Qel::SDK
