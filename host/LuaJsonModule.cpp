#include <exception>

#include "engine/lua/LuaJson.h"
#include "engine/lua/LuaLiveMap.h"
#include "host/LuaNativeModules.h"

extern "C" {
#include <lua5.4/lua-cjson.h>
}

namespace ZVFwk::Core {
namespace {

// Replaces argument 1 with a plain copy of the live table's value; false with a message pushed.
bool CopyLiveTable(lua_State* L, const VornEngine::JsonValue& value) {
    try {
        VornEngine::Lua::PushJsonValue(L, value);
        lua_replace(L, 1);
        return true;
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
    }
    return false;
}

// json.encode of a live host table (the online parameters, say) encodes its current value: the
// encoder walks tables raw, and a live table holds nothing raw. Nested live tables are not
// looked for.
int Encode(lua_State* L) {
    VornEngine::Lua::LiveMap* live = VornEngine::Lua::ToLiveMap(L, 1);
    const VornEngine::JsonValue* value = live ? live->Json() : nullptr;
    if (value && !CopyLiveTable(L, *value)) return lua_error(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

}  // namespace

int OpenJsonModule(lua_State* L) {
    int results = luaopen_cjson(L);
    if (lua_istable(L, -1) && lua_getfield(L, -1, "encode") == LUA_TFUNCTION) {
        lua_pushcclosure(L, Encode, 1);
        lua_setfield(L, -2, "encode");
    } else {
        lua_pop(L, 1);
    }
    return results;
}

}  // namespace ZVFwk::Core
