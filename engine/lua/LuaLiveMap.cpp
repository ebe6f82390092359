#include "engine/lua/LuaLiveMap.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/lua/LuaFunctionBinding.h"
#include "engine/lua/LuaJson.h"

namespace VornEngine::Lua {
namespace {

// Weak-keyed: live table -> the userdata holding its map.
constexpr const char* kLiveMaps = "vorn.livemaps";
constexpr const char* kLiveMeta = "vorn.livemeta";
constexpr const char* kMapBoxMeta = "vorn.livemapbox";

struct MapBox {
    std::shared_ptr<LiveMap> map;
};

LiveMap* Checked(lua_State* L) {
    LiveMap* map = ToLiveMap(L, 1);
    if (!map) throw std::runtime_error("not a live host table");
    return map;
}

void PushMeta(lua_State* L) {
    if (lua_getfield(L, LUA_REGISTRYINDEX, kLiveMeta) == LUA_TTABLE) return;
    lua_pop(L, 1);
    lua_newtable(L);
    // The metamethods go through the dispatch, so a C++ exception never meets a Lua error.
    PushOverloadClosure(L, "__index", MakeOverload([](RawState s) {
                            Checked(s.L)->Get(s.L, 2);
                            return 1;
                        }));
    lua_setfield(L, -2, "__index");
    PushOverloadClosure(L, "__newindex", MakeOverload([](RawState s) {
                            Checked(s.L)->Set(s.L, 2, 3);
                            return 0;
                        }));
    lua_setfield(L, -2, "__newindex");
    PushOverloadClosure(L, "__len", MakeOverload([](RawState s) {
                            lua_pushinteger(s.L, Checked(s.L)->Length());
                            return 1;
                        }));
    lua_setfield(L, -2, "__len");
    PushOverloadClosure(L, "next", MakeOverload([](RawState s) {
                            lua_settop(s.L, 2);
                            if (Checked(s.L)->Next(s.L, 2)) return 2;
                            lua_pushnil(s.L);
                            return 1;
                        }));
    lua_pushcclosure(
        L,
        [](lua_State* S) {
            lua_pushvalue(S, lua_upvalueindex(1));
            lua_pushvalue(S, 1);
            lua_pushnil(S);
            return 3;
        },
        1);
    lua_setfield(L, -2, "__pairs");
    lua_pushliteral(L, "live host table");
    lua_setfield(L, -2, "__name");
    lua_pushboolean(L, 0);  // getmetatable gives false; setmetatable is refused
    lua_setfield(L, -2, "__metatable");
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, kLiveMeta);
}

// ---- JSON ------------------------------------------------------------------------------------

using Step = std::variant<std::string, size_t>;  // an object's key or an array's index from 0

class LiveJson : public LiveMap {
public:
    LiveJson(JsonValue* root, std::vector<Step> path) : root_(root), path_(std::move(path)) {}

    void Get(lua_State* L, int keyIdx) override {
        JsonValue* node = Resolve();
        JsonValue* member = node ? Member(*node, L, keyIdx) : nullptr;
        if (!member) {
            lua_pushnil(L);
            return;
        }
        PushMember(L, *member, StepOf(*node, L, keyIdx));
    }

    void Set(lua_State* L, int keyIdx, int valueIdx) override {
        JsonValue* node = Resolve();
        if (node && node->isNull() && path_.empty()) *node = JsonValue::MakeObject();
        if (!node || !(node->isObject() || node->isArray()))
            throw std::runtime_error("this table is no longer in the host's map");
        JsonValue value = ToJsonValue(L, valueIdx);
        if (node->isObject()) {
            if (lua_type(L, keyIdx) != LUA_TSTRING && lua_type(L, keyIdx) != LUA_TNUMBER)
                throw std::runtime_error("the keys of a JSON object are strings");
            size_t n = 0;
            const char* key = lua_tolstring(L, keyIdx, &n);
            node->Set(std::string(key, n), std::move(value));
            return;
        }
        int isInt = 0;
        lua_Integer i = lua_tointegerx(L, keyIdx, &isInt);
        size_t size = node->items().size();
        if (!isInt || i < 1 || static_cast<size_t>(i) > size + 1)
            throw std::runtime_error("a JSON array takes the indexes 1 to its length + 1");
        if (static_cast<size_t>(i) == size + 1)
            node->Append(std::move(value));
        else
            const_cast<JsonValue&>(node->items()[static_cast<size_t>(i) - 1]) = std::move(value);
    }

    bool Next(lua_State* L, int keyIdx) override {
        JsonValue* node = Resolve();
        if (!node) return false;
        if (node->isArray()) {
            size_t i = 0;
            if (!lua_isnil(L, keyIdx)) {
                int isInt = 0;
                lua_Integer k = lua_tointegerx(L, keyIdx, &isInt);
                if (!isInt || k < 1) return false;
                i = static_cast<size_t>(k);
            }
            for (; i < node->items().size(); ++i) {
                if (node->items()[i].isNull()) continue;
                lua_pushinteger(L, static_cast<lua_Integer>(i + 1));
                PushMember(L, const_cast<JsonValue&>(node->items()[i]), i);
                return true;
            }
            return false;
        }
        if (!node->isObject()) return false;
        const auto& members = node->members();
        size_t i = 0;
        if (!lua_isnil(L, keyIdx)) {
            size_t n = 0;
            const char* key = lua_type(L, keyIdx) == LUA_TSTRING ? lua_tolstring(L, keyIdx, &n) : nullptr;
            if (!key) return false;
            std::string_view k(key, n);
            while (i < members.size() && members[i].first != k) ++i;
            ++i;
        }
        for (; i < members.size(); ++i) {
            if (members[i].second.isNull()) continue;
            lua_pushlstring(L, members[i].first.data(), members[i].first.size());
            PushMember(L, const_cast<JsonValue&>(members[i].second), members[i].first);
            return true;
        }
        return false;
    }

    lua_Integer Length() override {
        JsonValue* node = Resolve();
        return node && node->isArray() ? static_cast<lua_Integer>(node->items().size()) : 0;
    }

    const JsonValue* Json() override { return Resolve(); }
    const void* source() const override { return Resolve(); }

private:
    // The node at the path, or nullptr once the host's map no longer has it. The tree is only
    // read through its const accessors; the root is not const, so neither are its members.
    JsonValue* Resolve() const {
        JsonValue* node = root_;
        for (const Step& step : path_) {
            if (auto* key = std::get_if<std::string>(&step)) {
                const JsonValue* next = node->isObject() ? node->Find(*key) : nullptr;
                if (!next) return nullptr;
                node = const_cast<JsonValue*>(next);
            } else {
                size_t i = std::get<size_t>(step);
                if (!node->isArray() || i >= node->items().size()) return nullptr;
                node = const_cast<JsonValue*>(&node->items()[i]);
            }
        }
        return node;
    }

    static JsonValue* Member(JsonValue& node, lua_State* L, int keyIdx) {
        if (node.isObject()) {
            if (lua_type(L, keyIdx) != LUA_TSTRING) return nullptr;
            size_t n = 0;
            const char* key = lua_tolstring(L, keyIdx, &n);
            return const_cast<JsonValue*>(node.Find(std::string_view(key, n)));
        }
        if (node.isArray()) {
            int isInt = 0;
            lua_Integer i = lua_tointegerx(L, keyIdx, &isInt);
            if (!isInt || i < 1 || static_cast<size_t>(i) > node.items().size()) return nullptr;
            return const_cast<JsonValue*>(&node.items()[static_cast<size_t>(i) - 1]);
        }
        return nullptr;
    }

    static Step StepOf(const JsonValue& node, lua_State* L, int keyIdx) {
        if (node.isArray()) return static_cast<size_t>(lua_tointeger(L, keyIdx) - 1);
        size_t n = 0;
        const char* key = lua_tolstring(L, keyIdx, &n);
        return std::string(key, n);
    }

    void PushMember(lua_State* L, JsonValue& member, Step step) const {
        if (!member.isObject() && !member.isArray()) {
            PushJsonValue(L, member);
            return;
        }
        std::vector<Step> path = path_;
        path.push_back(std::move(step));
        PushLiveMap(L, std::make_shared<LiveJson>(root_, std::move(path)));
    }

    JsonValue* root_;
    std::vector<Step> path_;
};

}  // namespace

void PushLiveMap(lua_State* L, std::shared_ptr<LiveMap> map) {
    if (!lua_checkstack(L, 6)) throw std::runtime_error("Lua stack overflow");
    lua_newtable(L);
    PushMeta(L);
    lua_setmetatable(L, -2);
    if (lua_getfield(L, LUA_REGISTRYINDEX, kLiveMaps) != LUA_TTABLE) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_newtable(L);
        lua_pushliteral(L, "k");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, kLiveMaps);
    }
    lua_pushvalue(L, -2);
    auto* box = static_cast<MapBox*>(lua_newuserdatauv(L, sizeof(MapBox), 0));
    new (box) MapBox{std::move(map)};
    if (luaL_newmetatable(L, kMapBoxMeta)) {
        lua_pushcfunction(L, [](lua_State* S) {
            static_cast<MapBox*>(lua_touserdata(S, 1))->~MapBox();
            return 0;
        });
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

LiveMap* ToLiveMap(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TTABLE) return nullptr;
    idx = lua_absindex(L, idx);
    if (lua_getfield(L, LUA_REGISTRYINDEX, kLiveMaps) != LUA_TTABLE) {
        lua_pop(L, 1);
        return nullptr;
    }
    lua_pushvalue(L, idx);
    lua_rawget(L, -2);
    auto* box = static_cast<MapBox*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    return box ? box->map.get() : nullptr;
}

void PushLiveJson(lua_State* L, JsonValue* root) {
    if (!root->isObject() && !root->isArray()) {
        PushJsonValue(L, *root);
        return;
    }
    PushLiveMap(L, std::make_shared<LiveJson>(root, std::vector<Step>{}));
}

}  // namespace VornEngine::Lua
