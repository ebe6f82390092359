/*
 * Describes two types to Lua: the BindUI record, and the UILink component whose three lists hold
 * such records. Fields are bound directly except coms, which is built as a new table at each read,
 * so a script that edits that table does not change the record.
 */
#include "host/HostBindings.h"

#include "engine/lua/LuaBinding.h"
#include "host/UILink.h"

namespace ZVFwk::Core {

using namespace VornEngine::Lua;
using VornEngine::Object;
using VornEngine::SceneObject;

void BindUILink(lua_State* L) {
    Class<BindUI>(L, "ZVFwk.Core.BindUI")
        .field("name", &BindUI::name)
        .field("compentName", &BindUI::compentName)
        .field("desc", &BindUI::desc)
        .field("gameObject", &BindUI::gameObject)
        // A table from component to text; destroyed components are left out.
        .property("coms",
                  [](RawState s) {
                      BindUI* b = Self(Stack<BindUI*>::Get(s.L, 1));
                      // The size is only a preallocation hint; skipped components merely leave
                      // room unused.
                      lua_createtable(s.L, 0, static_cast<int>(b->coms.size()));
                      for (const auto& [component, text] : b->coms) {
                          if (!component) continue;
                          PushObject(s.L, component.get());
                          lua_pushlstring(s.L, text.data(), text.size());
                          // Takes the key and the value off the stack, which leaves the table on
                          // top for the next pair and for the return.
                          lua_rawset(s.L, -3);
                      }
                      return 1;
                  })
        .field("showComponents", &BindUI::showComponents);

    Class<UILink>(L, "ZVFwk.Core.UILink")
        .base<VornEngine::Component>()
        .field("uiList", &UILink::uiList)
        .field("selectableList", &UILink::selectableList)
        .field("objList", &UILink::objList);
}

}  // namespace ZVFwk::Core
