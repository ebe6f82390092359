#include "launcher/Launcher_param.lua.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/lua/LuaBinding.h"
#include "launcher/Launcher.h"
#include "launcher/Launcher_param.h"

using namespace VornEngine::Lua;
using VornEngine::JsonValue;

void PushJsonValue(lua_State* L, const JsonValue& v) {
    luaL_checkstack(L, 4, "JSON value too deep");
    switch (v.type()) {
        case JsonValue::Type::Null:
            lua_pushnil(L);
            break;
        case JsonValue::Type::Bool:
            lua_pushboolean(L, v.asBool());
            break;
        case JsonValue::Type::Integer:
            lua_pushinteger(L, v.asInteger());
            break;
        case JsonValue::Type::Number:
            lua_pushnumber(L, v.asNumber());
            break;
        case JsonValue::Type::String:
            lua_pushlstring(L, v.asString().data(), v.asString().size());
            break;
        case JsonValue::Type::Array: {
            lua_createtable(L, static_cast<int>(v.items().size()), 0);
            lua_Integer i = 1;
            for (auto& item : v.items()) {
                PushJsonValue(L, item);
                lua_rawseti(L, -2, i++);
            }
            break;
        }
        case JsonValue::Type::Object:
            lua_createtable(L, 0, static_cast<int>(v.members().size()));
            for (auto& [key, value] : v.members()) {
                lua_pushlstring(L, key.data(), key.size());
                PushJsonValue(L, value);
                lua_rawset(L, -3);
            }
            break;
    }
}

namespace {

// A table nested deeper than a JSON document may be (one that holds itself, say) is an error.
JsonValue ToJsonValueAt(lua_State* L, int idx, int depth) {
    idx = lua_absindex(L, idx);
    switch (lua_type(L, idx)) {
        case LUA_TBOOLEAN:
            return JsonValue(static_cast<bool>(lua_toboolean(L, idx)));
        case LUA_TNUMBER:
            if (lua_isinteger(L, idx)) return JsonValue(static_cast<int64_t>(lua_tointeger(L, idx)));
            return JsonValue(static_cast<double>(lua_tonumber(L, idx)));
        case LUA_TSTRING: {
            size_t n = 0;
            const char* s = lua_tolstring(L, idx, &n);
            return JsonValue(std::string(s, n));
        }
        case LUA_TTABLE: {
            if (depth >= VornEngine::Json::kMaxDepth || !lua_checkstack(L, 4))
                throw std::runtime_error("table too deep for JSON");
            lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, idx));
            lua_Integer count = 0;
            lua_pushnil(L);
            while (lua_next(L, idx)) {
                ++count;
                lua_pop(L, 1);
            }
            if (n > 0 && count == n) {
                JsonValue array = JsonValue::MakeArray();
                for (lua_Integer i = 1; i <= n; ++i) {
                    lua_rawgeti(L, idx, i);
                    array.Append(ToJsonValueAt(L, -1, depth + 1));
                    lua_pop(L, 1);
                }
                return array;
            }
            JsonValue object = JsonValue::MakeObject();
            lua_pushnil(L);
            while (lua_next(L, idx)) {
                lua_pushvalue(L, -2);  // a copy, so that tostring does not disturb lua_next
                size_t len = 0;
                const char* key = lua_tolstring(L, -1, &len);
                if (key) object.Set(std::string(key, len), ToJsonValueAt(L, -2, depth + 1));
                lua_pop(L, 2);
            }
            return object;
        }
        default:
            return JsonValue();
    }
}

}  // namespace

JsonValue ToJsonValue(lua_State* L, int idx) {
    return ToJsonValueAt(L, idx, 0);
}

namespace {

// A static JSON field as a Lua property: a table to read, a table (or nil) to write.
template <JsonValue* Field>
void JsonProperty(Class<Launcher_param>& c, const char* name) {
    c.staticProperty(
        name,
        [](RawState s) {
            PushJsonValue(s.L, *Field);
            return 1;
        },
        [](RawState s) {
            *Field = ToJsonValue(s.L, 1);
            return 0;
        });
}

}  // namespace

void BindLauncher_param(lua_State* L) {
    Class<Launcher_param> c(L, "Launcher_param");
    c.staticProperty("launcher", [] { return Launcher_param::launcher; })
        .staticField("res_packagelist", &Launcher_param::res_packagelist)
        .staticField("res_list", &Launcher_param::res_list)
        .staticField("online_param", &Launcher_param::online_param)
        .staticField("server_list", &Launcher_param::server_list)
        .staticProperty(
            "ignore_down_verify", [] { return static_cast<bool>(Launcher_param::ignore_down_verify); },
            [](bool on) { Launcher_param::ignore_down_verify = on; })
        .staticField("oss_path", &Launcher_param::oss_path)
        .staticField("next_fwk", &Launcher_param::next_fwk)
        .staticField("next_config", &Launcher_param::next_config)
        .staticField("next_game", &Launcher_param::next_game)
        .staticField("pararm_config", &Launcher_param::pararm_config)
        .staticField("ver", &Launcher_param::ver)
        .staticField("request_online_param_cb", &Launcher_param::request_online_param_cb)
        .staticField("is_fix_app", &Launcher_param::is_fix_app);
    JsonProperty<&Launcher_param::onlineParamDic>(c, "onlineParamDic");
    JsonProperty<&Launcher_param::onlineParamDic_versions>(c, "onlineParamDic_versions");
    JsonProperty<&Launcher_param::onlineParamDic_urls>(c, "onlineParamDic_urls");
}
