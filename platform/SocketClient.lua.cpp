/*
 * Registers the socket client component with Lua, so that scripts can connect, send and change its
 * development settings.
 */
#include "platform/PlatformBindings.h"

#include "engine/lua/LuaBinding.h"
#include "platform/SocketClient.h"

using namespace VornEngine::Lua;

void BindSocketClient(lua_State* L) {
    // Connect is overloaded, so each cast names the signature wanted; a plain
    // &SocketClient::Connect would not compile here.
    Class<SocketClient>(L, "SocketClient")
        .base<VornEngine::Component>()
        .method("Connect", static_cast<void (SocketClient::*)()>(&SocketClient::Connect))
        .method("Connect",
                static_cast<void (SocketClient::*)(const std::string&, int32_t)>(&SocketClient::Connect))
        .method("Send", &SocketClient::Send)
        .field("developmentHost", &SocketClient::developmentHost)
        .field("developmentPort", &SocketClient::developmentPort)
        .field("developmentServer", &SocketClient::developmentServer);
}
