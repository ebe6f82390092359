/*
 * Exposes Refresh and the slot and region pair to Lua. The atlas asset and inheritProperties are
 * not bound, so scripts choose regions but not where they come from.
 */
#include "scene/SpineSlotCtrl.h"
#include "engine/lua/LuaBinding.h"
#include "scene/SceneBindings.h"

using namespace VornEngine::Lua;

void BindSpineSlotCtrl(lua_State* L) {
    using T = SpineSlotCtrl;
    Class<T>(L, "SpineSlotCtrl")
        .base<VornEngine::Component>()
        // A table of slot name -> region name, taken in key order.
        .method("Refresh", [](T* t, std::map<std::string, std::string> dic) { Self(t)->Refresh(dic); });
    using P = T::SlotRegionPair;
    Class<P>(L, "SpineSlotCtrl.SlotRegionPair")
        .constructor<std::string, std::string>()
        .field("slot", &P::slot)
        .field("region", &P::region);
}
