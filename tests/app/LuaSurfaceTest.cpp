// The whole Lua surface in one machine, as the player builds it: every folder's bindings apply
// together and the scripts find the system's classes under their full names.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/SceneObject.h"
#include "engine/lua/ComponentFactory.h"
#include "engine/lua/LuaBinding.h"
#include "engine/lua/LuaSurface.h"
#include "host/Downloader.h"
#include "host/HostBindings.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherBindings.h"
#include "launcher/LauncherDownLoad.h"
#include "launcher/LauncherLocalRes.h"
#include "launcher/LauncherPatch.h"
#include "launcher/LauncherTool.h"
#include "launcher/Launcher_param.h"
#include "launcher/ZipHandle.h"
#include "platform/PlatformBindings.h"
#include "tests/testkit/WholeSurface.h"

namespace {

// Each name is checked in two steps: a small Lua chunk is built from it and run, then the boolean
// it leaves on the stack is read. After that the test writes one static from Lua and reads it in
// C++, and compares an enumeration in both directions: name to value through Lua, value to name
// through C++.
TEST(LuaSurfaceTest, EveryFolderBindsUnderItsNames) {
    VornEngine::Engine::Reset();
    VornEngine::Log::SetEcho(false);
    // The wrapper is passed straight to the plain Lua C calls below, so it must keep converting to
    // a lua_State pointer.
    VornEngine::Lua::LuaState lua;
    // All three binders write into the same state before any name is looked up. If one of them
    // replaced what an earlier one had put under host instead of adding to it, the earlier names
    // would be gone by the time the loop below asks for them.
    ZVFwk::Core::RegisterHostBindings(lua);
    RegisterPlatformBindings(lua);
    RegisterLauncherBindings(lua);
    // Each entry is a Lua path starting at the global host, so a deep entry also checks the tables
    // on the way. For host.ZVFwk.Core.LuaLoader.LoadMode.LM_RUN, a nil LoadMode makes the chunk
    // raise an index error, while a LoadMode without LM_RUN just gives false.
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
        // The chunk returns a comparison, not the value itself, for example "return
        // host.LauncherTool.number_format ~= nil". The result is therefore a boolean whatever the
        // kind of the entry, and an entry whose value is false still counts as present.
        std::string code = std::string("return ") + name + " ~= nil";
        // A chunk that fails leaves its error message on top of the stack where the result would
        // be, so the test stops here instead of reading that message as a true value. The streamed
        // lua_tostring is evaluated only on failure, when the message is what lies on top.
        ASSERT_EQ(luaL_dostring(lua, code.c_str()), LUA_OK) << name << ": " << lua_tostring(lua, -1);
        // A missing name is not fatal: the loop goes on, so one run reports all the names that
        // give false.
        EXPECT_TRUE(lua_toboolean(lua, -1)) << name;
        // luaL_dostring keeps whatever the chunk returns, here one boolean. Popping it leaves the
        // stack as it was before this name, so index -1 is again the new result on the next turn.
        lua_pop(lua, 1);
    }
    // The launcher's switch is the download service's own setting.
    ASSERT_EQ(luaL_dostring(lua, "host.Launcher_param.ignore_down_verify = true"), LUA_OK)
        << lua_tostring(lua, -1);
    // The value is read from the C++ static of the other class. Reading it back in Lua would prove
    // less, since an assignment that only made a new field in the Launcher_param table would read
    // back as true as well.
    EXPECT_TRUE(Fwk::Util::Downloader::ignore_down_verify);
    // The static belongs to the process, not to this Lua state, so a value left at true would
    // carry over into later tests. The check above is an EXPECT, which lets this line run even
    // when that check fails.
    Fwk::Util::Downloader::ignore_down_verify = false;
    // The enumeration's names are the C++ names, from the one table.
    for (const auto& entry : VornEngine::kHttpRequestStateNames) {
        // The Lua path is built from the table's own name, so an entry added to
        // kHttpRequestStateNames is checked here without a change to the test, and must then be
        // bound to Lua under exactly that name.
        std::string code = std::string("return host.VornEngine.HttpRequestState.") + entry.name;
        ASSERT_EQ(luaL_dostring(lua, code.c_str()), LUA_OK) << lua_tostring(lua, -1);
        // The cast gives both sides the integer type that Lua returns, and it works for a scoped
        // enumeration too.
        EXPECT_EQ(lua_tointeger(lua, -1), static_cast<lua_Integer>(entry.value)) << entry.name;
        // This is the way back, from value to name. Two entries with different names and the same
        // value could not both pass, because one value gives one name. STREQ compares the
        // characters; the two pointers need not be equal.
        EXPECT_STREQ(VornEngine::HttpRequestStateName(entry.value), entry.name);
        lua_pop(lua, 1);
    }
}

// One class of the system: its full name and the public members (fields, properties, methods,
// static members, nested types, enumeration values) that scripts reach by name.
struct ClassRow {
    // The name is written without the leading host and serves three uses: the key for KindOf and
    // HasMember, the path in a Lua expression, and the key the component factory knows. A nested
    // type carries its outer class, so LauncherDownLoad.dowmParam is looked up as
    // host.LauncherDownLoad.dowmParam. Spelling is part of the check: names such as Foward or
    // compentName have to match the binding letter for letter, so a change belongs in both places
    // at once.
    const char* name;
    // Only presence is checked, not type, signature or value. The list works one way: a listed
    // member that is not bound fails, while a bound member that is not listed goes unnoticed, so a
    // new member needs an entry here to be covered. An empty list, as for BootScene, still has the
    // class itself checked.
    std::vector<const char*> members;
};

// Every own class of the system, grouped by folder.
const ClassRow kClasses[] = {
    // host: the Lua environment, loader, downloads, utilities, behaviours and binding records
    {"ZVFwk.Core.ZVLuaEnv",
     {"DEV_LUA_PATH", "RUN_LUA_PATH", "Init", "Start", "QelEvent", "ResEvent", "LateUpdate", "SetSEnv", "IFwk"}},
    {"ZVFwk.Core.ZVLuaEnv.IFwk", {"_z__env", "_z__init", "_z__event", "_z__res_event", "_z__late_update", "_z__start"}},
    {"ZVFwk.Core.MainBehaviour", {"LaunchHandleLog", "OnLowMemory_func"}},
    {"ZVFwk.Core.LuaLoader",
     {"loadstring", "LoadMode", "Init", "luaopen_rapidjson", "luaopen_pb", "luaopen_lz4", "LoadRapidJson", "LoadPb",
      "LoadLz4"}},
    {"ZVFwk.Core.LuaLoader.LoadMode", {"LM_FWK", "LM_DEV", "LM_EDIT", "LM_RUN"}},
    {"Fwk.Util.Downloader",
     {"BaseUrl", "AsyncLoadFile", "AsyncLoadFileEx", "AsyncLoadFileByType", "RegisterType", "GetFullPath",
      "GetUrl"}},
    {"Fwk.Util.DownloadTask",
     {"URL", "dir", "filename", "finish_func", "process_func", "error_func", "processEx_func",
      "last_receive_time", "request", "fragmentSize", "StreamLargeFile", "Abort"}},
    {"ZVFwk.Core.Extension", {"IsNull",         "EncodeMd5",
                              "EncodeMd5_byte", "bytelen",
                              "opcode",         "cpp_code",
                              "lua_code",       "bytes2string",
                              "bytes2string1",  "CRC16",
                              "FoleToCRC16",    "ToCRC16",
                              "EncodeMd5File",  "EncodeMd5File_base64",
                              "WriteFile",      "CopyDirectory",
                              "xxteaDirectory", "EncodeBase64",
                              "DecodeBase64",   "randomkey",
                              "dhsecret",       "dhexchange"}},
    {"ZVFwk.Core.Core", {"Load", "GetPlatformId", "GetUnicode", "cache"}},
    {"ZVFwk.Core.Lua", {"AddComponent"}},
    {"ZVFwk.Core.LuaUIBehaveour", {"luaUIName", "luaCtx", "startCb"}},
    {"ZVFwk.Core.LuaUIUpdateBehaveour", {"onUpdate"}},
    {"ZVFwk.Core.DestroyEvent", {}},
    {"ZVFwk.Core.LoadLuaString", {"LoadString"}},
    {"ZVFwk.Core.GameObjectSeek", {"gameObjectBinds"}},
    {"ZVFwk.Core.GameObjectBind", {"gameObject", "name", "compentName"}},
    {"ZVFwk.Core.UILink", {"uiList", "selectableList", "objList"}},
    {"ZVFwk.Core.BindUI", {"name", "compentName", "desc", "gameObject", "coms", "showComponents"}},
    {"Qel.GenConfig", {"LuaCallHost", "HostCallLua", "BlackList"}},
    // platform: activity bridges, native messages, crypto, socket test client
    {"Qel.SDK.PlatformToVorn", {"local_func", "func", "platform_msg", "local_platform_msg", "getCheckSum"}},
    {"LocalVornToPlatform",
     {"getIsInitMainSdk", "InitOnCreate", "Init", "Login", "Logout", "Pay", "GetDeviceId", "GetSmDeviceId",
      "GetChannelId", "get_system_model", "SubmitRoleInfo", "common_analytics", "CommonInterface", "PlayAd",
      "GetKeyboardHeight", "AndroidGetKeyboardHeight"}},
    {"Qel.SDK.VornToPlatform",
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
     {"RandomKey", "DesEncode", "DesDecode", "HashKey", "HexEncode", "HexDecode", "HMAC64", "HMAC64_str",
      "HMAC64_MD5", "HMAC_HASH", "MD5", "SHA1", "HMAC_MD5", "HMAC_SHA1", "Base64Encode", "Base64Decode",
      "DHExchange", "DHSecret", "DHSecret_str"}},
    {"SocketClient", {"Connect", "Send"}},
    // launcher: parameters, view and texts, downloads, phases, boot and splash, unzip, patcher
    {"Launcher_param",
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
      "SetOnlineParam"}},
    {"LauncherTool",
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
      "QuitApp"}},
    {"Param_config",
     {"Param_config_json", "Umeng_key", "Umeng_channel", "pack_ver", "online_param", "bugly_appid",
      "ab_pack_ver", "sdk", "apk_ver", "server_URL", "big_package_ver"}},
    {"Language_config",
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
      "tip"}},
    {"LauncherUI", {"tipText",     "progressText",    "proText",           "speed_text",
                    "progressImg", "dialogTitleText", "dialogContentText", "dialogObj",
                    "cancel_btn",  "ok_btn",          "videoPlayer",       "btngo",
                    "btnclead",    "showDialog",      "onOKClicked",       "onCancelClicked",
                    "setTip",      "setProgress",     "setProgressEX",     "on_platform_msg"}},
    {"LauncherSpine", {"spine"}},
    {"BootScene", {}},
    {"Logo", {"localParam", "LoadImage", "sp_icon", "sp_font", "bg", "Start_Play", "ani_event"}},
    {"LauncherDownLoad",
     {"launcher", "down_ex_list", "download", "requestHttp", "AddDownLoadItem", "GetDownLoadSize",
      "execute_down_ex_list", "Update", "dowmParam"}},
    {"LauncherDownLoad.dowmParam", {"New", "url", "name", "dir", "size", "cb_finish"}},
    {"Launcher", {"delaySecond", "launcherUI", "mainThread", "init_all", "func", "login", "update_package"}},
    {"fix_src", {"fix"}},
    {"LauncherApk", {"down_apk"}},
    {"LauncherObb", {"launcherUI", "mainThread", "obb_state", "check_obb", "get_obb_path", "getPackageName"}},
    {"ZipHandle", {"launcher", "UnzipFileAsync", "ZipParam"}},
    {"ZipHandle.ZipParam", {"New", "filePathName", "bs", "outputPath", "cb", "pro_cb"}},
    {"ZipUtility", {"UnzipCallback", "ZipCallback", "UnzipFile", "Zip"}},
    {"ZipUtility.ZipCallback", {"OnPreZip", "OnPostZip", "OnFinished"}},
    {"ZipUtility.UnzipCallback",
     {"New", "OnPre", "OnPost", "OnFinish", "OnPreUnzip", "OnPostUnzip", "OnFinished"}},
    {"LauncherLocalRes",
     {"launcher",
      "ab_page",
      "cur_ab_page",
      "ab_count",
      "cur_ab_count",
      "Action_param",
      "UnZip_ab",
      "UnZip_ab_sub",
      "Check_conf",
      "Check_src",
      "UnZip",
      "Check",
      "check_local_ab",
      "check_big_package",
      "GetPackageSize",
      "GetPackageRequest",
      "down_pack",
      "UnpackPackage",
      "UnpackPackageFinish",
      "delete_pack"}},
    {"LauncherLocalRes.Action_param", {"fileSystemInfo", "cb_finish"}},
    {"LauncherPatch",
     {"launcher", "is_check_all", "Check", "request_ab_md5_file", "on_request_ab_md5_file", "check_conf_lua",
      "new_check_lua_update", "check_lua_update", "Check_zip_lua", "UnZip_lua"}},
    {"Md5Handle", {"CheckDiffFile", "StartCheckThread"}},
    // assets: the two bundle managers, their record, key tables and upload settings
    {"AbItem",
     {"state", "path", "abName", "tag", "refCount", "ab", "assetDic", "assetStateDic", "LoadAbFinishList",
      "LoadAssetFinishDic", "LoadAbFinish", "LoadAssetFinish"}},
    {"AbMgr",
     {"download_err_func", "unloadFlag", "mod", "ab_path", "Init", "ShowInfo", "GetManifest", "GetAbItem",
      "SubAbRef", "UnLoadItem", "UnLoad", "DoLoad", "LoadAb", "CheckItemMd5", "DownLoadAB", "_LoadAb",
      "LoadAtlasAsset"}},
    {"AbMgrV2", {"download_err_func",
                 "unloadFlag",
                 "cacheEnable",
                 "loopDepsProtect",
                 "mod",
                 "ab_path",
                 "abDic",
                 "loadDepsDic",
                 "depsDic",
                 "manifest",
                 "IsWifi",
                 "Init",
                 "ShowInfo",
                 "GetManifest",
                 "GetAbItem",
                 "SubAbRef",
                 "UnLoadItem",
                 "UnLoad",
                 "DoLoad",
                 "LoadAb",
                 "CheckItemMd5",
                 "DownLoadAB",
                 "_LoadAb",
                 "LoadAtlasAsset"}},
    {"ABConf", {"GetDic", "phandle", "GetExDic", "ContainsKey"}},
    {"EditLoadCheck", {"GetSpriteDic"}},
    {"AsyncJust",
     {"SetAsyncUploadTimeSlice", "SetAsyncUploadBufferSize", "SetBackgroundLoadingPriority", "show"}},
    // ui: grids, page view, buttons and relays, input field, loading bar, texts, animation, screen
    {"UIFastGrid",
     {"Constraint",
      "CellSize",
      "Spacing",
      "Offset",
      "ConstraintType",
      "ConstraintCount",
      "FocusID",
      "AlwaysRefresh",
      "ViewPortValue",
      "Changeable",
      "MinCellSize",
      "GridItems",
      "mScrollRect",
      "RefreshAll",
      "Small2Large",
      "OriginalPrefab",
      "LuaRepositionEnd",
      "LuaOnValueChanged",
      "LuaShowData",
      "LuaHideData",
      "refreshTopOffSetY",
      "refreshBottomOffSetY",
      "RegisterLuaFunction",
      "InitDragEvent",
      "AddData",
      "AddData1",
      "RemoveData",
      "ClearData",
      "GetDataCount",
      "GetData",
      "GetDataByIndex",
      "GetLuaDataByIndex",
      "GetLuaDataByDataID",
      "SetDataWeightByIndex",
      "SetDataWeight1ByIndex",
      "SetDataWeightByID",
      "SetDataWeight1ByID",
      "SetDataSizeValueByIndex",
      "SetDataSizeValueByID",
      "ConstraintSort",
      "Reposition",
      "RepositionNow",
      "PhoneReposition",
      "RefreshItem",
      "RefreshAllItem",
      "CheckDataIsShow",
      "SetNormalizedPosition",
      "SetHorizontalNormalizedPosition",
      "SetVerticalNormalizedPosition",
      "ClearGridItem"}},
    {"UIFastGrid.Constraint", {"FixedRowCount", "FixedColumnCount"}},
    {"FastGridItemData",
     {"LuaDataTable", "Weight", "ID", "SizeValue", "IsVisible", "SetWeight", "SetWeight1", "SetSizeValue"}},
    {"FastGridItem", {"Index", "Data", "LuaUITable", "ID"}},
    {"UIScrollRect", {"LuaOnBeginDrag", "LuaOnEndDrag"}},
    {"ZVScroll",
     {"Start_Corner",   "padding",   "cellSize",     "spacing",          "constent",       "mask",
      "deceleration",   "inertia",   "max_count",    "max_count_update", "horizontal",     "no_add_task",
      "start_position", "OnGenItem", "OnChangeItem", "OnIdle",           "OnUseBeginDrag", "OnUseDrag",
      "OnUseEndDrag",   "AddItem",   "ChangePage",   "RemoveItem",       "ChangeItem"}},
    {"ZVScroll.Start_Corner", {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"}},
    {"ReuseItem", {"genIndex", "index", "o", "uiid"}},
    {"PageView", {"unrestricted",     "func",
                  "rolling_func",     "drag_begin_func",
                  "drag_func",        "roll_finish_func",
                  "not_astrict_func", "scale_sensitivity",
                  "scale_min",        "overPixel",
                  "smooting",         "AddPanel",
                  "SetPageIndex",     "AddPageIndex",
                  "SubPageIndex",     "GetPageIndex",
                  "GetPageCount",     "OnBeginDrag",
                  "OnDrag",           "OnEndDrag"}},
    {"ButtonEx",
     {"common_event", "on_pointer_down", "on_pointer_up", "on_pointer_click", "on_pointer_double_click",
      "on_begin_drag", "on_drag", "on_end_drag", "updata", "on_long_press", "double_click", "long_press_time",
      "GetUiPath"}},
    {"Click", {"onClickDown", "onClickUp", "ClickEvent"}},
    {"Drag", {"onDragBegin", "onDrag", "onDragEnd", "DragEvent"}},
    {"InputFieldEx", {"BeginEdit", "PressEvent", "AddDoneEvent", "CopyClipboardToText"}},
    {"InputFieldEx.PressEvent", {}},
    {"Qel.UI.UiType", {"IMAGE", "SLIDER"}},
    {"Qel.UI.ValueChangeEvent", {}},
    {"Qel.UI.ActionFinishEvent", {}},
    {"Qel.UI.LoadingBar",
     {"time", "autoOneToZero", "updateRt", "isHorizontal", "easeType", "valueChangeEvent", "finishEvent",
      "SetValue", "getValue"}},
    {"Qel.UI.FontNum",
     {"num", "interval", "alignment", "sprites", "letter_sprites", "add_sprite", "sub_sprite", "point_sprite",
      "slash_sprite", "parenthesis_l", "parenthesis_r", "parenthesis_b", "parenthesis_m", "parenthesis_k",
      "SetString", "GetString", "AutoSize", "clear"}},
    {"FontNumEx",
     {"HorizontalAlignType", "indexKey", "width", "height", "interval", "offx", "sp", "meshFilter",
      "HAlignType", "Text", "SetString", "GenerateFilter", "s2i", "SetAlpha"}},
    {"FontNumEx.HorizontalAlignType", {"Left", "Center", "Right"}},
    {"EmojiText",
     {"emojinamedata_str", "EmojiWidth", "CalculateLengthOfText", "GetTextLength", "Str_Replace", "EmojiInfo"}},
    {"EmojiText.EmojiInfo", {"x", "y", "size"}},
    {"GetStrWidth", {"getStrWidth", "get_Str_Width", "get_str_length"}},
    {"Qel.UI.AniBehaviour", {"eventFunc", "SetTrigger", "SetInteger", "Play", "Stop", "ani_event"}},
    {"Qel.UI.SpriteAnimation",
     {"FPS", "SpriteFrames", "IsPlaying", "Foward", "AutoPlay", "Loop", "AutoRemove", "complete",
      "FrameCount", "Play", "PlayReverse", "Pause", "Resume", "Stop", "Rewind", "SetCurFrame"}},
    {"Qel.UI.AutoFixScreen", {"ResolutionWidth", "ResolutionHeight", "ResolutionOffset", "ResolutionScale"}},
    {"FixScreenAuto", {"ResolutionWidth", "ResolutionHeight", "ResolutionOffset", "ResolutionScale"}},
    {"InputController", {}},
    {"BackstageEX", {"on_pause", "on_end_pause", "updata"}},
    // scene: skeleton tools, relays, movement state machine
    {"SpineSlotCtrl", {"SlotRegionPair", "Refresh"}},
    {"SpineSlotCtrl.SlotRegionPair", {"slot", "region"}},
    {"Qel.UI.SpineGhostGenerate",
     {"ghost", "material", "isGenerate", "durationTime", "intervalTime", "color", "parent", "scale"}},
    {"Qel.UI.SpineGhost", {"durationTime", "texture", "color"}},
    {"ColliderCircle", {"on_trigger_enter", "on_trigger_exit"}},
    {"ColliderCommon",
     {"triggerType", "triggerParam", "on_trigger_enter", "on_trigger_exit", "on_collision_enter",
      "on_collision_exit", "on_collision_stay"}},
    {"PositionToV3Int", {"tileBases", "SetTile", "GetTile", "HasTile", "ClearTile", "GetTileBases_list"}},
    {"PolygonMesh", {"pos", "sortingLayerName", "sortingOrder", "color", "refresh_polygon", "GetPosList"}},
    {"ParticleController", {"_particleSystem", "SetParticColor"}},
    {"InitTimeLine", {"playableAssets", "GetPlayableAssetList"}},
    {"MoveState",
     {"Idle", "Move", "Offset", "Repel", "Hitfly", "Blow", "Hover", "Rush", "Back", "Patrol", "Follow",
      "Dodge"}},
    {"SpecialMoveState", {"Offset", "Repel", "Hitfly", "Blow"}},
    {"commandParam",
     {"l_pos", "d_pos", "command_type", "duration", "ct", "targetTransform", "DataInit", "DateInitObject"}},
    {"TransformCtrl",
     {"command", "_DirChangeCallback", "_StateStartCallback", "_StateChangeCallback", "_StateFinishCallback",
      "CommandHandle", "SetPos", "SetSpeed", "SetState", "GetState", "Pause", "Continue", "SetDir", "GetDir",
      "SetStartPosition", "GetStartPosition"}},
    {"VornEngineObjectExtention", {"IsNull"}},
    // scene: the rich-text link relay and the development test components
    {"TMP_TextEventHandler_ZV", {"LinkClickEvent"}},
    {"EffectProfTest", {}},
    {"UILineTest", {}},
    {"TestCs", {}},
    // ui: screen blur, shader and material tool, network image
    {"UIRT2Shader", {"Initialized", "Cleanup"}},
    {"ShaderCtrl",
     {"sprite", "SetColor", "CtrlShader", "SetObjColor", "SetMaterial", "SetTexture", "SetShaderProperty",
      "SetShaderProperty_UI", "CustomSpineMaterialOverride", "RemoveCustomSpineMaterialOverride",
      "CustomSpineMaterialOverride_UI"}},
    {"NetImage", {"LoadImage", "on_request_online_param"}},
};

// Every class of the system under its exact name, with its public members by exact name, in the
// surface that all six folders bind; components are made by the factory from their full names.
TEST(LuaSurfaceTest, EveryClassAndMemberByItsExactName) {
    // Each test does its own setup, so this one can run alone or in any order with the one above.
    VornEngine::Engine::Reset();
    VornEngine::Log::SetEcho(false);
    VornEngine::Lua::LuaState lua;
    VornTest::BindWholeSurface(lua);
    using VornEngine::Lua::BoundKind;
    using VornEngine::Lua::HasMember;
    using VornEngine::Lua::KindOf;
    // Push leaves the object on the stack and the next line pops it into a global. The name
    // "surface" matters as well: further down, C++ finds the same object by it.
    VornEngine::Lua::Push(lua, VornEngine::SceneObject::Create("surface"));
    // It has to be a global because every check below runs as a separate chunk, and a Lua local
    // would be gone when its chunk ends.
    lua_setglobal(lua, "g");
    // Evaluates one Lua expression and returns its result as text. A Lua error is returned as text
    // too, not reported here, so the caller's EXPECT_EQ fails and prints the message next to the
    // expected value. Both paths copy the text into a std::string before popping, as Lua's pointer
    // is only good while the value is on the stack.
    auto check = [&](const std::string& code) {
        // The prefix means that the code must be an expression: check("posted") runs "return
        // posted". Statements such as assignments have to be wrapped in a function that is called
        // at once, as the longer checks below do.
        if (luaL_dostring(lua, ("return " + code).c_str()) != LUA_OK) {
            std::string error = lua_tostring(lua, -1);
            lua_pop(lua, 1);
            return error;
        }
        // luaL_tolstring converts any value, so nil becomes "nil" and a boolean "true" or "false",
        // where lua_tostring would give a null pointer for both. It pushes the text as a new value
        // above the original.
        std::string r = luaL_tolstring(lua, -1, nullptr);
        // Two values go: the text and the original result below it. This balances only if the
        // expression gives exactly one value; a second one would stay behind and show up in the
        // stack check after the loop.
        lua_pop(lua, 2);
        return r;
    };
    // All components made in this loop stay attached to the one object g, so the checks after the
    // loop can fetch the Launcher that was added here.
    for (const ClassRow& c : kClasses) {
        // Adds the class name to each failure up to the end of this turn, which is why the checks
        // below do not stream it themselves.
        SCOPED_TRACE(c.name);
        EXPECT_NE(KindOf(lua, c.name), BoundKind::None);
        // Classes, nested types and enumerations must all appear to scripts as tables. If a
        // namespace on the way is missing, the expression raises an error, and its text is what
        // gets compared with "table".
        EXPECT_EQ(check("type(host." + std::string(c.name) + ")"), "table");
        for (const char* member : c.members) EXPECT_TRUE(HasMember(lua, c.name, member)) << member;
        // Nothing in the table marks a row as a component; having a sceneObject member is what
        // decides it. Other rows are finished here. A class that gains such a member moves into
        // the checks below and must then be known to the factory under its full name.
        if (!HasMember(lua, c.name, "sceneObject")) continue;
        // A component: added by its full name, found again by it, and of its own class.
        if (!VornEngine::Lua::ComponentFactory::Has(c.name)) {
            // The failure is recorded without ending the test, and the row is left, because adding
            // and finding a class that the factory cannot make would only pile more failures on
            // the same cause.
            ADD_FAILURE() << "a component the factory cannot make";
            continue;
        }
        // This holds Lua source, not an object, for example g:GetComponent('Launcher'). Each check
        // that includes it does a fresh lookup.
        std::string instance = "g:GetComponent('" + std::string(c.name) + "')";
        // For Launcher the chunk is: return rawequal(g:AddComponent('Launcher'),
        // g:GetComponent('Launcher')). The add is the first argument, so it has run by the time
        // the lookup does. rawequal ignores any __eq metamethod, so both calls must give the very
        // same Lua value; two separate wrappers around one component would not pass.
        EXPECT_EQ(check("rawequal(g:AddComponent('" + std::string(c.name) + "'), " + instance + ")"), "true");
        // Takes the part of the tostring text before the first colon. Dots are kept, so
        // Qel.UI.FontNum comes out whole. This catches a lookup that hands back an instance of
        // some other class. The outer parentheses cut the result of match to one value, as check
        // needs.
        EXPECT_EQ(check("(tostring(" + instance + "):match('^[^:]+'))"), c.name);
    }
    // Each pushed value has been taken by lua_setglobal or popped by check, so anything left here
    // is a leak from the code above.
    EXPECT_EQ(lua_gettop(lua), 0);

    // The launcher back-references are written as fields are, and read back.
    EXPECT_EQ(
        check(
            "(function() local l = g:GetComponent('Launcher') "
            "host.LauncherTool.launcher = l host.Launcher_param.launcher = l host.ZipHandle.launcher = l "
            "host.LauncherDownLoad.launcher = l host.LauncherLocalRes.launcher = l "
            "host.LauncherPatch.launcher = l "
            "return rawequal(host.LauncherTool.launcher, l) and "
            "rawequal(host.Launcher_param.launcher, l) and rawequal(host.ZipHandle.launcher, l) and "
            "rawequal(host.LauncherDownLoad.launcher, l) and rawequal(host.LauncherLocalRes.launcher, l) and "
            "rawequal(host.LauncherPatch.launcher, l) end)()"),
        "true");
    // Gets the component from the C++ side through the object's name and its C++ type, without
    // going through Lua. The comparisons below therefore test the fields that Lua wrote against a
    // pointer obtained by a separate route. The cast relies on "surface" being the SceneObject
    // created at the top of this test.
    Launcher* launcher = static_cast<VornEngine::SceneObject*>(VornEngine::SceneObject::Find("surface"))
                             ->GetComponent<Launcher>();
    EXPECT_EQ(LauncherTool::launcher, launcher);
    EXPECT_EQ(Launcher_param::launcher, launcher);
    EXPECT_EQ(ZipHandle::launcher, launcher);
    // These last three classes keep the launcher in a wrapper, so get() is needed to compare the
    // bare pointer; the three above compare directly.
    EXPECT_EQ(LauncherDownLoad::launcher.get(), launcher);
    EXPECT_EQ(LauncherLocalRes::launcher.get(), launcher);
    EXPECT_EQ(LauncherPatch::launcher.get(), launcher);
    // Assigning nil from Lua must clear the field and not raise an error. It also does the cleanup
    // for LauncherTool, which is why that class is absent from the resets below; if this check
    // goes, a reset for it has to be added there.
    EXPECT_EQ(check("(function() host.LauncherTool.launcher = nil return host.LauncherTool.launcher end)()"),
              "nil");
    // These fields are static and outlive the test, while the launcher they point to belongs to
    // this test's scene object. They are cleared so that later tests do not find a launcher from
    // here.
    Launcher_param::launcher = nullptr;
    ZipHandle::launcher = nullptr;
    LauncherDownLoad::launcher = nullptr;
    LauncherLocalRes::launcher = nullptr;
    LauncherPatch::launcher = nullptr;

    // The launcher's main-thread context runs a posted function in a later drain of the queue.
    EXPECT_EQ(check("(function() g:GetComponent('Launcher').mainThread:Post(function() posted = true end) "
                    "return posted end)()"),
              "nil");
    // The check above returned "nil" straight after the post, which shows that Post only queues
    // the function. It runs inside this call, so the Lua state must still be alive at this point.
    VornEngine::MainThread::Drain();
    // The posted function assigns posted without local, so it is a Lua global, and this separate
    // chunk can read what the callback wrote.
    EXPECT_EQ(check("posted"), "true");

    // The answer set from Lua reaches the host and reads back live; a text that is no JSON calls
    // the failure callback.
    VornEngine::Lua::Push(
        lua, std::string(R"({"data":{"apk_ver":"1","oss_path":"http://x","ver":"v2_1",)"
                         R"("game_ver":"g","config_ver":"c","qel_ver":"q","big_package_ver":"b",)"
                         R"("is_discard":0}})"));
    // Passing the JSON through a global keeps its quotes and braces out of the Lua source of the
    // next check, where they would need escaping.
    lua_setglobal(lua, "answer");
    // The result packs two moments into one string. After the good answer, ver is "v2_1" joined
    // with "false", giving "v2_1false"; after the bad text failed is true, so the whole is
    // "v2_1false true". This pins down that the callback stays silent for the first call and has
    // run by the time the second call returns.
    EXPECT_EQ(check("(function() local failed = false "
                    "host.Launcher_param.SetOnlineParam(answer, function() failed = true end) "
                    "local ver = host.Launcher_param.onlineParamDic.ver .. tostring(failed) "
                    "host.Launcher_param.SetOnlineParam('not json', function() failed = true end) "
                    "return ver .. ' ' .. tostring(failed) end)()"),
              "v2_1false true");
    // This is read after the text that is no JSON was passed in, so it shows two things: the
    // answer reached the C++ static, and the failed call left the earlier answer in place.
    EXPECT_EQ(Launcher_param::onlineParamDic.at("ver").asString(), "v2_1");
    // The parsed answer and its text are separate statics, so both are put back. Clearing only one
    // would leave later tests with a text and a parsed value that do not belong together.
    Launcher_param::onlineParamDic = VornEngine::JsonValue();
    Launcher_param::online_param = "{}";
}

}  // namespace
