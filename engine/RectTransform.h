#pragma once
// The rectangle of a UI element, laid out in its parent's rectangle. The anchors (fractions of
// the parent's rectangle, min and max) give the area the element is attached to; the size delta
// is the element's size beyond that area; the pivot (a fraction of the element's own rectangle)
// is the point that the anchored position places, relative to the anchors' reference point.
//
// The object's Transform.localPosition is the one stored position: anchoredPosition is read
// from it and written to it, so code that moves the transform and code that moves the anchored
// position agree. A change of anchors, pivot or size keeps the anchored position of the element
// and of every element below it, so children follow their anchors as the parent is resized.
// An element whose parent has no rectangle lays out in an empty rectangle at the parent's origin.
// Main thread only, like every component.
#include <array>

#include "engine/Component.h"
#include "engine/Rect.h"
#include "engine/Vector.h"

namespace VornEngine {

class SceneObject;

class RectTransform : public Component {
public:
    enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };

    // The object's rectangle transform, or nullptr.
    static RectTransform* Of(SceneObject* object);
    // The object's rectangle transform, added when it has none.
    static RectTransform* Ensure(SceneObject* object);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetPivot(Vector2 value);
    void SetSizeDelta(Vector2 value);

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);

    // The element's rectangle in its own local space (the pivot at the origin).
    Rect rect() const;
    // The parent's rectangle in the parent's local space (empty without a parent rectangle).
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

    // Sets the size along one axis without moving the anchors (the size delta absorbs it).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Corners in the element's local space and in world space: bottom left, top left, top right,
    // bottom right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // World space of a screen-space canvas is screen pixels: a screen point into this element's
    // local space. False when the element's placement cannot be inverted (a zero scale).
    bool ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // Sibling order: later siblings are drawn, and hit, on top.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

protected:
    void CopyFrom(const Component& source, const CloneMap& map) override;

private:
    Vector2 AnchorReference() const;
    template <class Change>
    void ChangeGeometry(Change change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
};

}  // namespace VornEngine
