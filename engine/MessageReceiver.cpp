/*
 * Keeps a component's callables in a list searched by name, and sends a text to the components of
 * an object that registered a given name. SendTo first collects handles, then looks each method up
 * again just before calling it, because any call can change the components or their registrations.
 */
#include "engine/MessageReceiver.h"

#include "engine/EngineCallback.h"
#include "engine/SceneObject.h"

namespace VornEngine {

int MessageReceiver::SendTo(SceneObject* object, std::string_view method, const std::string& text) {
    if (!object) return 0;
    // The components are gathered first: a method may add or remove components of the object.
    std::vector<Handle<Component>> targets;
    for (auto& c : object->components())
        if (!c->IsDestroyed())
            if (auto* r = dynamic_cast<MessageReceiver*>(c.get()); r && r->FindMethod(method))
                targets.emplace_back(c.get());
    int offered = 0;
    for (auto& target : targets) {
        Component* c = target.get();
        // An earlier call may have destroyed this component; it is then skipped and not counted.
        if (!c) continue;
        const Method* m = dynamic_cast<MessageReceiver*>(c)->FindMethod(method);
        if (!m) continue;
        // Counted before the call, so a method that throws still counts as offered.
        ++offered;
        Method call = *m;  // the method may replace its own registration
        EngineCallback::Run([&] { call(text); });
    }
    return offered;
}

// The pointer leads into methods_, so a RegisterMethod that adds a name can invalidate it.
const MessageReceiver::Method* MessageReceiver::FindMethod(std::string_view name) const {
    for (auto& [n, m] : methods_)
        if (n == name) return &m;
    return nullptr;
}

void MessageReceiver::RegisterMethod(std::string name, Method method) {
    for (auto& [n, m] : methods_)
        if (n == name) {
            m = std::move(method);
            return;
        }
    methods_.emplace_back(std::move(name), std::move(method));
}

}  // namespace VornEngine
