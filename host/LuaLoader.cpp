/*
 * Connects require and loadstring to the game's script folders. Init stores the mode, registers
 * the native modules, builds the search list and puts Searcher into the machine's
 * package.searchers. From then on require reaches Searcher, which asks FindModule for the source
 * and compiles it; loadstring walks the same list for a single file. The mode and the list are
 * static, so every machine shares the ones set by the last Init.
 */
#include "host/LuaLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Path.h"
#include "engine/Utf8.h"
#include "engine/lua/LuaModules.h"
#include "engine/lua/LuaStack.h"
#include "host/LuaNativeModules.h"
#include "host/LuaSourceCipher.h"
#include "host/ZVLuaEnv.h"

namespace ZVFwk::Core {

using VornEngine::Path;

LuaLoader::LoadMode LuaLoader::sLoadMode = LuaLoader::LM_RUN;
// Empty until Init runs; up to then FindModule and loadstring find nothing.
std::vector<LuaLoader::SearchEntry> LuaLoader::sLuaSearchList;

namespace {

// Finds and compiles the module; leaves the loader and its path (2), a note (1), or an error
// message (-1) on the stack. Kept apart from Searcher so that no C++ object is alive when
// Searcher raises the Lua error.
int SearchModule(lua_State* L) {
    std::string name = lua_tostring(L, 1) ? lua_tostring(L, 1) : "";
    std::string path;
    std::optional<std::string> source;
    try {
        source = LuaLoader::FindModule(name, &path);
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
        return -1;
    }
    if (!source) {
        // require puts "\n\t" before each searcher's note itself.
        lua_pushfstring(L, "no module '%s' in the host search list", name.c_str());
        return 1;
    }
    // The leading "@" tells Lua that the chunk name is a file name, so error messages and debug
    // information show the path.
    std::string chunk = "@" + path;
    if (luaL_loadbufferx(L, source->data(), source->size(), chunk.c_str(), "t") != LUA_OK) return -1;
    // require hands this second value to the loader as its extra argument.
    lua_pushstring(L, path.c_str());
    return 2;
}

int Searcher(lua_State* L) {
    // Raises for a missing or non-string name while no C++ object exists yet.
    luaL_checkstring(L, 1);
    int results = SearchModule(L);
    if (results < 0) return lua_error(L);
    return results;
}

void InstallSearcher(lua_State* L) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "searchers");
    // After the preload searcher, before the machine's own file searchers.
    lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, -1));
    // Moves the entries up from the last one down, so none is overwritten before it has been
    // copied. With four searchers, 4, 3 and 2 go to 5, 4 and 3, and slot 2 is free for ours.
    for (lua_Integer i = n; i >= 2; --i) {
        lua_rawgeti(L, -1, i);
        lua_rawseti(L, -2, i + 1);
    }
    lua_pushcfunction(L, Searcher);
    lua_rawseti(L, -2, 2);
    lua_pop(L, 2);
}

}  // namespace

// Each entry is a name prefix, a folder and the encrypted flag. The prefix selects the entry and
// also stays part of the file path: in LM_RUN "network.login" is looked for as
// lua/game/network/login.lua under P.
std::vector<LuaLoader::SearchEntry> LuaLoader::SearchListFor(LoadMode mode, const std::string& D,
                                                             const std::string& P) {
    auto d = [&](const char* rest) { return Path::Combine(D, rest); };
    auto p = [&](const char* rest) { return Path::Combine(P, rest); };
    switch (mode) {
        case LM_FWK:
            return {{"fwk", d("../../VarntLuaFwk/"), "0"},
                    {"network", d("../../VarntServer/server/script/src"), "0"},
                    {"game", d("../../src/client/"), "0"},
                    {"config", d("../../src/client/"), "0"},
                    {"share", d("../../VarntServer/server/script/src"), "0"}};
        case LM_DEV:
            return {{"fwk", d("../../src_encrypt/"), "1"},
                    {"network", d("../../src/server/script/src"), "0"},
                    {"game", d("../../src/client/"), "0"},
                    {"config", d("../../src/client/"), "0"},
                    {"share", d("../../src/server/script/src"), "0"}};
        case LM_EDIT:
            return {{"fwk", d("../../src_encrypt/"), "1"},
                    {"network", d("../../src/server/script/src"), "0"},
                    {"game", d("../../src_encrypt/"), "1"},
                    {"config", d("../../src/client/"), "0"},
                    {"share", d("../../src_encrypt/game/"), "1"}};
        case LM_RUN:
            return {{"fwk", p("lua/"), "1"},
                    {"network", p("lua/game"), "1"},
                    {"game", p("lua/"), "1"},
                    {"config", p("lua/"), "1"},
                    {"share", p("lua/game"), "1"}};
    }
    // Reached for a value that is no enumerator; with an empty list no module is found.
    return {};
}

void LuaLoader::Init(LoadMode mode) {
    Init(mode, ZVLuaEnv::sEnv());
}

void LuaLoader::Init(LoadMode mode, lua_State* L) {
    sLoadMode = mode;
    VornEngine::Lua::LuaModules::Register(L, "json", &LuaLoader::LoadRapidJson);
    VornEngine::Lua::LuaModules::Register(L, "pb", &LuaLoader::LoadPb);
    VornEngine::Lua::LuaModules::Register(L, "lz4", &LuaLoader::LoadLz4);
    // Searchers installed earlier read this list at each require, so a new Init also changes what
    // they find.
    sLuaSearchList = SearchListFor(mode, VornEngine::Application::projectDataPath(),
                                   VornEngine::Application::writableDataPath());
    InstallSearcher(L);
}

std::string LuaLoader::ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read Lua file " + path);
    std::ostringstream bytes;
    // An empty file gives an empty text: inserting nothing marks the output stream as failed,
    // while the check below looks at the input stream.
    bytes << in.rdbuf();
    if (in.bad()) throw std::runtime_error("cannot read Lua file " + path);
    return VornEngine::Utf8::Sanitize(VornEngine::Utf8::StripBom(bytes.str()));
}

// Any flag other than "0" means encrypted. The text comes from ReadText, so ciphertext has already
// lost a byte-order mark and had its bad sequences replaced when it gets here.
std::string LuaLoader::DecodeSource(const std::string& text, const std::string& encrypted) {
    if (encrypted == "0") return text;
    std::string plain = LuaSourceCipher::Decrypt(text);
    // Lua takes a leading escape byte for a precompiled chunk; only source text is loaded.
    if (!plain.empty() && plain[0] == LUA_SIGNATURE[0])
        throw std::runtime_error(
            "encrypted Lua source decrypts to a precompiled (binary) Lua chunk, "
            "which is not loaded");
    // The plaintext's own byte-order mark stays, as the platform's decoder keeps it.
    return VornEngine::Utf8::Sanitize(plain);
}

std::optional<std::string> LuaLoader::FindModule(const std::string& name, std::string* foundPath) {
    // A name without a dot is its own prefix: "fwk" looks for fwk.lua in the fwk folder, and
    // "game.ui.login" looks for game/ui/login.lua in the game folder.
    std::string prefix = name.substr(0, name.find('.'));
    std::string relative = name;
    for (char& c : relative)
        if (c == '.') c = '/';
    relative += ".lua";
    for (const auto& entry : sLuaSearchList) {
        if (entry[0] != prefix) continue;
        std::string path = Path::Combine(entry[1], relative);
        if (prefix == "network") VornEngine::Log::Info(path);
        std::error_code ec;
        // With an error code passed in, a path that cannot be examined counts as absent instead of
        // throwing, and the next entry is tried. Once a file exists, a failure to read or decode
        // it throws and ends the search.
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        std::string source = DecodeSource(ReadText(path), entry[2]);
        if (foundPath) *foundPath = path;
        return source;
    }
    return std::nullopt;
}

VornEngine::Lua::LuaFunction LuaLoader::loadstring(const std::string& name,
                                                   const VornEngine::Lua::LuaTable& env) {
    // Unlike FindModule, this takes a path with slashes and its extension, such as
    // "game/ui/login.lua", and uses it unchanged below the folder.
    std::string prefix = name.substr(0, name.find('/'));
    for (const auto& entry : sLuaSearchList) {
        if (entry[0] != prefix) continue;
        std::string path = Path::Combine(entry[1], name);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        std::string source = DecodeSource(ReadText(path), entry[2]);
        lua_State* L = ZVLuaEnv::sEnv();
        if (!L) throw std::runtime_error("the Lua machine does not exist");
        // The name goes in without "@", so Lua reports the chunk as a string and not as a file.
        if (luaL_loadbufferx(L, source.data(), source.size(), name.c_str(), "t") != LUA_OK) {
            std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "compile error";
            lua_pop(L, 1);
            throw std::runtime_error(message);
        }
        if (env) {
            try {
                env.Push(L);  // throws for a table of another machine
            } catch (...) {
                // Drops the compiled chunk, so the machine's stack is as it was before the
                // exception goes on.
                lua_pop(L, 1);
                throw;
            }
            // The first upvalue of a compiled chunk is _ENV, so setting it makes env the chunk's
            // global table. On success the call pops the value itself; if there is no such
            // upvalue, the value is popped here.
            if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
        }
        VornEngine::Lua::LuaFunction fn(L, -1);
        lua_pop(L, 1);
        return fn;
    }
    VornEngine::Log::Info("===================");
    // No file found gives an empty function, whereas a file that does not compile throws.
    return {};
}

int LuaLoader::luaopen_rapidjson(lua_State* L) {
    return OpenJsonModule(L);
}
int LuaLoader::luaopen_pb(lua_State* L) {
    return OpenPbModule(L);
}
int LuaLoader::luaopen_lz4(lua_State* L) {
    return OpenLz4Module(L);
}

}  // namespace ZVFwk::Core
