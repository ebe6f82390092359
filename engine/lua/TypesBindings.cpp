// Resources, UI event data bases, audio, toggles, load requests, particles, layers, sorting
// groups, rectangle offsets, the web request and the multi-touch switch, as scripts see them.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/AssetBundle.h"
#include "engine/AsyncOperation.h"
#include "engine/AudioClip.h"
#include "engine/AudioListener.h"
#include "engine/AudioSource.h"
#include "engine/BaseEventData.h"
#include "engine/EngineCallback.h"
#include "engine/HorizontalLayoutGroup.h"
#include "engine/LayerMask.h"
#include "engine/ParticleRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/PointerEventData.h"
#include "engine/RectOffset.h"
#include "engine/Resources.h"
#include "engine/SortingGroup.h"
#include "engine/Toggle.h"
#include "engine/ToggleGroup.h"
#include "engine/WebRequest.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"

namespace VornEngine::Lua {
namespace {

// fn(operation) once the operation completes (at once when it has). The operation holds the
// listener until then, and drops it after the call.
template <class Op>
auto CompletedListener() {
    // Takes the operation as a shared_ptr instead of a raw pointer, because the listener below has
    // to own it.
    return [](std::shared_ptr<Op> op, LuaFunction f) {
        // Tested before the function, so a missing operation is reported even when the function is
        // nil as well.
        if (!op) throw std::runtime_error("attempt to use a destroyed or missing host object");
        if (!f) return;
        // Capturing op makes a cycle, from the operation to its listener and back, which keeps a
        // running request alive after the script has dropped its own reference. The cycle ends
        // when the operation drops the listener after the call. The inner lambda captures by
        // reference, so it relies on Run calling it before returning. A Lua error stays inside Run
        // and does not reach the code that completes the operation.
        op->OnCompleted([op, f] { EngineCallback::Run([&] { f.Call(op); }); });
    };
}

// A module of a particle system as a script holds it: reads and writes reach the system.
template <class Module, Module ParticleSystem::*Member>
struct ModuleView {
    // A view stores only this handle, never the address of the module, so a script may keep the
    // view for longer than the system lives.
    Handle<ParticleSystem> system;
    // Looks the module up afresh at each access. Member is a template argument, so the main and
    // emission views are distinct types and can be registered as two Lua classes.
    Module& module() const {
        // Turns use of a view whose system is gone into a Lua error instead of a read through a
        // null pointer.
        if (!system) throw std::runtime_error("the particle system is destroyed");
        return system.get()->*Member;
    }
};
using MainModuleView = ModuleView<ParticleSystem::MainModule, &ParticleSystem::main>;
using EmissionModuleView = ModuleView<ParticleSystem::EmissionModule, &ParticleSystem::emission>;

// Adds one property that reads and writes a module field through the view. Both lambdas call
// module(), so both check that the system still exists. The getter returns V by value: where V is
// a struct, a script that changes part of what it read must assign the whole value back.
template <class View, class Module, class V>
void Through(Class<View>& c, const std::string& name, V Module::*member) {
    c.property(
        name, [member](View* v) -> V { return Self(v)->module().*member; },
        [member](View* v, V value) { Self(v)->module().*member = value; });
}

// Load is a function of the class and takes no instance. Its path goes to Resources as given.
void BindResources(lua_State* L) {
    Class<Resources>(L, "VornEngine.Resources").function("Load", [](std::string path) {
        return Resources::Load(path);
    });
}

void BindEventData(lua_State* L) {
    // Three levels are chained here, each naming the one before as its base, so a script can call
    // Use or read selectedObject on a PointerEventData.
    Class<AbstractEventData>(L, "VornEngine.EventSystems.AbstractEventData")
        .property("used", &AbstractEventData::used)
        .method("Use", &AbstractEventData::Use)
        .method("Reset", &AbstractEventData::Reset);
    Class<BaseEventData>(L, "VornEngine.EventSystems.BaseEventData")
        .base<AbstractEventData>()
        .field("selectedObject", &BaseEventData::selectedObject);
    // Only the base is set here. BindEvents opens the same Lua name again to add the constructor
    // and the pointer's own fields.
    Class<PointerEventData>(L, "VornEngine.EventSystems.PointerEventData").base<BaseEventData>();
}

// Clips are shared by pointer: a source and a script can hold the same clip. Values with a setter
// method, such as volume and time, go through it, while loop, mute and playOnAwake are written
// directly.
void BindAudio(lua_State* L) {
    Class<AudioClip>(L, "VornEngine.AudioClip")
        .base<Object>()
        .function("Create",
                  [](std::string name, int32_t lengthSamples, int32_t channels, int32_t frequency) {
                      return AudioClip::Create(std::move(name), lengthSamples, channels, frequency);
                  })
        .property("name", [](AudioClip* c) { return Self(c)->name(); })
        .property("length", &AudioClip::length)
        .property("samples", &AudioClip::samples)
        .property("channels", &AudioClip::channels)
        .property("frequency", &AudioClip::frequency);
    Class<AudioSource>(L, "VornEngine.AudioSource")
        .base<Component>()
        .property(
            "clip", [](AudioSource* s) { return Self(s)->clip(); },
            [](AudioSource* s, std::shared_ptr<AudioClip> c) { Self(s)->SetClip(std::move(c)); })
        .property("volume", &AudioSource::volume, &AudioSource::SetVolume)
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .property("isPlaying", &AudioSource::isPlaying)
        .property("time", &AudioSource::time, &AudioSource::SetTime)
        .method("Play", &AudioSource::Play)
        .method("Pause", &AudioSource::Pause)
        .method("UnPause", &AudioSource::UnPause)
        .method("Stop", &AudioSource::Stop);
    // Volume and pause belong to the class and not to one listener, so a script writes
    // VornEngine.AudioListener.volume = 0.5 without having an instance.
    Class<AudioListener>(L, "VornEngine.AudioListener")
        .base<Component>()
        .staticProperty(
            "volume", [] { return AudioListener::volume(); }, [](float v) { AudioListener::SetVolume(v); })
        .staticProperty(
            "pause", [] { return AudioListener::pause(); }, [](bool p) { AudioListener::SetPause(p); });
}

void BindToggles(lua_State* L) {
    Class<Toggle>(L, "VornEngine.UI.Toggle")
        .base<Component>()
        .property("isOn", &Toggle::isOn, &Toggle::SetIsOn)
        .property("group", &Toggle::group, &Toggle::SetGroup)
        .field("interactable", &Toggle::interactable)
        .method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
        // fn(isOn) at every change; returns an id for RemoveValueChangedListener.
        .method("AddValueChangedListener",
                [](Toggle* t, LuaFunction f) {
                    // A nil function subscribes nothing and yields 0 in place of an id. The lambda
                    // has no declared return type, so both returns must be int; if Subscribe gave
                    // another type this would no longer compile.
                    if (!f) return 0;
                    return Self(t)->onValueChanged.Subscribe([f](bool on) { f.Call(on); });
                })
        .method("RemoveValueChangedListener",
                [](Toggle* t, int id) { Self(t)->onValueChanged.Unsubscribe(id); });
    // NotifyToggleOn and SetAllTogglesOff are each registered twice, told apart by the number of
    // arguments. A member pointer cannot carry a default argument, so the short form has its own
    // lambda and leaves the choice of notify to the C++ method.
    Class<ToggleGroup>(L, "VornEngine.UI.ToggleGroup")
        .base<Component>()
        .field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
        .method("RegisterToggle", &ToggleGroup::RegisterToggle)
        .method("UnregisterToggle", &ToggleGroup::UnregisterToggle)
        .method("NotifyToggleOn", [](ToggleGroup* g, Toggle* t) { Self(g)->NotifyToggleOn(t); })
        .method("NotifyToggleOn",
                [](ToggleGroup* g, Toggle* t, bool notify) { Self(g)->NotifyToggleOn(t, notify); })
        .method("AnyTogglesOn", &ToggleGroup::AnyTogglesOn)
        .method("ActiveToggles", &ToggleGroup::ActiveToggles)
        .method("GetFirstActiveToggle", &ToggleGroup::GetFirstActiveToggle)
        .method("SetAllTogglesOff", [](ToggleGroup* g) { Self(g)->SetAllTogglesOff(); })
        .method("SetAllTogglesOff", [](ToggleGroup* g, bool notify) { Self(g)->SetAllTogglesOff(notify); })
        .method("EnsureValidState", &ToggleGroup::EnsureValidState);
}

void BindRequests(lua_State* L) {
    // The base of both asset requests below. Scripts can poll isDone and progress or add a
    // listener; neither property can be set from Lua.
    Class<AsyncOperation>(L, "VornEngine.AsyncOperation")
        .property("isDone", &AsyncOperation::isDone)
        .property("progress", &AsyncOperation::progress)
        // fn(operation) once it completes; at once when it has.
        .method("AddCompletedListener", CompletedListener<AsyncOperation>());
    // AddCompletedListener is bound again with this type, although the base has one, so that the
    // callback is given an AssetBundleRequest, whose assetBundle it can read, and not a pointer to
    // the base.
    Class<AssetBundleRequest>(L, "VornEngine.AssetBundleRequest")
        .base<AsyncOperation>()
        .property("assetBundle", &AssetBundleRequest::assetBundle)
        .method("AddCompletedListener", CompletedListener<AssetBundleRequest>());
    // The Lua name is shorter than the C++ one: scripts see AssetRequest. The listener is bound
    // again here for the same reason as above, so fn can read asset and allAssets.
    Class<AssetBundleAssetRequest>(L, "VornEngine.AssetRequest")
        .base<AsyncOperation>()
        .property("asset", &AssetBundleAssetRequest::asset)
        .property("allAssets", &AssetBundleAssetRequest::allAssets)
        .method("AddCompletedListener", CompletedListener<AssetBundleAssetRequest>());
    // LoadAssetAsync and LoadAllAssetsAsync each have a form with an AssetType and one without;
    // the short form leaves the type to the C++ side. LoadFromFileAsync needs no bundle, the
    // others are called on one.
    Class<AssetBundle>(L, "VornEngine.AssetBundle")
        .base<Object>()
        .function("LoadFromFileAsync", [](std::string path) { return AssetBundle::LoadFromFileAsync(path); })
        .method("LoadAssetAsync",
                [](AssetBundle* b, std::string name) { return Self(b)->LoadAssetAsync(std::move(name)); })
        .method("LoadAssetAsync",
                [](AssetBundle* b, std::string name, AssetType type) {
                    return Self(b)->LoadAssetAsync(std::move(name), type);
                })
        .method("LoadAllAssetsAsync", [](AssetBundle* b) { return Self(b)->LoadAllAssetsAsync(); })
        .method("LoadAllAssetsAsync",
                [](AssetBundle* b, AssetType type) { return Self(b)->LoadAllAssetsAsync(type); });

    Enum<WebRequest::Result>(L, "VornEngine.WebRequest.Result",
                             {{"InProgress", WebRequest::Result::InProgress},
                              {"Success", WebRequest::Result::Success},
                              {"ConnectionError", WebRequest::Result::ConnectionError},
                              {"ProtocolError", WebRequest::Result::ProtocolError},
                              {"DataProcessingError", WebRequest::Result::DataProcessingError}});
    // Get and FileUri are called on the class, the rest on a request. The body can be read in two
    // ways: text, or bytes, which is rawBody under another name. Apart from SendWebRequest and
    // Abort, a script can only read from a request.
    Class<WebRequest>(L, "VornEngine.WebRequest")
        .function("Get", [](std::string uri) { return WebRequest::Get(std::move(uri)); })
        .function("FileUri", [](std::string path) { return WebRequest::FileUri(path); })
        .method("SendWebRequest", &WebRequest::SendWebRequest)
        .method("Abort", &WebRequest::Abort)
        .property("uri", [](WebRequest* r) { return Self(r)->uri(); })
        .property("isDone", &WebRequest::isDone)
        .property("result", &WebRequest::result)
        .property("succeeded", &WebRequest::succeeded)
        .property("error", [](WebRequest* r) { return Self(r)->error(); })
        .property("responseCode", &WebRequest::responseCode)
        .property("text", &WebRequest::text)
        .property("bytes", [](WebRequest* r) { return Self(r)->rawBody(); });
}

void BindParticles(lua_State* L) {
    using PS = ParticleSystem;
    // A named variable and not a temporary chain, because Through takes the class by non-const
    // reference and a temporary cannot bind to one.
    Class<MainModuleView> mainModule(L, "VornEngine.ParticleSystem.MainModule");
    // The module type and V are deduced from the member pointer, so a new field needs only one
    // more line like these.
    Through(mainModule, "duration", &PS::MainModule::duration);
    Through(mainModule, "loop", &PS::MainModule::loop);
    Through(mainModule, "startColor", &PS::MainModule::startColor);
    Through(mainModule, "startLifetime", &PS::MainModule::startLifetime);
    Through(mainModule, "startSpeed", &PS::MainModule::startSpeed);
    Through(mainModule, "startSize", &PS::MainModule::startSize);
    Through(mainModule, "maxParticles", &PS::MainModule::maxParticles);
    Through(mainModule, "playOnAwake", &PS::MainModule::playOnAwake);
    // Works as the main module does, with a view of its own type that reaches
    // ParticleSystem::emission.
    Class<EmissionModuleView> emission(L, "VornEngine.ParticleSystem.EmissionModule");
    Through(emission, "enabled", &PS::EmissionModule::enabled);
    Through(emission, "rateOverTime", &PS::EmissionModule::rateOverTime);
    // Scripts meet particles only as the copies made by GetParticles. Writing these fields changes
    // the copy and not the particle in the system.
    Class<PS::Particle>(L, "VornEngine.ParticleSystem.Particle")
        .field("startColor", &PS::Particle::startColor)
        .field("startLifetime", &PS::Particle::startLifetime)
        .field("remainingLifetime", &PS::Particle::remainingLifetime)
        .field("startSize", &PS::Particle::startSize);

    // Each read of main or emission builds a new view, so two reads give different objects that
    // reach the same system. In p.main.duration = 2 the getter makes a view, and the setter from
    // Through then writes 2 into the system itself, which is why main needs no setter. Stop has
    // two forms, as the toggle group's methods do.
    Class<PS>(L, "VornEngine.ParticleSystem")
        .base<Component>()
        .property("main", [](PS* p) { return std::make_shared<MainModuleView>(MainModuleView{Self(p)}); })
        .property("emission",
                  [](PS* p) { return std::make_shared<EmissionModuleView>(EmissionModuleView{Self(p)}); })
        .property("isPlaying", &PS::isPlaying)
        .property("isPaused", &PS::isPaused)
        .property("isStopped", &PS::isStopped)
        .property("isEmitting", &PS::isEmitting)
        .property("time", &PS::time)
        .property("particleCount", &PS::particleCount)
        .method("Play", &PS::Play)
        .method("Pause", &PS::Pause)
        .method("Stop", [](PS* p) { Self(p)->Stop(); })
        .method("Stop", [](PS* p, bool clear) { Self(p)->Stop(clear); })
        .method("Clear", &PS::Clear)
        .method("Emit", &PS::Emit)
        .method("IsAlive", &PS::IsAlive)
        // Copies of the living particles.
        .method("GetParticles", [](PS* p) {
            std::vector<std::shared_ptr<PS::Particle>> out;
            // One shared object is allocated per particle, so 500 living particles cost 500
            // allocations a call. A system with none gives an empty list.
            for (const auto& particle : Self(p)->particles())
                out.push_back(std::make_shared<PS::Particle>(particle));
            return out;
        });
    // Nothing of its own is bound: a script can use just what Renderer offers.
    Class<ParticleRenderer>(L, "VornEngine.ParticleRenderer").base<Renderer>();
}

void BindLayout(lua_State* L) {
    Class<LayerMask>(L, "VornEngine.LayerMask")
        .function("NameToLayer", [](std::string name) { return LayerMask::NameToLayer(name); })
        .function("LayerToName", [](int32_t layer) { return LayerMask::LayerToName(layer); })
        // GetMask('A', 'B', ...) or GetMask({'A', 'B'}).
        .function("GetMask", [](RawState s) {
            // RawState gives the bare Lua stack, since the number of arguments is not fixed.
            std::vector<std::string> names;
            // Only a single table counts as a list. GetMask('A') also has one argument, but a
            // string, so it goes to the loop, which reads each argument in turn. With no arguments
            // the loop does not run, and the mask is built from an empty list.
            if (lua_gettop(s.L) == 1 && lua_type(s.L, 1) == LUA_TTABLE)
                names = Stack<std::vector<std::string>>::Get(s.L, 1);
            else
                for (int i = 1; i <= lua_gettop(s.L); ++i) names.push_back(Stack<std::string>::Get(s.L, i));
            // The result is pushed above the arguments. Returning 1 tells Lua to take just that
            // top value, so the arguments need no popping.
            lua_pushinteger(s.L, LayerMask::GetMask(names));
            return 1;
        });
    Class<SortingGroup>(L, "VornEngine.Rendering.SortingGroup")
        .base<Component>()
        .field("sortingLayerName", &SortingGroup::sortingLayerName)
        .field("sortingOrder", &SortingGroup::sortingOrder);
    // An offset can be made empty through the constructor or filled through New. The horizontal
    // and vertical properties are computed by the C++ methods and have no setter.
    Class<RectOffset>(L, "VornEngine.RectOffset")
        .constructor<>()
        .function("New",
                  [](int32_t left, int32_t right, int32_t top, int32_t bottom) {
                      // The braces fill the values by position in the order left, right, top,
                      // bottom. All four are int32_t, so a swapped pair would compile without a
                      // word.
                      return std::make_shared<RectOffset>(RectOffset{left, right, top, bottom});
                  })
        .field("left", &RectOffset::left)
        .field("right", &RectOffset::right)
        .field("top", &RectOffset::top)
        .field("bottom", &RectOffset::bottom)
        .property("horizontal", &RectOffset::horizontal)
        .property("vertical", &RectOffset::vertical);
    // The group's own offsets: a script's edits to them reach the next layout.
    Class<HorizontalLayoutGroup>(L, "VornEngine.UI.HorizontalLayoutGroup")
        .property(
            "padding", [](HorizontalLayoutGroup* g) { return Self(g)->padding; },
            [](HorizontalLayoutGroup* g, std::shared_ptr<RectOffset> offsets) {
                // The getter gives out the stored pointer, so refusing null here keeps
                // g.padding.left usable for scripts.
                if (!offsets) throw std::invalid_argument("padding cannot be nil");
                // The script's own object is kept, not a copy: two groups given the same
                // RectOffset share later edits to it.
                Self(g)->padding = std::move(offsets);
                // The group has to be told, since swapping the pointer marks nothing by itself.
                // Self has already accepted g on the line above. An edit such as g.padding.left =
                // 4 goes to the offsets directly and does not pass through here.
                g->SetDirty();
            });
    // Opened again by BindServices, which adds isPlaying to the same Lua class.
    Class<Application>(L, "VornEngine.Application")
        .staticProperty(
            "multiTouchEnabled", [] { return Application::multiTouchEnabled(); },
            [](bool on) { Application::SetMultiTouchEnabled(on); });
}

}  // namespace

// The one entry point of these bindings. The helpers have internal linkage, so a new one has no
// effect until it is called here.
void BindTypes(lua_State* L) {
    BindResources(L);
    BindEventData(L);
    BindAudio(L);
    BindToggles(L);
    BindRequests(L);
    BindParticles(L);
    BindLayout(L);
}

}  // namespace VornEngine::Lua
