#include "host/Lua.h"

#include <stdexcept>

#include "engine/SceneObject.h"
#include "host/DestroyEvent.h"
#include "host/LuaUIBehaveour.h"
#include "host/LuaUIUpdateBehaveour.h"

namespace ZVFwk::Core {
namespace {

template <class T>
VornEngine::Component* GetOrAdd(VornEngine::SceneObject* o) {
    if (T* existing = o->GetComponent<T>()) return existing;
    return o->AddComponent<T>();
}

}  // namespace

VornEngine::Component* Lua::AddComponent(VornEngine::SceneObject* gameobject, const std::string& name) {
    if (!gameobject || gameobject->IsDestroyed())
        throw std::invalid_argument("AddComponent: no scene object");
    if (name == "ZVFwk.Core.LuaUIBehaveour") return GetOrAdd<LuaUIBehaveour>(gameobject);
    if (name == "ZVFwk.Core.DestroyEvent") return GetOrAdd<DestroyEvent>(gameobject);
    if (name == "ZVFwk.Core.LuaUIUpdateBehaveour") return GetOrAdd<LuaUIUpdateBehaveour>(gameobject);
    return nullptr;
}

}  // namespace ZVFwk::Core
