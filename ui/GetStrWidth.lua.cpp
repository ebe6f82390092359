#include "ui/GetStrWidth.h"
#include "engine/lua/LuaBinding.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

namespace {
// A static class: no instances reach Lua, only its table of functions.
struct GetStrWidthClass {};
}  // namespace

void BindGetStrWidth(lua_State* L) {
    Class<GetStrWidthClass>(L, "GetStrWidth")
        .function("getStrWidth", &GetStrWidth::getStrWidth)
        .function("get_Str_Width", &GetStrWidth::get_Str_Width)
        .function("get_str_length", &GetStrWidth::get_str_length);
}
