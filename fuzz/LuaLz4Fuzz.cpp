// lz4.decompress on any bytes through a Lua state: a value or a Lua error, and what it gives
// compresses and decompresses back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <lua.hpp>

#include "host/LuaNativeModules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static lua_State* L = [] {
        lua_State* state = luaL_newstate();
        luaL_openlibs(state);
        luaL_requiref(state, "lz4", ZVFwk::Core::OpenLz4Module, 1);
        lua_pop(state, 1);
        if (luaL_loadstring(state, R"(
            local ok, out = pcall(lz4.decompress, ...)
            if ok then
                assert(type(out) == "string")
                assert(lz4.decompress(lz4.compress(out)) == out, "round trip")
            end
        )") != LUA_OK)
            std::abort();
        lua_setglobal(state, "check");
        return state;
    }();
    lua_getglobal(L, "check");
    lua_pushlstring(L, reinterpret_cast<const char*>(data), size);
    if (lua_pcall(L, 1, 0, 0) != LUA_OK) std::abort();  // only the round trip can fail here
    lua_gc(L, LUA_GCCOLLECT);
    return 0;
}
