/*
 * Keeps the Lua machine and the framework table in statics. Init creates the machine and applies
 * the bindings; Start, which throws without a machine, loads the framework module, binds its
 * global table to sFwk and calls its init and start methods. Events and frame updates go through
 * sFwk and do nothing while it is unbound.
 */
#include "host/ZVLuaEnv.h"

#include <vector>

#include "engine/Application.h"
#include "engine/Path.h"
#include "engine/lua/LuaModules.h"
#include "engine/lua/LuaStack.h"

namespace ZVFwk::Core {

using VornEngine::Lua::LuaTable;

LuaLoader::LoadMode ZVLuaEnv::sMode = LuaLoader::LM_RUN;
std::shared_ptr<VornEngine::Lua::LuaState> ZVLuaEnv::sState;
std::optional<ZVLuaEnv::IFwk> ZVLuaEnv::sFwk;

namespace {

struct Paths {
    // Empty until first asked for, so the engine's folders are read on demand and Reset can have
    // them computed again.
    std::optional<std::string> dev, run;
};
Paths& paths() {
    static Paths p;
    return p;
}

// Machines dropped by SetSEnv stay open: references into them may still be held.
std::vector<std::shared_ptr<VornEngine::Lua::LuaState>>& retired() {
    static std::vector<std::shared_ptr<VornEngine::Lua::LuaState>> list;
    return list;
}

}  // namespace

LuaTable ZVLuaEnv::IFwk::_z__env(const std::string& name) const {
    return table_.InvokeMethod<LuaTable>("_z__env", name);
}
void ZVLuaEnv::IFwk::_z__init(const std::string& name, const LuaTable& cfg) const {
    table_.CallMethod("_z__init", name, cfg);
}
void ZVLuaEnv::IFwk::_z__event(const std::string& mod, const std::string& en, const LuaTable& param) const {
    table_.CallMethod("_z__event", mod, en, param);
}
void ZVLuaEnv::IFwk::_z__res_event(const std::string& mod, const std::string& en,
                                   const std::string& id) const {
    table_.CallMethod("_z__res_event", mod, en, id);
}
void ZVLuaEnv::IFwk::_z__late_update(float dt) const {
    table_.CallMethod("_z__late_update", dt);
}
void ZVLuaEnv::IFwk::_z__start() const {
    table_.CallMethod("_z__start");
}

std::string& ZVLuaEnv::DEV_LUA_PATH() {
    auto& p = paths();
    // Computed only while unset: a path that a script has written through the returned reference
    // is kept.
    if (!p.dev)
        p.dev =
            VornEngine::Path::GetFullPath(VornEngine::Application::projectDataPath() + "/../../src/client/");
    return *p.dev;
}

std::string& ZVLuaEnv::RUN_LUA_PATH() {
    auto& p = paths();
    if (!p.run) p.run = VornEngine::Path::GetFullPath(VornEngine::Application::writableDataPath() + "/lua/");
    return *p.run;
}

void ZVLuaEnv::Init() {
    // A second call leaves the running machine alone; after SetSEnv the pointer is empty and a new
    // one is built.
    if (sState) return;
    sState = std::make_shared<VornEngine::Lua::LuaState>();
    // sState is already set here, so sEnv answers while the bindings and the loader are being set
    // up.
    VornEngine::Lua::LuaBinders::ApplyAll(sState->get());
    LuaLoader::Init(sMode);
}

void ZVLuaEnv::Start() {
    lua_State* L = sEnv();
    if (!L) throw std::runtime_error("the Lua machine does not exist");
    sState->DoString("require 'fwk.zvfwk'", "chunk");
    // Protected: a strict global table raises on a missing global.
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    VornEngine::Lua::ProtectedGetField(L, "_z__fwk");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        throw std::runtime_error("the Lua global _z__fwk is not a table");
    }
    LuaTable fwk(L, -1);
    lua_pop(L, 1);
    // Bound before the two calls below, so events raised while the framework starts already reach
    // it.
    sFwk.emplace(fwk);
    LuaTable cfg = LuaTable::New(L);
    // The root follows the mode: the writable lua folder for LM_RUN, the source tree otherwise.
    cfg.Set("root", sMode == LuaLoader::LM_RUN ? RUN_LUA_PATH() : DEV_LUA_PATH());
    cfg.Set("mode", static_cast<int>(sMode));
    sFwk->_z__init("vorn", cfg);
    sFwk->_z__start();
}

void ZVLuaEnv::QelEvent(const std::string& mod, const std::string& en, const LuaTable& param) {
    if (sFwk) sFwk->_z__event(mod, en, param);
}

void ZVLuaEnv::ResEvent(const std::string& mod, const std::string& en, const std::string& id) {
    if (sFwk) sFwk->_z__res_event(mod, en, id);
}

void ZVLuaEnv::LateUpdate(float dt) {
    if (sFwk) sFwk->_z__late_update(dt);
}

void ZVLuaEnv::SetSEnv() {
    // sFwk is left alone, so until the next Start binds again, events still go to the framework
    // table of the retired machine, which must therefore stay open.
    if (sState) retired().push_back(std::move(sState));
    sState.reset();
}

void ZVLuaEnv::Reset() {
    // The reference to the framework table is released before the machines it may point into.
    sFwk.reset();
    sState.reset();
    retired().clear();
    paths() = {};
    sMode = LuaLoader::LM_RUN;
}

}  // namespace ZVFwk::Core
