#pragma once
// An engine event that is a field of a component (listeners wired in the scene or added by
// scripts). It knows its component's lifeline, so a Lua value of the event reads as destroyed
// once the component is gone instead of pointing into freed memory. Main thread only.
#include <memory>
#include <utility>

#include "engine/Event.h"
#include "engine/Object.h"

namespace VornUi {

template <class... Args>
class ComponentEvent : public VornEngine::Event<Args...> {
public:
    explicit ComponentEvent(const VornEngine::Object& owner) : owner_(owner.lifeline()) {}
    const std::shared_ptr<VornEngine::Lifeline>& ownerLifeline() const { return owner_; }

private:
    std::shared_ptr<VornEngine::Lifeline> owner_;
};

// Found by the binding layer when it pushes an event: the box follows the owning component.
template <class... Args>
std::shared_ptr<VornEngine::Lifeline> OwnerLifeline(const ComponentEvent<Args...>* event) {
    return event->ownerLifeline();
}

}  // namespace VornUi
