/*
 * Drives a component's life from its active state. Attach and SetEnabled both end in
 * RefreshActive, which compares the wanted state with running_ and issues the callbacks for the
 * difference. Routines may start only while running_ is set and are stopped when it clears.
 * Callbacks can re-enter these methods, so the flags are changed before each call.
 */
#include "engine/Component.h"

#include <exception>

#include "engine/Engine.h"
#include "engine/EngineCallback.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace VornEngine {

Component::~Component() = default;

void Component::CopyFrom(const Component&, const CloneMap&) {}

Transform& Component::transform() const {
    return sceneObject_->transform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshActive();
}

bool Component::activeAndEnabled() const {
    return running_;
}

void Component::Attach(SceneObject* owner) {
    sceneObject_ = owner;
    RefreshActive();
}

void Component::RefreshActive() {
    if (IsDestroyed() || !sceneObject_) return;
    if (sceneObject_->activeInHierarchy() && !awoken_) {
        // Set before Awake runs, so a state change made inside Awake can't call it a second time.
        awoken_ = true;
        EngineCallback::Run([this] { Awake(); });
        if (IsDestroyed()) return;
    }
    // Asked again: Awake may have deactivated the object.
    bool wanted = sceneObject_->activeInHierarchy() && enabled_;
    if (wanted && !running_) {
        running_ = true;
        EngineCallback::Run([this] { OnEnable(); });
    } else if (!wanted && running_) {
        running_ = false;
        // Routines are stopped before OnDisable, so that callback already finds them gone.
        StopAllRoutines();
        EngineCallback::Run([this] { OnDisable(); });
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!running_) {
        Log::Warning("a routine cannot start on an inactive component");
        // An id of 0 tells the caller that no routine was registered, as it also does when the
        // first run finishes the routine.
        return 0;
    }
    // Its first run may have disabled or destroyed this component: it stops with it.
    if (!routine.Resume() || !running_) return 0;
    return Engine::Get().AddRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    Engine::Get().StopRoutine(id);
}
void Component::StopAllRoutines() {
    Engine::Get().StopRoutines(this);
}

void Component::DestroyNow() {
    // OnDisable or OnDestroy may destroy this component again, directly or through its object.
    if (IsDestroyed() || destroying_) return;
    destroying_ = true;
    StopAllRoutines();
    if (running_) {
        running_ = false;
        EngineCallback::Run([this] { OnDisable(); });
    }
    // A component that never woke, because its object was never active, gets no OnDestroy.
    if (awoken_) EngineCallback::Run([this] { OnDestroy(); });
    // Marked only after the callbacks, which therefore still see a component that isn't destroyed.
    MarkDestroyed();
    if (sceneObject_ && !sceneObject_->destroying_) sceneObject_->RemoveDestroyedComponents();
}

}  // namespace VornEngine
