#include "engine/lua/EngineBindings.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/lua/LuaBinding.h"

namespace VornEngine::Lua {

void RegisterEngineBindings(lua_State* L) {
    BindEngine(L);
    BindWidgets(L);
}

void BindEngine(lua_State* L) {
    Class<Object>(L, "VornEngine.Object")
        .function("IsDestroyed",
                  [](RawState s) {
                      Box* box = ToBox(s.L, 1);
                      lua_pushboolean(s.L, !box || !box->get());
                      return 1;
                  })
        .function("Destroy", [](Object* o) { Object::Destroy(o); })
        .method("instanceId", &Object::instanceId);

    Class<Transform>(L, "VornEngine.Transform")
        .property("sceneObject", &Transform::sceneObject)
        .property("parent", &Transform::parent)
        .property("childCount", &Transform::childCount)
        .method("GetChild", &Transform::GetChild)
        .method("Find", [](Transform* t, std::string path) { return Self(t)->Find(path); })
        .method("SetParent", &Transform::SetParent);

    Class<SceneObject>(L, "VornEngine.SceneObject")
        .base<Object>()
        .function("New", [](std::string name) { return SceneObject::Create(std::move(name)); })
        .function("Find", [](std::string name) { return SceneObject::Find(name); })
        .property("name", &SceneObject::name,
                  [](SceneObject* o, std::string n) { Self(o)->SetName(std::move(n)); })
        .property("activeSelf", &SceneObject::activeSelf)
        .property("activeInHierarchy", &SceneObject::activeInHierarchy)
        .property("transform", [](SceneObject* o) { return &Self(o)->transform(); })
        .method("SetActive", &SceneObject::SetActive)
        // By the full name of any bound component class; an unknown name is an error.
        .method(
            "AddComponent",
            [](SceneObject* o, std::string className) { return ComponentFactory::Add(Self(o), className); })
        .method("GetComponent", [](SceneObject* o, std::string className) -> Component* {
            // By the bound name of the component's class or of one of its bases.
            for (auto& c : Self(o)->components()) {
                if (c->IsDestroyed()) continue;
                for (const ClassInfo* info = FindEngineClass(typeid(*c)); info; info = info->base)
                    if (info->name == className) return c.get();
            }
            return nullptr;
        });

    Class<Component>(L, "VornEngine.Component")
        .base<Object>()
        .property("sceneObject", &Component::sceneObject)
        .property("transform", [](Component* c) { return &Self(c)->transform(); })
        .property("enabled", &Component::enabled, &Component::SetEnabled);

    Class<Application>(L, "VornEngine.Application")
        .staticProperty("platform",
                        [] { return std::string(Application::PlatformName(Application::platform())); })
        .staticProperty("writableDataPath", [] { return Application::writableDataPath(); })
        .staticProperty("packagePath", [] { return Application::packagePath(); })
        .staticProperty("targetFrameRate", [] { return Application::targetFrameRate(); })
        .function("Quit", [] { Application::Quit(); })
        .function("OpenURL", [](std::string url) { Application::OpenURL(url); });

    Class<Time>(L, "VornEngine.Time")
        .staticProperty("deltaTime", [] { return Time::deltaTime(); })
        .staticProperty("time", [] { return Time::time(); })
        .staticProperty("frameCount", [] { return Time::frameCount(); });

    Class<Log>(L, "VornEngine.Log")
        .function("Info", [](std::string m) { Log::Info(m); })
        .function("Warning", [](std::string m) { Log::Warning(m); })
        .function("Error", [](std::string m) { Log::Error(m); });
}

}  // namespace VornEngine::Lua
