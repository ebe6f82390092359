#include "engine/lua/LuaJson.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/lua/LuaLiveMap.h"

namespace VornEngine::Lua {
namespace {

void Room(lua_State* L, int slots) {
    if (!lua_checkstack(L, slots)) throw std::runtime_error("JSON value too deep for the Lua stack");
}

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
            if (LiveMap* live = ToLiveMap(L, idx)) {
                const JsonValue* current = live->Json();
                return current ? *current : JsonValue();
            }
            if (depth >= Json::kMaxDepth || !lua_checkstack(L, 4))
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
                    try {
                        array.Append(ToJsonValueAt(L, -1, depth + 1));
                    } catch (...) {
                        lua_pop(L, 1);
                        throw;
                    }
                    lua_pop(L, 1);
                }
                return array;
            }
            JsonValue object = JsonValue::MakeObject();
            lua_pushnil(L);
            while (lua_next(L, idx)) {
                int type = lua_type(L, -2);
                if (type == LUA_TSTRING || type == LUA_TNUMBER) {
                    lua_pushvalue(L, -2);  // a copy, so that tostring does not disturb lua_next
                    size_t len = 0;
                    const char* key = lua_tolstring(L, -1, &len);
                    try {
                        object.Set(std::string(key, len), ToJsonValueAt(L, -2, depth + 1));
                    } catch (...) {
                        lua_pop(L, 3);
                        throw;
                    }
                    lua_pop(L, 1);
                }
                lua_pop(L, 1);
            }
            return object;
        }
        default:
            return JsonValue();
    }
}

}  // namespace

void PushJsonValue(lua_State* L, const JsonValue& v) {
    Room(L, 4);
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
            lua_createtable(L, static_cast<int>(std::min<size_t>(v.items().size(), 1 << 24)), 0);
            lua_Integer i = 1;
            for (auto& item : v.items()) {
                try {
                    PushJsonValue(L, item);
                } catch (...) {
                    lua_pop(L, 1);
                    throw;
                }
                lua_rawseti(L, -2, i++);
            }
            break;
        }
        case JsonValue::Type::Object:
            lua_createtable(L, 0, static_cast<int>(std::min<size_t>(v.members().size(), 1 << 24)));
            for (auto& [key, value] : v.members()) {
                lua_pushlstring(L, key.data(), key.size());
                try {
                    PushJsonValue(L, value);
                } catch (...) {
                    lua_pop(L, 2);
                    throw;
                }
                lua_rawset(L, -3);
            }
            break;
    }
}

JsonValue ToJsonValue(lua_State* L, int idx) {
    return ToJsonValueAt(L, idx, 0);
}

}  // namespace VornEngine::Lua
