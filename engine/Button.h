#pragma once
// A button widget. A press (from input, or Click in a headless player and in tests) raises
// onClick while the button is active and enabled.
#include "engine/CloneMap.h"
#include "engine/Component.h"
#include "engine/Event.h"

namespace VornEngine {

class Button : public Component {
public:
    Event<> onClick;
    bool interactable = true;

    // True when the press reached the subscribers.
    bool Click() {
        if (!interactable || !activeAndEnabled()) return false;
        onClick.Raise();
        return true;
    }

protected:
    // The listeners are not copied: a clone starts without them.
    void CopyFrom(const Component& source, const CloneMap& map) override {
        Component::CopyFrom(source, map);
        interactable = static_cast<const Button&>(source).interactable;
    }
};

}  // namespace VornEngine
