#include "ui/NetImage.h"
#include "engine/lua/LuaBinding.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindNetImage(lua_State* L) {
    Class<NetImage>(L, "NetImage")
        .base<VornEngine::Component>()
        .function("LoadImage", &NetImage::LoadImage)
        .function("on_request_online_param", &NetImage::on_request_online_param);
}
