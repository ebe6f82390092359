#pragma once
// The base records of UI events. AbstractEventData carries the "used" mark that a handler sets
// to tell later handlers the event is taken; BaseEventData adds the object the event system has
// selected. Pointer records (PointerEventData) derive from BaseEventData. Main thread only.
#include "engine/Object.h"

namespace VornEngine {

class SceneObject;

class AbstractEventData {
public:
    virtual ~AbstractEventData() = default;
    bool used() const { return used_; }
    void Use() { used_ = true; }
    // Clears the mark, as when a record is reused for a new event.
    void Reset() { used_ = false; }

private:
    bool used_ = false;
};

class BaseEventData : public AbstractEventData {
public:
    Handle<SceneObject> selectedObject;  // nil once the object is destroyed
};

}  // namespace VornEngine
