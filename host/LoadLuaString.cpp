/*
 * Compiles a script text in the shared machine and hands the result back as a function reference,
 * without running it.
 */
#include "host/LoadLuaString.h"

#include <stdexcept>
#include <string>

#include "engine/lua/LuaError.h"
#include "host/ZVLuaEnv.h"

namespace ZVFwk::Core {

VornEngine::Lua::LuaFunction LoadLuaString::LoadString(std::string_view text) {
    lua_State* L = ZVLuaEnv::sEnv();
    if (!L) throw std::runtime_error("LoadString: the Lua machine does not exist");
    if (luaL_loadbufferx(L, text.data(), text.size(), "chunk", "t") != LUA_OK) {
        const char* error = lua_tostring(L, -1);
        // Copied out first, because Lua may free the string once it is popped.
        std::string message = error ? error : "the chunk does not compile";
        lua_pop(L, 1);
        throw VornEngine::Lua::LuaError(message, "");
    }
    VornEngine::Lua::LuaFunction chunk(L, -1);
    lua_pop(L, 1);
    return chunk;
}

}  // namespace ZVFwk::Core
