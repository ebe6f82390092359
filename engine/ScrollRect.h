#pragma once
// A scroll view: a content rectangle moved inside a viewport rectangle (the scroll view's own
// rectangle when no viewport is set) by dragging, with inertia after release.
//
// All lengths are in the viewport's local units (canvas units under an unscaled viewport): a
// drag moves the content with the pointer, so under a canvas scale factor of 2 a drag of 100
// screen pixels moves it 50 units. The content's bounds are taken in the viewport's space; a
// content smaller than the view counts as the view's size, placed by its pivot.
// Movement types, when the content would leave the view:
// - Unrestricted: nothing holds it;
// - Elastic: while dragged it follows a damped share of the drag beyond the edge (the farther,
//   the less), and once released it springs back to the edge with a critically damped
//   smooth-damp of `elasticity` seconds, without overshoot;
// - Clamped: it stops at the edge.
// After release with inertia the velocity decays by the deceleration rate per second
// (velocity *= pow(decelerationRate, dt)) and stops below 1 unit per second; a press stops it.
// The normalized position per axis is 0 with the content's left or bottom edge at the view's and
// 1 with its right or top edge at the view's; writing it moves the content at once. Every
// LateUpdate (after the layout pass) raises onValueChanged with the normalized position when
// the content's position or either bounds changed since the last one.
// OnBeginDrag, OnEndDrag and OnDestroy are the points derived scroll views hook (call the base
// first). Main thread only.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/PointerHandlers.h"
#include "engine/Vector.h"

namespace VornEngine {

class RectTransform;

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
public:
    enum class MovementType : int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds
    bool inertia = true;
    float decelerationRate = 0.135f;
    Event<Vector2> onValueChanged;

    RectTransform* viewRect() const;
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override {}
    void LateUpdate() override;
    void CopyFrom(const Component& source, const CloneMap& map) override;

private:
    struct Box {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        bool operator==(const Box&) const = default;
    };
    void UpdateBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    void UpdatePrevData();

    mutable Box viewBounds_, contentBounds_;
    Box prevViewBounds_, prevContentBounds_;
    Vector2 prevPosition_;
    Vector2 velocity_;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    bool dragging_ = false;
};

}  // namespace VornEngine
