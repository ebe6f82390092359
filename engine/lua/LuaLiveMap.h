#pragma once
// A C++ map seen from Lua as a live table: an empty table whose metamethods read and write the
// map itself (__index, __newindex, __pairs, __len), so that a write to one member reaches the
// host and a change on the host is seen by the next read. The map must outlive the state or be
// static. Main thread only.
#include <lua.hpp>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Json.h"
#include "engine/Object.h"
#include "engine/lua/LuaStack.h"

namespace VornEngine::Lua {

class LiveMap {
public:
    virtual ~LiveMap() = default;
    // Pushes map[key at keyIdx], or nil.
    virtual void Get(lua_State* L, int keyIdx) = 0;
    // map[key at keyIdx] = value at valueIdx; nil removes the member. Throws on a bad key or value.
    virtual void Set(lua_State* L, int keyIdx, int valueIdx) = 0;
    // Pushes the key and the value after the key at keyIdx (nil: the first member) and returns
    // true, or returns false at the end with nothing pushed.
    virtual bool Next(lua_State* L, int keyIdx) = 0;
    // What `#` gives: an array's length, 0 for a string-keyed map.
    virtual lua_Integer Length() { return 0; }
    // A JSON map's current value (copied when the table is converted to JSON), else nullptr.
    virtual const JsonValue* Json() { return nullptr; }
    // The C++ map behind the table, to tell two live tables of one map apart from others.
    virtual const void* source() const = 0;
};

// Pushes a new live table over `map`.
void PushLiveMap(lua_State* L, std::shared_ptr<LiveMap> map);
// The map behind the live table at idx, or nullptr for any other value. Runs no metamethod.
LiveMap* ToLiveMap(lua_State* L, int idx);

// A live table over a JSON value (objects by key, arrays by index from 1), pushed only when
// `root` is an object or an array; any other root is pushed as its plain Lua value (null: nil).
// Members that are objects or arrays read as live tables too. A write of nil stores null, which
// reads as nil and is skipped by pairs.
void PushLiveJson(lua_State* L, JsonValue* root);

// A live table over a string-keyed map of handles: a member reads as its object, or nil once the
// object is destroyed (pairs skips it); a write of nil removes the member.
template <class T>
class LiveHandleMap : public LiveMap {
public:
    using Map = std::map<std::string, Handle<T>>;
    explicit LiveHandleMap(Map* map) : map_(map) {}

    void Get(lua_State* L, int keyIdx) override {
        T* object = nullptr;
        if (lua_type(L, keyIdx) == LUA_TSTRING)
            if (auto it = map_->find(Stack<std::string>::Get(L, keyIdx)); it != map_->end())
                object = it->second.get();
        PushObject(L, object);
    }
    void Set(lua_State* L, int keyIdx, int valueIdx) override {
        if (lua_type(L, keyIdx) != LUA_TSTRING)
            throw std::runtime_error("the keys of this table are strings");
        std::string key = Stack<std::string>::Get(L, keyIdx);
        T* object = lua_isnil(L, valueIdx) ? nullptr : GetFrom(L, valueIdx, key);
        if (object)
            (*map_)[std::move(key)] = object;
        else
            map_->erase(key);
    }
    bool Next(lua_State* L, int keyIdx) override {
        auto it = map_->begin();
        if (!lua_isnil(L, keyIdx)) {
            if (lua_type(L, keyIdx) != LUA_TSTRING) return false;
            it = map_->upper_bound(Stack<std::string>::Get(L, keyIdx));
        }
        for (; it != map_->end(); ++it) {
            if (T* object = it->second.get()) {
                lua_pushlstring(L, it->first.data(), it->first.size());
                PushObject(L, object);
                return true;
            }
        }
        return false;
    }
    const void* source() const override { return map_; }

private:
    static T* GetFrom(lua_State* L, int idx, const std::string& key) {
        try {
            return Stack<T*>::Get(L, idx);
        } catch (const ArgError& e) {
            throw ArgError("value for '" + key + "'", e.detail());
        }
    }
    Map* map_;
};

}  // namespace VornEngine::Lua
