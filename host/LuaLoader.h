#pragma once
// Where the Lua machine finds the game's sources and how it reads them: a search list from a
// module's first name segment to a folder and an "encrypted" flag, one module loader installed
// in each new machine, loadstring for single files, and the three built-in native modules.
#include <lua.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/lua/LuaRef.h"

namespace ZVFwk::Core {

class LuaLoader {
public:
    enum LoadMode : int32_t { LM_FWK = 1, LM_DEV = 2, LM_EDIT = 3, LM_RUN = 4 };
    using SearchEntry = std::array<std::string, 3>;  // prefix, folder, encrypted flag "0"/"1"

    static constexpr const char* LUADLL = "vornlua";

    // Registers the native modules, builds the search list and installs the module loader in
    // ZVLuaEnv.sEnv.
    static void Init(LoadMode mode);
    // The same for a given machine (tests).
    static void Init(LoadMode mode, lua_State* L);

    // The module loader: the module's source bytes, or nothing when no entry finds a file.
    // Throws std::runtime_error for a file that cannot be read or decrypted.
    static std::optional<std::string> FindModule(const std::string& name, std::string* path = nullptr);

    // Compiles one file found through the search list with `env` as its environment.
    static VornEngine::Lua::LuaFunction loadstring(const std::string& name,
                                                   const VornEngine::Lua::LuaTable& env);

    static int luaopen_rapidjson(lua_State* L);
    static int luaopen_pb(lua_State* L);
    static int luaopen_lz4(lua_State* L);
    static int LoadRapidJson(lua_State* L) { return luaopen_rapidjson(L); }
    static int LoadPb(lua_State* L) { return luaopen_pb(L); }
    static int LoadLz4(lua_State* L) { return luaopen_lz4(L); }

    static LoadMode loadMode() { return sLoadMode; }
    static const std::vector<SearchEntry>& searchList() { return sLuaSearchList; }
    // The list of a mode, for folders D (project data) and P (writable data).
    static std::vector<SearchEntry> SearchListFor(LoadMode mode, const std::string& D, const std::string& P);

private:
    // Reads a file as text: UTF-8, a leading byte-order mark dropped, bad sequences as U+FFFD.
    static std::string ReadText(const std::string& path);
    static std::string DecodeSource(const std::string& text, const std::string& encrypted);

    static LoadMode sLoadMode;
    static std::vector<SearchEntry> sLuaSearchList;
};

}  // namespace ZVFwk::Core
