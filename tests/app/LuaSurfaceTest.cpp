// The whole Lua surface in one machine, as the player builds it: every folder's bindings apply
// together and the scripts find the system's classes under their full names.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/lua/LuaBinding.h"
#include "host/Downloader.h"
#include "host/HostBindings.h"
#include "launcher/LauncherBindings.h"
#include "platform/PlatformBindings.h"

namespace {

TEST(LuaSurfaceTest, EveryFolderBindsUnderItsNames) {
    VornEngine::Engine::Reset();
    VornEngine::Log::SetEcho(false);
    VornEngine::Lua::LuaState lua;
    ZVFwk::Core::RegisterHostBindings(lua);
    RegisterPlatformBindings(lua);
    RegisterLauncherBindings(lua);
    const char* names[] = {
        "host.ZVFwk.Core.ZVLuaEnv.SetSEnv",
        "host.ZVFwk.Core.LuaLoader.loadstring",
        "host.ZVFwk.Core.LuaLoader.LoadMode.LM_RUN",
        "host.ZVFwk.Core.Extension.EncodeMd5",
        "host.ZVFwk.Core.Extension.xxteaDirectory",
        "host.ZVFwk.Core.Core.GetPlatformId",
        "host.Fwk.Util.Downloader.AsyncLoadFileEx",
        "host.Skynet.Crypt.DesEncode",
        "host.Qel.SDK.VornToPlatform",
        "host.LocalVornToPlatform",
        "host.Launcher_param",
        "host.LauncherTool.number_format",
        "host.Language_config",
        "host.VornEngine.SceneObject.Find",
        "host.VornEngine.UI.Button",
    };
    for (const char* name : names) {
        std::string code = std::string("return ") + name + " ~= nil";
        ASSERT_EQ(luaL_dostring(lua, code.c_str()), LUA_OK) << name << ": " << lua_tostring(lua, -1);
        EXPECT_TRUE(lua_toboolean(lua, -1)) << name;
        lua_pop(lua, 1);
    }
    // The launcher's switch is the download service's own setting.
    ASSERT_EQ(luaL_dostring(lua, "host.Launcher_param.ignore_down_verify = true"), LUA_OK)
        << lua_tostring(lua, -1);
    EXPECT_TRUE(Fwk::Util::Downloader::ignore_down_verify);
    Fwk::Util::Downloader::ignore_down_verify = false;
}

}  // namespace
