#pragma once
// A component attached to a scene object. The engine calls, in this order: Awake and OnEnable
// when it is added to an active object (or when its object becomes active), Start before its
// first Update, FixedUpdate at every fixed step, Update and LateUpdate every frame while it is
// active and enabled, OnDisable when it stops being so, OnDestroy when it or its object is
// destroyed.
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace VornEngine {

class CloneMap;
class SceneObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    SceneObject* sceneObject() const { return sceneObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool activeAndEnabled() const;

    // Routines run after every Update until they end, are stopped, or this component goes away.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Clone hook: copies the serialisable state of `source`, a component of this one's type, into
    // this fresh copy when SceneObject::Clone copies its object; `map` turns references into the
    // cloned subtree into references to the copies. Runs before the copy's Awake. The default
    // copies nothing, so a component without an override is cloned in its default state. An
    // override copies its own fields and calls its base class's CopyFrom.
    virtual void CopyFrom(const Component& source, const CloneMap& map);

    void DestroyNow() override;

private:
    friend class SceneObject;
    friend class Engine;
    void Attach(SceneObject* owner);
    void RefreshActive();  // calls Awake/OnEnable/OnDisable as the active state changes

    using Factory = std::unique_ptr<Component> (*)();
    Factory factory_ = nullptr;  // makes a component of this one's type in its default state
    SceneObject* sceneObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool running_ = false;  // between OnEnable and OnDisable
    bool destroying_ = false;
};

}  // namespace VornEngine
