/*
 * Hit testing walks every root canvas in hierarchy order and reverses what it collected, while
 * delivery finds handlers by casting components to the handler interfaces. RaycastAll gathers its
 * list through CollectHits and IsTarget, and Raycast takes the first entry. ExecuteHierarchy picks
 * one object with GetEventHandler; Execute then filters that object's components with CanHandle
 * and calls them through Dispatch. The only state kept between calls is the drag threshold, which
 * Reset puts back to its default.
 */
#include "engine/EventSystem.h"

#include "engine/Canvas.h"
#include "engine/EngineCallback.h"
#include "engine/Graphic.h"
#include "engine/PointerHandlers.h"
#include "engine/RectMask.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

namespace VornEngine {
namespace {

constexpr float kDefaultDragThreshold = 10;
float threshold = kDefaultDragThreshold;

// `camera`: the camera that sees the canvas (none: world space is screen pixels).
bool IsTarget(SceneObject* o, RectTransform* rt, Vector2 screen, const CanvasCamera* camera) {
    // One enabled raycast-target Graphic is enough, however many others on the object are
    // disabled. The rectangle test runs only when such a Graphic was found.
    bool graphic = false;
    for (Graphic* g : o->GetComponents<Graphic>())
        if (g->raycastTarget && g->activeAndEnabled()) graphic = true;
    return graphic && Canvas::RectangleContainsScreenPoint(*rt, screen, camera);
}

// Appends a parent before its children and earlier siblings before later ones, so the bottommost
// hit comes first and the caller has to reverse the list. An inactive or destroyed object ends the
// walk for its whole subtree.
void CollectHits(SceneObject* o, Vector2 screen, const CanvasCamera* camera, std::vector<SceneObject*>& hits) {
    if (o->IsDestroyed() || !o->activeSelf()) return;
    // An object without a rectangle transform is never a hit itself, but its children are still
    // visited.
    if (RectTransform* rt = RectTransform::Of(o)) {
        if (IsTarget(o, rt, screen, camera)) hits.push_back(o);
        auto* mask = o->GetComponent<RectMask>();
        // Only the descendants are cut off here: the object's own hit was already decided above
        // against the same rectangle.
        if (mask && mask->activeAndEnabled() && !Canvas::RectangleContainsScreenPoint(*rt, screen, camera)) return;
    }
    for (auto& child : o->children()) CollectHits(child.get(), screen, camera, hits);
}

// Casts sideways from the component to the handler interface H, which works because a component
// inherits both. `call` runs only when the cast succeeds.
template <class H, class Call>
bool Deliver(Component* c, Call call) {
    auto* h = dynamic_cast<H*>(c);
    if (!h) return false;
    call(*h);
    return true;
}

// Calls the handler of `kind` on c; false when c has none.
bool Dispatch(Component* c, PointerEventData& d, PointerEventKind kind) {
    // The kinds listed here must match those in CanHandle. A kind missing there is filtered out by
    // Execute before it gets this far.
    switch (kind) {
        case PointerEventKind::PointerEnter:
            return Deliver<PointerEnterHandler>(c, [&](auto& h) { h.OnPointerEnter(d); });
        case PointerEventKind::PointerExit:
            return Deliver<PointerExitHandler>(c, [&](auto& h) { h.OnPointerExit(d); });
        case PointerEventKind::PointerDown:
            return Deliver<PointerDownHandler>(c, [&](auto& h) { h.OnPointerDown(d); });
        case PointerEventKind::PointerUp:
            return Deliver<PointerUpHandler>(c, [&](auto& h) { h.OnPointerUp(d); });
        case PointerEventKind::PointerClick:
            return Deliver<PointerClickHandler>(c, [&](auto& h) { h.OnPointerClick(d); });
        case PointerEventKind::InitializePotentialDrag:
            return Deliver<InitializePotentialDragHandler>(c,
                                                           [&](auto& h) { h.OnInitializePotentialDrag(d); });
        case PointerEventKind::BeginDrag:
            return Deliver<BeginDragHandler>(c, [&](auto& h) { h.OnBeginDrag(d); });
        case PointerEventKind::Drag:
            return Deliver<DragHandler>(c, [&](auto& h) { h.OnDrag(d); });
        case PointerEventKind::EndDrag:
            return Deliver<EndDragHandler>(c, [&](auto& h) { h.OnEndDrag(d); });
    }
    return false;
}

}  // namespace

float EventSystem::dragThreshold() {
    return threshold;
}
void EventSystem::SetDragThreshold(float pixels) {
    // Zero, negative and NaN values all end up as 0, since none of them passes the `> 0` test.
    threshold = pixels > 0 ? pixels : 0;
}

std::vector<SceneObject*> EventSystem::RaycastAll(Vector2 screen) {
    std::vector<SceneObject*> all;
    for (Canvas* canvas : Canvas::RootCanvasesTopmostFirst()) {
        std::vector<SceneObject*> hits;
        CollectHits(canvas->sceneObject(), screen, canvas->eventCamera(), hits);
        // Reversing each canvas on its own keeps the canvases topmost first while turning
        // hierarchy order into topmost first. For a root A with children B and C, all under the
        // point, CollectHits gives A, B, C and the result receives C, B, A.
        all.insert(all.end(), hits.rbegin(), hits.rend());
    }
    return all;
}

SceneObject* EventSystem::Raycast(Vector2 screen) {
    auto all = RaycastAll(screen);
    return all.empty() ? nullptr : all.front();
}

// Tests the type alone; whether the component is active or destroyed is left to the callers. A
// null component gives false, because dynamic_cast of a null pointer is null.
bool EventSystem::CanHandle(const Component* c, PointerEventKind kind) {
    switch (kind) {
        case PointerEventKind::PointerEnter:
            return dynamic_cast<const PointerEnterHandler*>(c);
        case PointerEventKind::PointerExit:
            return dynamic_cast<const PointerExitHandler*>(c);
        case PointerEventKind::PointerDown:
            return dynamic_cast<const PointerDownHandler*>(c);
        case PointerEventKind::PointerUp:
            return dynamic_cast<const PointerUpHandler*>(c);
        case PointerEventKind::PointerClick:
            return dynamic_cast<const PointerClickHandler*>(c);
        case PointerEventKind::InitializePotentialDrag:
            return dynamic_cast<const InitializePotentialDragHandler*>(c);
        case PointerEventKind::BeginDrag:
            return dynamic_cast<const BeginDragHandler*>(c);
        case PointerEventKind::Drag:
            return dynamic_cast<const DragHandler*>(c);
        case PointerEventKind::EndDrag:
            return dynamic_cast<const EndDragHandler*>(c);
    }
    return false;
}

// Applies the same filter as Execute, so an object found through GetEventHandler has at least one
// component for Execute to call.
bool EventSystem::HasHandler(SceneObject* object, PointerEventKind kind) {
    if (!object || object->IsDestroyed()) return false;
    for (auto& c : object->components())
        if (!c->IsDestroyed() && c->activeAndEnabled() && CanHandle(c.get(), kind)) return true;
    return false;
}

bool EventSystem::Execute(SceneObject* target, PointerEventData& data, PointerEventKind kind) {
    if (!target || target->IsDestroyed()) return false;
    // A handler may add, remove or destroy components: the list is taken first.
    std::vector<Handle<Component>> handlers;
    for (auto& c : target->components())
        if (!c->IsDestroyed() && c->activeAndEnabled() && CanHandle(c.get(), kind))
            handlers.emplace_back(c.get());
    // Each component is looked up and checked again just before its turn, because an earlier
    // handler in this loop may have destroyed or disabled it. One that was enabled meanwhile is
    // not called, as it is not in the list.
    for (auto& h : handlers) {
        Component* c = h.get();
        if (!c || !c->activeAndEnabled()) continue;
        EngineCallback::Run([&] { Dispatch(c, data, kind); });
    }
    // Reports what was found at the start: the result is true even if a handler threw or was
    // skipped in the loop.
    return !handlers.empty();
}

// The start object itself is tried before its ancestors, and a null start gives nullptr.
SceneObject* EventSystem::GetEventHandler(SceneObject* start, PointerEventKind kind) {
    for (SceneObject* o = start; o; o = o->parent())
        if (HasHandler(o, kind)) return o;
    return nullptr;
}

SceneObject* EventSystem::ExecuteHierarchy(SceneObject* start, PointerEventData& data,
                                           PointerEventKind kind) {
    // The event goes to this one object and does not travel further up, even if its handler
    // throws.
    SceneObject* target = GetEventHandler(start, kind);
    if (target) Execute(target, data, kind);
    return target;
}

void EventSystem::Reset() {
    threshold = kDefaultDragThreshold;
}

}  // namespace VornEngine
