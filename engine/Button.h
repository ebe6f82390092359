#pragma once
// A button widget. A press (from input, or Click in a headless player and in tests) raises
// onClick while the button is active and enabled.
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
};

}  // namespace VornEngine
