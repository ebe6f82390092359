/*
 * Gives scripts read and write access to the record list of a GameObjectSeek component. The list
 * crosses by value in both directions, so a script that edits a record it has read must assign the
 * list back for the component to change.
 */
#include "host/HostBindings.h"

#include "engine/lua/LuaBinding.h"
#include "host/GameObjectSeek.h"

namespace ZVFwk::Core {

using namespace VornEngine::Lua;
using VornEngine::SceneObject;

void BindGameObjectSeek(lua_State* L) {
    // Records cross as copies, so that Lua reads them as the values they are.
    Class<GameObjectBind>(L, "ZVFwk.Core.GameObjectBind")
        .field("gameObject", &GameObjectBind::gameObject)
        .field("name", &GameObjectBind::name)
        .field("compentName", &GameObjectBind::compentName);

    Class<GameObjectSeek>(L, "ZVFwk.Core.GameObjectSeek")
        .base<VornEngine::Component>()
        .property(
            "gameObjectBinds",
            [](GameObjectSeek* s) {
                std::vector<std::shared_ptr<GameObjectBind>> copies;
                for (const auto& bind : Self(s)->gameObjectBinds)
                    copies.push_back(std::make_shared<GameObjectBind>(bind));
                return copies;
            },
            [](GameObjectSeek* s, std::vector<std::shared_ptr<GameObjectBind>> binds) {
                std::vector<GameObjectBind> values;
                // A null element becomes a default record instead of being dropped, which keeps
                // length and positions: a, null, b is stored as three records.
                for (const auto& bind : binds) values.push_back(bind ? *bind : GameObjectBind{});
                Self(s)->gameObjectBinds = std::move(values);
            });
}

}  // namespace ZVFwk::Core
