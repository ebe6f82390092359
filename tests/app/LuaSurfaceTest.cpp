// The whole Lua surface in one machine, as the player builds it: every folder's bindings apply
// together and the scripts find the system's classes under their full names.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/SceneObject.h"
#include "engine/lua/LuaBinding.h"
#include "engine/lua/LuaClassTable.h"
#include "host/BindUI.h"
#include "host/DownloadTask.h"
#include "host/Downloader.h"
#include "host/GameObjectBind.h"
#include "host/HostBindings.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherBindings.h"
#include "launcher/LauncherDownLoad.h"
#include "launcher/LauncherTool.h"
#include "launcher/Launcher_param.h"
#include "launcher/ZipHandle.h"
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
        "host.VornEngine.Vector3.New",
        "host.VornEngine.Preferences.Save",
        "host.VornEngine.HttpResponse",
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
    // The enumeration's names are the C++ names, from the one table.
    for (const auto& entry : VornEngine::kHttpRequestStateNames) {
        std::string code = std::string("return host.VornEngine.HttpRequestState.") + entry.name;
        ASSERT_EQ(luaL_dostring(lua, code.c_str()), LUA_OK) << lua_tostring(lua, -1);
        EXPECT_EQ(lua_tointeger(lua, -1), static_cast<lua_Integer>(entry.value)) << entry.name;
        EXPECT_STREQ(VornEngine::HttpRequestStateName(entry.value), entry.name);
        lua_pop(lua, 1);
    }
}

struct SurfaceProbe {};

// Whether the class table at 1 has the static member named at 2 (a value, or a static property
// whose value may be nil).
int HasStatic(VornEngine::Lua::RawState s) {
    lua_State* L = s.L;
    bool found = false;
    if (lua_istable(L, 1)) {
        lua_pushvalue(L, 2);
        found = lua_rawget(L, 1) != LUA_TNIL;
        lua_pop(L, 1);
        if (!found && lua_getmetatable(L, 1)) {
            for (const char* which : {"sgetters", "ssetters"}) {
                if (lua_getfield(L, -1, which) == LUA_TTABLE) {
                    lua_pushvalue(L, 2);
                    found = found || lua_rawget(L, -2) != LUA_TNIL;
                    lua_pop(L, 1);
                }
                lua_pop(L, 1);
            }
            lua_pop(L, 1);
        }
    }
    lua_pushboolean(L, found);
    return 1;
}

// Whether the host object at 1 has the method or property named at 2, in its class or a base.
int HasMember(VornEngine::Lua::RawState s) {
    lua_State* L = s.L;
    bool found = false;
    if (VornEngine::Lua::Box* box = VornEngine::Lua::ToBox(L, 1)) {
        for (const VornEngine::Lua::ClassInfo* c = box->cls; c && !found; c = c->base) {
            VornEngine::Lua::PushClassMetatable(L, c);
            for (const char* which : {"methods", "getters", "setters"}) {
                if (lua_getfield(L, -1, which) == LUA_TTABLE) {
                    lua_pushvalue(L, 2);
                    found = found || lua_rawget(L, -2) != LUA_TNIL;
                    lua_pop(L, 1);
                }
                lua_pop(L, 1);
            }
            lua_pop(L, 1);
        }
    }
    lua_pushboolean(L, found);
    return 1;
}

// Every class of the system that has landed, under its exact name, with its public members by
// exact name; components are made by the factory from their full names.
TEST(LuaSurfaceTest, EveryClassAndMemberByItsExactName) {
    VornEngine::Engine::Reset();
    VornEngine::Log::SetEcho(false);
    VornEngine::Lua::LuaState lua;
    ZVFwk::Core::RegisterHostBindings(lua);
    RegisterPlatformBindings(lua);
    RegisterLauncherBindings(lua);
    VornEngine::Lua::Class<SurfaceProbe>(lua, "Test.Surface")
        .function("HasStatic", &HasStatic)
        .function("HasMember", &HasMember);
    struct ClassCase {
        const char* name;
        const char* instance;  // Lua that makes an instance ("component": the factory), or ""
        std::vector<const char*> statics;
        std::vector<const char*> members;
    } classes[] = {
        {"ZVFwk.Core.ZVLuaEnv",
         "",
         {"DEV_LUA_PATH", "RUN_LUA_PATH", "Init", "Start", "QelEvent", "ResEvent", "LateUpdate", "SetSEnv"},
         {}},
        {"ZVFwk.Core.MainBehaviour", "component", {}, {"LaunchHandleLog", "OnLowMemory_func"}},
        {"ZVFwk.Core.LuaLoader", "", {"loadstring", "LoadMode"}, {}},
        {"ZVFwk.Core.LuaLoader.LoadMode", "", {"LM_FWK", "LM_DEV", "LM_EDIT", "LM_RUN"}, {}},
        {"Fwk.Util.Downloader",
         "",
         {"BaseUrl", "AsyncLoadFile", "AsyncLoadFileEx", "AsyncLoadFileByType", "RegisterType", "GetFullPath",
          "GetUrl"},
         {}},
        {"Fwk.Util.DownloadTask",
         "task",
         {},
         {"URL", "dir", "filename", "finish_func", "process_func", "error_func", "processEx_func",
          "last_receive_time", "request", "fragmentSize", "StreamLargeFile", "Abort"}},
        {"ZVFwk.Core.Extension",
         "",
         {"IsNull",         "EncodeMd5",
          "EncodeMd5_byte", "bytelen",
          "opcode",         "cpp_code",
          "lua_code",       "bytes2string",
          "bytes2string1",  "CRC16",
          "FoleToCRC16",    "ToCRC16",
          "EncodeMd5File",  "EncodeMd5File_base64",
          "WriteFile",      "CopyDirectory",
          "xxteaDirectory", "EncodeBase64",
          "DecodeBase64",   "randomkey",
          "dhsecret",       "dhexchange"},
         {}},
        {"ZVFwk.Core.Core", "", {"Load", "GetPlatformId", "GetUnicode", "cache"}, {}},
        {"ZVFwk.Core.Lua", "", {"AddComponent"}, {}},
        {"ZVFwk.Core.LuaUIBehaveour", "component", {}, {"luaUIName", "luaCtx", "startCb"}},
        {"ZVFwk.Core.LuaUIUpdateBehaveour", "component", {}, {"onUpdate"}},
        {"ZVFwk.Core.DestroyEvent", "component", {}, {}},
        {"ZVFwk.Core.LoadLuaString", "component", {}, {"LoadString"}},
        {"ZVFwk.Core.GameObjectSeek", "component", {}, {"gameObjectBinds"}},
        {"ZVFwk.Core.GameObjectBind", "bind", {}, {"gameObject", "name", "compentName"}},
        {"ZVFwk.Core.UILink", "component", {}, {"uiList", "selectableList", "objList"}},
        {"ZVFwk.Core.BindUI",
         "bindUI",
         {},
         {"name", "compentName", "desc", "gameObject", "coms", "showComponents"}},
        {"Qel.SDK.PlatformToVorn",
         "component",
         {},
         {"local_func", "func", "platform_msg", "local_platform_msg", "getCheckSum"}},
        {"LocalVornToPlatform",
         "component",
         {},
         {"getIsInitMainSdk", "InitOnCreate", "Init", "Login", "Logout", "Pay", "GetDeviceId",
          "GetSmDeviceId", "GetChannelId", "get_system_model", "SubmitRoleInfo", "common_analytics",
          "CommonInterface", "PlayAd", "GetKeyboardHeight", "AndroidGetKeyboardHeight"}},
        {"Qel.SDK.VornToPlatform",
         "component",
         {},
         {"init_sdk",
          "get_uuid",
          "analytics_event",
          "is_platform_login",
          "login",
          "logout",
          "exit",
          "set_server_info",
          "set_role_info",
          "set_game_role_info",
          "pay",
          "get_channel_id",
          "upload_node",
          "get_device_id_by_sdk",
          "get_extras_config",
          "on_share_info",
          "verify_real_name",
          "showReward",
          "showBanner",
          "destroyBanner",
          "get_device_uuid",
          "get_system_model",
          "get_system_device",
          "get_device_brand",
          "get_device_boand",
          "get_device_manufacturer"}},
        {"Skynet.Crypt",
         "",
         {"RandomKey", "DesEncode", "DesDecode", "HashKey", "HexEncode", "HexDecode", "HMAC64", "HMAC64_str",
          "HMAC64_MD5", "HMAC_HASH", "MD5", "SHA1", "HMAC_MD5", "HMAC_SHA1", "Base64Encode", "Base64Decode",
          "DHExchange", "DHSecret", "DHSecret_str"},
         {}},
        {"SocketClient", "component", {}, {"Connect", "Send"}},
        {"Launcher_param",
         "",
         {"launcher",
          "res_packagelist",
          "res_list",
          "online_param",
          "server_list",
          "ignore_down_verify",
          "oss_path",
          "next_fwk",
          "next_config",
          "next_game",
          "pararm_config",
          "ver",
          "request_online_param_cb",
          "onlineParamDic",
          "onlineParamDic_versions",
          "onlineParamDic_urls",
          "is_fix_app",
          "request_online_param",
          "on_request_online_param",
          "SetOnlineParam"},
         {}},
        {"LauncherTool",
         "",
         {"launcher",
          "platformWin",
          "platformAndroid",
          "platformIos",
          "src",
          "dst",
          "dst_ab",
          "dst_ab_zip",
          "dst_lua",
          "dst_lua_zip",
          "dst_conf_lua_zip",
          "dst_src_lua_zip",
          "dst_package",
          "ab_pack_ver",
          "onlineParamUrl",
          "localParam",
          "Init",
          "loadLocalData",
          "getOSSPlatformString",
          "number_format",
          "QuitApp"},
         {}},
        {"Param_config",
         "",
         {"Param_config_json", "Umeng_key", "Umeng_channel", "pack_ver", "online_param", "bugly_appid",
          "ab_pack_ver", "sdk", "apk_ver", "server_URL", "big_package_ver"},
         {}},
        {"Language_config",
         "",
         {"titleTextTip",
          "permissionTextTip",
          "permissionAgainTextTip",
          "erro_down_md5TextTip",
          "titleTextNetworkError",
          "contentTextNetworkError",
          "titleTextHttpError",
          "contentTextHttpError",
          "titleTextUpdatePackage",
          "contentTextUpdatePackage",
          "contentTextUpdatePackageEX",
          "contentTextUpdatePackageMB",
          "contentTextDiscardPackage",
          "contentTextRestart",
          "tipTextNull",
          "tipTextOnlineParam",
          "tipTextUnzipAb",
          "tipTextCopy",
          "tipTextMd5File",
          "tipTextCheckMd5",
          "tipTextUpdateAb",
          "tipTextCheckLua",
          "tipTextUpdateLua",
          "tipTextUnzipLua",
          "tipTextServerList",
          "tipTextRetryGetOnlineParam",
          "tipTextUpdateAPK",
          "tipiosdownapk",
          "tipinstallapk",
          "speedinfo",
          "down_err",
          "btngo",
          "btnno",
          "tip"},
         {}},
        {"LauncherUI",
         "component",
         {},
         {"tipText",     "progressText",    "proText",           "speed_text",
          "progressImg", "dialogTitleText", "dialogContentText", "dialogObj",
          "cancel_btn",  "ok_btn",          "videoPlayer",       "btngo",
          "btnclead",    "showDialog",      "onOKClicked",       "onCancelClicked",
          "setTip",      "setProgress",     "setProgressEX",     "on_platform_msg"}},
        {"LauncherSpine", "component", {}, {"spine"}},
        {"BootScene", "component", {}, {}},
        {"Logo",
         "component",
         {"localParam", "LoadImage"},
         {"sp_icon", "sp_font", "bg", "Start_Play", "ani_event"}},
        {"LauncherDownLoad",
         "",
         {"launcher", "down_ex_list", "download", "requestHttp", "AddDownLoadItem", "GetDownLoadSize",
          "execute_down_ex_list", "Update"},
         {}},
        {"LauncherDownLoad.dowmParam",
         "host.LauncherDownLoad.dowmParam.New()",
         {},
         {"url", "name", "dir", "size", "cb_finish"}},
        {"Launcher",
         "component",
         {"delaySecond"},
         {"launcherUI", "mainThread", "init_all", "func", "login", "update_package"}},
        {"fix_src", "component", {}, {"fix"}},
        {"ZipHandle", "", {"launcher", "UnzipFileAsync", "ZipParam"}, {}},
        {"ZipHandle.ZipParam",
         "host.ZipHandle.ZipParam.New()",
         {},
         {"filePathName", "bs", "outputPath", "cb", "pro_cb"}},
        {"ZipUtility", "", {"UnzipCallback", "UnzipFile", "Zip"}, {}},
        {"ZipUtility.UnzipCallback",
         "host.ZipUtility.UnzipCallback.New()",
         {},
         {"OnPre", "OnPost", "OnFinish", "OnPreUnzip", "OnPostUnzip", "OnFinished"}},
    };
    VornEngine::Lua::Push(lua, VornEngine::SceneObject::Create("surface"));
    lua_setglobal(lua, "g");
    VornEngine::Lua::Push(lua, std::make_shared<ZVFwk::Core::GameObjectBind>());
    lua_setglobal(lua, "bind");
    VornEngine::Lua::Push(lua, std::make_shared<ZVFwk::Core::BindUI>());
    lua_setglobal(lua, "bindUI");
    VornEngine::Lua::Push(lua, std::make_shared<Fwk::Util::DownloadTask>("http://127.0.0.1:1/x", "d", "f"));
    lua_setglobal(lua, "task");
    auto check = [&](const std::string& code) {
        if (luaL_dostring(lua, ("return " + code).c_str()) != LUA_OK) {
            std::string error = lua_tostring(lua, -1);
            lua_pop(lua, 1);
            return error;
        }
        std::string r = luaL_tolstring(lua, -1, nullptr);
        lua_pop(lua, 2);
        return r;
    };
    for (const ClassCase& c : classes) {
        SCOPED_TRACE(c.name);
        std::string table = std::string("host.") + c.name;
        EXPECT_EQ(check("type(" + table + ")"), "table");
        for (const char* name : c.statics)
            EXPECT_EQ(check("host.Test.Surface.HasStatic(" + table + ", '" + name + "')"), "true") << name;
        if (!*c.instance) continue;
        std::string instance = c.instance;
        if (instance == "component") {
            // Added by its full name, found again by it, and of its own class.
            instance = "g:GetComponent('" + std::string(c.name) + "')";
            EXPECT_EQ(check("rawequal(g:AddComponent('" + std::string(c.name) + "'), " + instance + ")"),
                      "true");
        }
        EXPECT_EQ(check("(tostring(" + instance + "):match('^[^:]+'))"), c.name);
        for (const char* name : c.members)
            EXPECT_EQ(check("host.Test.Surface.HasMember(" + instance + ", '" + name + "')"), "true") << name;
    }
    EXPECT_EQ(lua_gettop(lua), 0);

    // The launcher back-references are written as fields are, and read back.
    EXPECT_EQ(
        check("(function() local l = g:GetComponent('Launcher') "
              "host.LauncherTool.launcher = l host.Launcher_param.launcher = l host.ZipHandle.launcher = l "
              "host.LauncherDownLoad.launcher = l return rawequal(host.LauncherTool.launcher, l) and "
              "rawequal(host.Launcher_param.launcher, l) and rawequal(host.ZipHandle.launcher, l) and "
              "rawequal(host.LauncherDownLoad.launcher, l) end)()"),
        "true");
    Launcher* launcher = static_cast<VornEngine::SceneObject*>(VornEngine::SceneObject::Find("surface"))
                             ->GetComponent<Launcher>();
    EXPECT_EQ(LauncherTool::launcher, launcher);
    EXPECT_EQ(Launcher_param::launcher, launcher);
    EXPECT_EQ(ZipHandle::launcher, launcher);
    EXPECT_EQ(LauncherDownLoad::launcher.get(), launcher);
    EXPECT_EQ(check("(function() host.LauncherTool.launcher = nil return host.LauncherTool.launcher end)()"),
              "nil");
    Launcher_param::launcher = nullptr;
    ZipHandle::launcher = nullptr;
    LauncherDownLoad::launcher = nullptr;

    // The launcher's main-thread context runs a posted function in a later drain of the queue.
    EXPECT_EQ(check("(function() g:GetComponent('Launcher').mainThread:Post(function() posted = true end) "
                    "return posted end)()"),
              "nil");
    VornEngine::MainThread::Drain();
    EXPECT_EQ(check("posted"), "true");

    // The answer set from Lua reaches the host and reads back live; a text that is no JSON calls
    // the failure callback.
    VornEngine::Lua::Push(
        lua, std::string(R"({"data":{"apk_ver":"1","oss_path":"http://x","ver":"v2_1",)"
                         R"("game_ver":"g","config_ver":"c","qel_ver":"q","big_package_ver":"b",)"
                         R"("is_discard":0}})"));
    lua_setglobal(lua, "answer");
    EXPECT_EQ(check("(function() local failed = false "
                    "host.Launcher_param.SetOnlineParam(answer, function() failed = true end) "
                    "local ver = host.Launcher_param.onlineParamDic.ver .. tostring(failed) "
                    "host.Launcher_param.SetOnlineParam('not json', function() failed = true end) "
                    "return ver .. ' ' .. tostring(failed) end)()"),
              "v2_1false true");
    EXPECT_EQ(Launcher_param::onlineParamDic.at("ver").asString(), "v2_1");
    Launcher_param::onlineParamDic = VornEngine::JsonValue();
    Launcher_param::online_param = "{}";
}

}  // namespace
