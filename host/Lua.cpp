/*
 * Adds a lifecycle component to a scene object by class name, letting through just the names of a
 * fixed list before asking the component factory.
 */
#include "host/Lua.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "engine/SceneObject.h"
#include "engine/lua/ComponentFactory.h"

namespace ZVFwk::Core {
namespace {

// The lifecycle components that this operation attaches; the factory makes them.
constexpr std::string_view kLifecycleComponents[] = {"ZVFwk.Core.LuaUIBehaveour", "ZVFwk.Core.DestroyEvent",
                                                     "ZVFwk.Core.LuaUIUpdateBehaveour"};

}  // namespace

VornEngine::Component* Lua::AddComponent(VornEngine::SceneObject* gameobject, const std::string& name) {
    // The object is checked before the name, so a null or destroyed object throws even when the
    // name is unknown.
    if (!gameobject || gameobject->IsDestroyed())
        throw std::invalid_argument("AddComponent: no scene object");
    if (std::find(std::begin(kLifecycleComponents), std::end(kLifecycleComponents), name) ==
        std::end(kLifecycleComponents))
        return nullptr;
    return VornEngine::Lua::ComponentFactory::GetOrAdd(gameobject, name);
}

}  // namespace ZVFwk::Core
