/*
 * Registers the launcher-stage bridge as a Lua class on top of `Component`. Plain methods are
 * bound directly, while the two keyboard methods go through one adapter that turns their reference
 * arguments into extra return values.
 */
#include "platform/PlatformBindings.h"

#include <tuple>

#include "engine/lua/LuaBinding.h"
#include "platform/LocalVornToPlatform.h"

using namespace VornEngine::Lua;

void BindLocalVornToPlatform(lua_State* L) {
    using B = LocalVornToPlatform;
    // The four ref arguments of the keyboard height come back after its result:
    // local height, arg1, arg2, arg3, arg4 = bridge:GetKeyboardHeight(arg1, arg2, arg3, arg4)
    auto keyboard = [](int32_t (B::*measure)(int32_t&, int32_t&, int32_t&, int32_t&)) {
        // The four numbers are taken by value, so the measuring method writes into these local
        // copies. The call must stand in its own statement before the tuple is built: inside
        // `make_tuple` the order of evaluation is unspecified, and the copies could be read before
        // they are updated.
        return [measure](B* self, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
            int32_t height = (Self(self)->*measure)(a1, a2, a3, a4);
            return std::make_tuple(height, a1, a2, a3, a4);
        };
    };
    Class<B>(L, "LocalVornToPlatform")
        .base<VornEngine::Component>()
        .method("getIsInitMainSdk", &B::getIsInitMainSdk)
        .method("InitOnCreate", &B::InitOnCreate)
        .method("Init", &B::Init)
        .method("Login", &B::Login)
        .method("Logout", &B::Logout)
        .method("Pay", &B::Pay)
        .method("GetDeviceId", &B::GetDeviceId)
        .method("GetSmDeviceId", &B::GetSmDeviceId)
        .method("GetChannelId", &B::GetChannelId)
        .method("get_system_model", &B::get_system_model)
        .method("SubmitRoleInfo", &B::SubmitRoleInfo)
        .method("common_analytics", &B::common_analytics)
        .method("CommonInterface", &B::CommonInterface)
        .method("PlayAd", &B::PlayAd)
        .method("GetKeyboardHeight", keyboard(&B::GetKeyboardHeight))
        .method("AndroidGetKeyboardHeight", keyboard(&B::AndroidGetKeyboardHeight));
}
