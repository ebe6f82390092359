#pragma once
// The process's single Lua machine and the Lua framework table bound to IFwk. Every call from
// the host into the framework goes through IFwk; the Lua-bound behaviours send their lifecycle
// events through QelEvent and ResEvent.
#include <lua.hpp>

#include <memory>
#include <optional>
#include <string>

#include "engine/lua/LuaRef.h"
#include "engine/lua/LuaState.h"
#include "host/LuaLoader.h"

namespace ZVFwk::Core {

class ZVLuaEnv {
public:
    // The framework table that "fwk.zvfwk" stores in the global "_z__fwk", in slot order.
    class IFwk {
    public:
        explicit IFwk(VornEngine::Lua::LuaTable table) : table_(std::move(table)) {}
        VornEngine::Lua::LuaTable _z__env(const std::string& name) const;
        void _z__init(const std::string& name, const VornEngine::Lua::LuaTable& cfg) const;
        void _z__event(const std::string& mod, const std::string& en,
                       const VornEngine::Lua::LuaTable& param) const;
        void _z__res_event(const std::string& mod, const std::string& en, const std::string& id) const;
        void _z__late_update(float dt) const;
        void _z__start() const;
        const VornEngine::Lua::LuaTable& table() const { return table_; }

    private:
        VornEngine::Lua::LuaTable table_;
    };

    static lua_State* sEnv() { return sState ? sState->get() : nullptr; }
    // Public fields: the scripts may write them.
    static std::string& DEV_LUA_PATH();
    static std::string& RUN_LUA_PATH();
    static LuaLoader::LoadMode sMode;

    static void Init();
    static void Start();
    static void QelEvent(const std::string& mod, const std::string& en,
                         const VornEngine::Lua::LuaTable& param);
    static void ResEvent(const std::string& mod, const std::string& en, const std::string& id);
    static void LateUpdate(float dt);
    // Drops the machine without closing it; the next Init builds a fresh one.
    static void SetSEnv();

    static bool fwkBound() { return sFwk.has_value(); }
    // Returns the class to its first state, as in a new process (tests).
    static void Reset();

private:
    static std::shared_ptr<VornEngine::Lua::LuaState> sState;
    static std::optional<IFwk> sFwk;
};

}  // namespace ZVFwk::Core
