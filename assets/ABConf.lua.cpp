#include "assets/ABConf.h"
#include "assets/AssetsBindings.h"
#include "engine/lua/LuaBinding.h"

using namespace VornEngine::Lua;

// The tables reach Lua as tables of their keys, each mapped to true.
void BindABConf(lua_State* L) {
    Class<ABConf>(L, "ABConf")
        .constructor<>()
        .function("GetDic", [] { return ABConf::GetDic(); })
        .function("phandle", [](std::string path, bool f_enable) { ABConf::phandle(path, f_enable); })
        .function("GetExDic", [] { return ABConf::GetExDic(); })
        .function("ContainsKey", [](std::string key) { return ABConf::ContainsKey(key); });
}
