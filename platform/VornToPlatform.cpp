/*
 * Turns each call on the bridge component into a call on the Android activity, chosen by a method
 * name in text. Calls that return a value go through Ask, which also takes the default to give
 * back, and calls without a result go through Tell. Arguments are first packed into a list, by
 * One, OneOrNone or Arg. The quoted names belong to the activity and often differ from the C++
 * names, so renaming a method here must leave its string alone.
 */
#include "platform/VornToPlatform.h"

#include "engine/AndroidBridge.h"
#include "platform/ActivityCall.h"

using namespace VornEngine;
using namespace ActivityCall;

namespace Qel::SDK {

void VornToPlatform::init_sdk(const Text& json_str) {
    Tell("init_sdk", One(json_str));
}
// The query has no parameters, so it passes an empty argument list.
VornToPlatform::Text VornToPlatform::get_uuid() {
    return Ask<Text>("get_uuid", {}, "");
}
void VornToPlatform::analytics_event(const Text& eventId, const Text& json_str) {
    Tell("analytics_event", {Arg(eventId), Arg(json_str)});
}
// The default is false, so off Android the scripts see a player who is not logged in.
bool VornToPlatform::is_platform_login(const Text& json_str) {
    return Ask<bool>("is_platform_login", OneOrNone(json_str), false);
}
void VornToPlatform::login(const Text& json_str) {
    Tell("login", OneOrNone(json_str));
}
void VornToPlatform::logout(const Text& json_str) {
    Tell("logout", OneOrNone(json_str));
}
void VornToPlatform::exit(const Text& json_str) {
    Tell("exit", OneOrNone(json_str));
}
void VornToPlatform::set_server_info(const Text& json_str) {
    Tell("setServerInfo", One(json_str));
}
void VornToPlatform::set_role_info(const Text& json_str) {
    Tell("setRoleInfo", One(json_str));
}
// The list mixes a plain bool with a packed text, and its order is the order in which the activity
// receives them.
void VornToPlatform::set_game_role_info(bool isCreate, const Text& time) {
    Tell("setGameRoleInfo", {isCreate, Arg(time)});
}
void VornToPlatform::pay(const Text& json_str) {
    Tell("pay", One(json_str));
}
// A result of 0 is also the default, so a caller cannot tell a real 0 from a call that was not
// made.
int32_t VornToPlatform::get_channel_id(const Text& json_str) {
    return Ask<int32_t>("getChannelId", OneOrNone(json_str), 0);
}
void VornToPlatform::upload_node(const Text& eventCode, const Text& eventParams) {
    Tell("uploadNode", {Arg(eventCode), Arg(eventParams)});
}
// This asks for "getDeviceID", while get_device_uuid asks for "getAndroidId" and get_uuid for a
// method of its own, so the three are separate queries and cannot stand in for each other.
VornToPlatform::Text VornToPlatform::get_device_id_by_sdk(const Text& json_str) {
    return Ask<Text>("getDeviceID", OneOrNone(json_str), "");
}
VornToPlatform::Text VornToPlatform::get_extras_config(const Text& key) {
    return Ask<Text>("getExtrasConfig", One(key), "");
}
void VornToPlatform::on_share_info(const Text& json_str) {
    Tell("onShareInfo", One(json_str));
}
void VornToPlatform::verify_real_name(const Text& json_str) {
    Tell("verifyRealName", OneOrNone(json_str));
}
void VornToPlatform::showReward(const Text& json_str) {
    Tell("showReward", OneOrNone(json_str));
}
// The activity's name for this has its own capitals, "createAndloadBanner", and must be kept
// letter for letter.
void VornToPlatform::showBanner(const Text& json_str) {
    Tell("createAndloadBanner", OneOrNone(json_str));
}
void VornToPlatform::destroyBanner(const Text&) {
    if (!OnAndroid()) return;
    JavaClassRef player(AndroidBridge::kPlayerClass);
    JavaObjectRef activity = player.GetStatic<JavaObjectRef>(AndroidBridge::kCurrentActivityField);
}
VornToPlatform::Text VornToPlatform::get_device_uuid(const Text& json_str) {
    return Ask<Text>("getAndroidId", OneOrNone(json_str), "");
}
VornToPlatform::Text VornToPlatform::get_system_model(const Text& json_str) {
    return Ask<Text>("getSystemModel", OneOrNone(json_str), "");
}
VornToPlatform::Text VornToPlatform::get_system_device(const Text& json_str) {
    return Ask<Text>("getSystemDevice", OneOrNone(json_str), "");
}
VornToPlatform::Text VornToPlatform::get_device_brand(const Text& json_str) {
    return Ask<Text>("getDeviceBrand", OneOrNone(json_str), "");
}
// The spelling "boand" is shared by this method, the activity call and the Lua name.
VornToPlatform::Text VornToPlatform::get_device_boand(const Text& json_str) {
    return Ask<Text>("getDeviceBoand", OneOrNone(json_str), "");
}
VornToPlatform::Text VornToPlatform::get_device_manufacturer(const Text& json_str) {
    return Ask<Text>("getDeviceManufacturer", OneOrNone(json_str), "");
}

}  // namespace Qel::SDK
