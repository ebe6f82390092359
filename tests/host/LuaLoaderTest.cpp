// The module loader: search lists of every mode, the encrypted source format, loadstring.
#include "engine/lua/LuaBinding.h"
#include "host/LuaLoader.h"
#include "tests/host/HostFixture.h"

using namespace ZVFwk::Core;
using VornEngine::Lua::LuaError;
using VornEngine::Lua::LuaFunction;
using VornEngine::Lua::LuaTable;

namespace {

class LuaLoaderTest : public HostFixture {
protected:
    lua_State* Machine(LuaLoader::LoadMode mode) {
        ZVLuaEnv::sMode = mode;
        ZVLuaEnv::Init();
        return ZVLuaEnv::sEnv();
    }
    std::string Require(lua_State* L, const std::string& module) {
        lua_getglobal(L, "require");
        lua_pushstring(L, module.c_str());
        VornEngine::Lua::ProtectedCall(L, 1, 1);
        std::string r = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(not a string)";
        lua_pop(L, 1);
        return r;
    }
};

TEST_F(LuaLoaderTest, EachModeFindsEachPrefixWhereItsListSays) {
    struct Case {
        LuaLoader::LoadMode mode;
        const char* module;
        const char* root;  // "P" or "D"
        const char* file;  // below the root
        bool encrypted;
    } cases[] = {
        {LuaLoader::LM_RUN, "fwk.zvfwk", "P", "lua/fwk/zvfwk.lua", true},
        {LuaLoader::LM_RUN, "network.login", "P", "lua/game/network/login.lua", true},
        {LuaLoader::LM_RUN, "game.ui.main", "P", "lua/game/ui/main.lua", true},
        {LuaLoader::LM_RUN, "config", "P", "lua/config.lua", true},
        {LuaLoader::LM_RUN, "share.proto", "P", "lua/game/share/proto.lua", true},
        {LuaLoader::LM_DEV, "fwk.a", "D", "../../src_encrypt/fwk/a.lua", true},
        {LuaLoader::LM_DEV, "game.b", "D", "../../src/client/game/b.lua", false},
        {LuaLoader::LM_DEV, "network.n", "D", "../../src/server/script/src/network/n.lua", false},
        {LuaLoader::LM_FWK, "fwk.c", "D", "../../VarntLuaFwk/fwk/c.lua", false},
        {LuaLoader::LM_FWK, "share.s", "D", "../../VarntServer/server/script/src/share/s.lua", false},
        {LuaLoader::LM_EDIT, "game.e", "D", "../../src_encrypt/game/e.lua", true},
        {LuaLoader::LM_EDIT, "config.c", "D", "../../src/client/config/c.lua", false},
        {LuaLoader::LM_EDIT, "share.t", "D", "../../src_encrypt/game/share/t.lua", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.module);
        ZVLuaEnv::Reset();
        std::string root = std::string(c.root) == "P" ? P : D;
        WriteLua(root + "/" + c.file, std::string("return '") + c.module + "'", c.encrypted);
        lua_State* L = Machine(c.mode);
        EXPECT_EQ(Require(L, c.module), c.module);
        EXPECT_EQ(LuaLoader::searchList().size(), 5u);
    }
}

TEST_F(LuaLoaderTest, NetworkPathsAreLoggedBeforeTheExistenceTest) {
    lua_State* L = Machine(LuaLoader::LM_RUN);
    EXPECT_THROW(Require(L, "network.absent"), LuaError);
    EXPECT_EQ(CountLogged(P + "/lua/game/network/absent.lua"), 1);
}

TEST_F(LuaLoaderTest, ModulesOutsideTheListAndBadFilesFail) {
    WriteLua(P + "/lua/game/plain.lua", "return {'x'}", false);  // not Base64
    VornTest::WriteFile(P + "/lua/game/wrongkey.lua", LuaSourceCipher::Encrypt("return 2", "Another8"));
    VornTest::WriteFile(P + "/lua/game/empty.lua", "");
    WriteLua(P + "/lua/game/emptysource.lua", "", true);
    // A precompiled chunk, encrypted as a source would be.
    lua_State* compiler = luaL_newstate();
    ASSERT_EQ(luaL_loadstring(compiler, "return 1"), LUA_OK);
    std::string binary;
    lua_dump(
        compiler,
        [](lua_State*, const void* p, size_t size, void* out) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(p), size);
            return 0;
        },
        &binary, 0);
    lua_close(compiler);
    ASSERT_EQ(binary.compare(0, 4, LUA_SIGNATURE), 0);
    WriteLua(P + "/lua/game/binary.lua", binary, true);
    WriteLua(P + "/lua/game/escape.lua", "\x1b not Lua", true);
    lua_State* L = Machine(LuaLoader::LM_RUN);
    struct Case {
        const char* module;
        const char* fragment;
    } cases[] = {
        {"tools.x", "module 'tools.x' not found"},
        {"game.plain", "Base64"},
        {"game.wrongkey", "length"},
        {"game.empty", "length"},  // zero bytes: even an empty source encrypts to its length word
        {"game.binary", "precompiled (binary) Lua chunk"},
        {"game.escape", "precompiled (binary) Lua chunk"},
    };
    for (auto& c : cases) {
        try {
            Require(L, c.module);
            ADD_FAILURE() << c.module;
        } catch (const LuaError& e) {
            EXPECT_NE(e.message().find(c.fragment), std::string::npos) << c.module << ": " << e.message();
        }
    }
    // The loader's note sits in require's list of searched places like the machine's own notes.
    try {
        Require(L, "tools.x");
    } catch (const LuaError& e) {
        EXPECT_NE(e.message().find("']\n\tno module 'tools.x' in the host search list\n\tno file"),
                  std::string::npos)
            << e.message();
    }
    // An encrypted empty source is an empty chunk.
    lua_getglobal(L, "require");
    lua_pushstring(L, "game.emptysource");
    VornEngine::Lua::ProtectedCall(L, 1, 1);
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 1);
}

TEST_F(LuaLoaderTest, ByteOrderMarksAndBadUtf8) {
    ZVLuaEnv::sMode = LuaLoader::LM_DEV;
    // A plain file's byte-order mark is dropped; an ill-formed byte in a string becomes U+FFFD.
    VornTest::WriteFile(D + "/../../src/client/game/bom.lua", "\xEF\xBB\xBFreturn 'ok\xFF'");
    // A plain file that holds a precompiled chunk is refused as one, not compiled from its
    // cleaned-up bytes.
    VornTest::WriteFile(D + "/../../src/client/game/binary.lua", std::string(LUA_SIGNATURE) + "T\0\x19\x93");
    lua_State* L = Machine(LuaLoader::LM_DEV);
    EXPECT_EQ(Require(L, "game.bom"), "ok\xEF\xBF\xBD");
    try {
        Require(L, "game.binary");
        ADD_FAILURE() << "a binary chunk was loaded";
    } catch (const LuaError& e) {
        EXPECT_NE(e.message().find("attempt to load a binary chunk"), std::string::npos) << e.message();
    }
    EXPECT_THROW(LuaLoader::loadstring("game/binary.lua", {}), std::runtime_error);
}

TEST_F(LuaLoaderTest, LoadstringCompilesWithEnvironmentAndName) {
    WriteLua(P + "/lua/game/ui/main.lua", "value = 7 return debug.getinfo(1, 'S').source", true);
    lua_State* L = Machine(LuaLoader::LM_RUN);
    LuaTable env = LuaTable::New(L);
    env.Set("debug", 0);
    lua_getglobal(L, "debug");
    env.Set("debug", VornEngine::Lua::LuaRef(L, -1));
    lua_pop(L, 1);
    LuaFunction fn = LuaLoader::loadstring("game/ui/main.lua", env);
    ASSERT_TRUE(fn);
    EXPECT_EQ(fn.Invoke<std::string>(), "game/ui/main.lua");
    EXPECT_EQ(env.Get<int>("value"), 7);
    lua_getglobal(L, "value");
    EXPECT_TRUE(lua_isnil(L, -1));  // not the global table
    lua_pop(L, 1);

    EXPECT_FALSE(LuaLoader::loadstring("game/ui/missing.lua", env));
    EXPECT_EQ(CountLogged("==================="), 1);
}

TEST_F(LuaLoaderTest, LoadstringWithoutTheMachineFailsCleanly) {
    WriteLua(P + "/lua/game/ui/main.lua", "return 1", true);
    lua_State* first = Machine(LuaLoader::LM_RUN);
    LuaTable foreign = LuaTable::New(first);
    ZVLuaEnv::SetSEnv();
    // No machine: an error, not a crash.
    EXPECT_THROW(LuaLoader::loadstring("game/ui/main.lua", {}), std::runtime_error);
    // An environment of another machine: an error, and the machine's stack stays as it was.
    lua_State* second = Machine(LuaLoader::LM_RUN);
    int top = lua_gettop(second);
    EXPECT_THROW(LuaLoader::loadstring("game/ui/main.lua", foreign), std::runtime_error);
    EXPECT_EQ(lua_gettop(second), top);
    EXPECT_TRUE(LuaLoader::loadstring("game/ui/main.lua", LuaTable::New(second)));
}

TEST_F(LuaLoaderTest, NativeModulesOpenOnFirstRequire) {
    lua_State* L = Machine(LuaLoader::LM_RUN);
    luaL_dostring(L, "return package.loaded.json == nil and package.preload.json ~= nil");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 1);
    for (const char* code : {"return require('json').decode('[1,2]')[2] == 2",
                             "local lz4 = require('lz4') return lz4.decompress(lz4.compress('abc')) == 'abc'",
                             "return type(require('pb').load) == 'function'"}) {
        ASSERT_EQ(luaL_dostring(L, code), LUA_OK) << lua_tostring(L, -1);
        EXPECT_TRUE(lua_toboolean(L, -1)) << code;
        lua_pop(L, 1);
    }
}

}  // namespace
