/*
 * Publishes the engine's object, scene, HTTP, application, time, log and preferences classes to
 * Lua as tables under host.VornEngine. RegisterEngineBindings is the entry point and runs the
 * binding steps one after another on one lua_State. Each Class<T> chain stores member pointers and
 * small adapter lambdas in the class's Lua tables, where a script's later access finds them and
 * calls into the engine. Numeric preferences pass through NumberText and StoredNumber, which turn
 * numbers into text and back.
 */
#include "engine/lua/EngineBindings.h"

#include <charconv>
#include <string>

#include "engine/Application.h"
#include "engine/EngineCallback.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/lua/LuaBinding.h"

namespace VornEngine::Lua {
namespace {

// to_chars without a format writes the shortest text that from_chars reads back as the same value,
// whatever the locale: 0.1f becomes "0.1".
template <class N>
std::string NumberText(N value) {
    // Room for the longest int32_t, 11 characters for -2147483648, and for the shortest form of a
    // float.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc{} ? std::string(buf, end) : std::string();
}

// The stored text as a number, or `fallback` when the key is missing or its text is not one.
template <class N>
N StoredNumber(const std::string& key, N fallback) {
    if (!Preferences::HasKey(key)) return fallback;
    std::string text = Preferences::GetString(key);
    N value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed and fit the type. For int32_t, "12" gives 12, while "2.5"
    // stops at the dot, "99999999999" is out of range and an empty text has no digits, so these
    // three give the fallback.
    return ec == std::errc{} && end == text.data() + text.size() ? value : fallback;
}

}  // namespace

void RegisterEngineBindings(lua_State* L) {
    BindValueTypes(L);
    BindEngine(L);
    BindPreferences(L);
    BindWidgets(L);
    BindUiLayer(L);
    BindText(L);
    BindBaseLibrary(L);
    BindRender(L);
    BindSkeleton(L);
    BindAnimation(L);
    BindPhysics(L);
    BindTypes(L);
}

void BindEngine(lua_State* L) {
    Class<Object>(L, "VornEngine.Object")
        .function("IsDestroyed",
                  [](RawState s) {
                      // RawState leaves the argument unconverted, so nil and values that are not
                      // host objects can be tested too: without a box they count as destroyed, as
                      // does a box whose object is gone.
                      Box* box = ToBox(s.L, 1);
                      lua_pushboolean(s.L, !box || !box->get());
                      return 1;
                  })
        .function("Destroy", [](Object* o) { Object::Destroy(o); })
        .method("instanceId", &Object::instanceId);

    // The fields read as copies: after p = t.localPosition, a change to p.x has no effect on the
    // transform until t.localPosition = p. Properties without a setter, such as parent and
    // childCount, raise a Lua error when assigned; a new parent is set with SetParent.
    Class<Transform>(L, "VornEngine.Transform")
        .property("sceneObject", &Transform::sceneObject)
        .property("parent", &Transform::parent)
        .property("childCount", &Transform::childCount)
        .method("GetChild", &Transform::GetChild)
        .method("Find", [](Transform* t, std::string path) { return Self(t)->Find(path); })
        .method("SetParent", [](Transform* t, Transform* parent) { Self(t)->SetParent(parent); })
        .method("SetParent",
                [](Transform* t, Transform* parent, bool keepWorld) { Self(t)->SetParent(parent, keepWorld); })
        .field("localPosition", &Transform::localPosition)
        .field("localScale", &Transform::localScale)
        .field("localEulerAngles", &Transform::localEulerAngles)
        .property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation)
        .property("position", &Transform::position, &Transform::SetPosition)
        .property("rotation", &Transform::rotation, &Transform::SetRotation)
        .property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles)
        .property("lossyScale", &Transform::lossyScale)
        .method("TransformPoint", &Transform::TransformPoint)
        .method("InverseTransformPoint", &Transform::InverseTransformPoint);

    // base<Object>() lets member lookup go on to Object's methods, such as instanceId. Static
    // functions are not inherited that way: Destroy and IsDestroyed are called through
    // host.VornEngine.Object.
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
        .method("AddComponent",
                [](SceneObject* o, std::string_view className) {
                    return ComponentFactory::Add(Self(o), className);
                })
        .method("GetComponent", [](SceneObject* o, std::string_view className) -> Component* {
            // By the bound name of the component's class or of one of its bases: the name gives
            // the class once, and each component is tested by that class's own cast.
            SceneObject* self = Self(o);
            const ClassInfo* want = FindEngineClassByName(className);
            // Unlike in AddComponent, an unknown name gives nil instead of an error. Class<T>
            // fills in fromObject only for classes derived from Object.
            if (!want || !want->fromObject) return nullptr;
            // fromObject returns an untyped pointer that serves only as a yes or no; the Component
            // pointer itself is returned. With several matches the first in the list wins, and
            // destroyed components still in the list are passed over.
            for (auto& c : self->components())
                if (!c->IsDestroyed() && want->fromObject(c.get())) return c.get();
            return nullptr;
        });

    Class<Component>(L, "VornEngine.Component")
        .base<Object>()
        .property("sceneObject", &Component::sceneObject)
        .property("transform", [](Component* c) { return &Self(c)->transform(); })
        .property("enabled", &Component::enabled, &Component::SetEnabled);

    // Enum members are plain integers in Lua, so a request's state, cast to int below, compares
    // directly with them.
    Enum(L, "VornEngine.HttpRequestState", kHttpRequestStateNames);
    // The enum type is named because it cannot be deduced from nested braces and would default to
    // int.
    Enum<HttpMethod>(L, "VornEngine.HttpMethod", {{"Get", HttpMethod::Get}, {"Post", HttpMethod::Post}});
    Class<HttpRequest>(L, "VornEngine.HttpRequest")
        // fn(request, response) once at the end, whatever the end; the response is a copy, or nil
        // when none arrived. An error it raises is logged.
        .function("Create",
                  [](HttpMethod method, std::string url, LuaFunction f) {
                      // Stays empty when the script gives no function. Otherwise the handler holds
                      // f by value, which keeps the Lua function referenced for as long as the
                      // handler exists.
                      HttpRequest::FinishedHandler onFinished;
                      if (f)
                          onFinished = [f](HttpRequest& request, HttpResponse* response) {
                              EngineCallback::Run([&] {
                                  // shared_from_this gives the script a share in the request, so
                                  // it can keep it after the callback; the request must already be
                                  // owned by a shared_ptr.
                                  f.Call(request.shared_from_this(),
                                         response ? std::make_shared<HttpResponse>(*response) : nullptr);
                              });
                          };
                      return HttpRequest::Create(method, std::move(url), std::move(onFinished));
                  })
        .property("method", [](HttpRequest* r) { return Self(r)->method; })
        .property(
            "rawData", [](HttpRequest* r) { return Self(r)->rawData; },
            [](HttpRequest* r, std::string data) { Self(r)->rawData = std::move(data); })
        .property(
            "timeout", [](HttpRequest* r) { return Self(r)->timeout; },
            [](HttpRequest* r, double seconds) { Self(r)->timeout = seconds; })
        .method("SetHeader",
                [](HttpRequest* r, std::string name, std::string value) { Self(r)->SetHeader(name, value); })
        .method("Send", [](HttpRequest* r) { Self(r)->Send(); })
        .property("state", [](HttpRequest* r) { return static_cast<int>(Self(r)->state()); })
        .property("stateName",
                  [](HttpRequest* r) { return std::string(HttpRequestStateName(Self(r)->state())); })
        .property("url", [](HttpRequest* r) { return Self(r)->url; })
        .property("isDone", [](HttpRequest* r) { return Self(r)->isDone(); })
        .method("Abort", [](HttpRequest* r) { Self(r)->Abort(); });
    // Responses reach Lua as copies, which outlive their request.
    Class<HttpResponse>(L, "VornEngine.HttpResponse")
        .property("statusCode", &HttpResponse::statusCode)
        .property("message", [](HttpResponse* r) { return Self(r)->message(); })
        .property("isSuccess", &HttpResponse::isSuccess)
        .property("data", [](HttpResponse* r) { return Self(r)->data(); })
        .method("HasHeader", [](HttpResponse* r, std::string name) { return Self(r)->HasHeader(name); })
        .method("GetFirstHeaderValue",
                [](HttpResponse* r, std::string name) { return Self(r)->GetFirstHeaderValue(name); });

    // None of these properties has a setter, so a script that assigns to one, such as
    // targetFrameRate, gets an error rather than a table entry that hides the getter.
    Class<Application>(L, "VornEngine.Application")
        .staticProperty("platform",
                        [] { return std::string(Application::PlatformName(Application::platform())); })
        .staticProperty("writableDataPath", [] { return Application::writableDataPath(); })
        .staticProperty("packagePath", [] { return Application::packagePath(); })
        .staticProperty("targetFrameRate", [] { return Application::targetFrameRate(); })
        .function("Quit", [] { Application::Quit(); })
        .function("OpenURL", [](std::string url) { Application::OpenURL(url); });

    // The binding layer caches the getter, not its result, so each read asks Time again.
    Class<Time>(L, "VornEngine.Time")
        .staticProperty("deltaTime", [] { return Time::deltaTime(); })
        .staticProperty("time", [] { return Time::time(); })
        .staticProperty("frameCount", [] { return Time::frameCount(); });

    Class<Log>(L, "VornEngine.Log")
        .function("Info", [](std::string m) { Log::Info(m); })
        .function("Warning", [](std::string m) { Log::Warning(m); })
        .function("Error", [](std::string m) { Log::Error(m); });
}

// Strings, ints and floats share one store of texts, so a key can be read as another type: after
// SetFloat("k", 2), GetInt("k") gives 2, but after SetFloat("k", 2.5) it gives 0, or the fallback
// when one is passed. GetString, GetInt and GetFloat are each bound twice, without and with that
// fallback.
void BindPreferences(lua_State* L) {
    Class<Preferences>(L, "VornEngine.Preferences")
        .function("GetString", [](std::string key) { return Preferences::GetString(key); })
        .function("GetString",
                  [](std::string key, std::string fallback) { return Preferences::GetString(key, fallback); })
        .function("SetString", [](std::string key, std::string value) { Preferences::SetString(key, value); })
        .function("GetInt", [](std::string key) { return StoredNumber<int32_t>(key, 0); })
        .function("GetInt",
                  [](std::string key, int32_t fallback) { return StoredNumber<int32_t>(key, fallback); })
        .function("SetInt",
                  [](std::string key, int32_t value) { Preferences::SetString(key, NumberText(value)); })
        .function("GetFloat", [](std::string key) { return StoredNumber<float>(key, 0.0f); })
        .function("GetFloat",
                  [](std::string key, float fallback) { return StoredNumber<float>(key, fallback); })
        .function("SetFloat",
                  [](std::string key, float value) { Preferences::SetString(key, NumberText(value)); })
        .function("HasKey", [](std::string key) { return Preferences::HasKey(key); })
        .function("DeleteKey", [](std::string key) { Preferences::DeleteKey(key); })
        .function("DeleteAll", [] { Preferences::DeleteAll(); })
        .function("Save", [] { Preferences::Save(); });
}

}  // namespace VornEngine::Lua
