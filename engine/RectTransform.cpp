/*
 * Works out UI rectangles on demand from the chain of parents: rect() needs parentRect(), which
 * asks the parent's rect(), and so on up to an object whose parent has no RectTransform. No
 * rectangle is cached, so a change to an ancestor shows in the next read. The position is held in
 * the Transform, which knows nothing of anchors; the setters for anchors, pivot and size therefore
 * go through ChangeGeometry, which rewrites the local positions that depend on them.
 */
#include "engine/RectTransform.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/SceneObject.h"

namespace VornEngine {

RectTransform* RectTransform::Of(SceneObject* object) {
    return object ? object->GetComponent<RectTransform>() : nullptr;
}

RectTransform* RectTransform::Ensure(SceneObject* object) {
    if (!object) return nullptr;
    if (auto* rt = object->GetComponent<RectTransform>()) return rt;
    return object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRectTransform() const {
    SceneObject* parent = sceneObject() ? sceneObject()->parent() : nullptr;
    return Of(parent);
}

Rect RectTransform::parentRect() const {
    RectTransform* parent = parentRectTransform();
    return parent ? parent->rect() : Rect{};
}

Rect RectTransform::rect() const {
    Rect p = parentRect();
    // The anchors' span scales with the parent and the size delta is added: in a parent 800 wide,
    // anchors 0.25 to 0.75 and a delta of 20 give 400 + 20 = 420. With a pivot of 0.5 the
    // rectangle then starts at x = -210.
    Vector2 size{sizeDelta_.x + p.width * (anchorMax_.x - anchorMin_.x),
                 sizeDelta_.y + p.height * (anchorMax_.y - anchorMin_.y)};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The point of the parent's rectangle that the anchored position is measured from: between the
// two anchors, at the pivot's fraction.
Vector2 RectTransform::AnchorReference() const {
    Rect p = parentRect();
    float fx = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
    float fy = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
    return {p.x + fx * p.width, p.y + fy * p.height};
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3& local = transform().localPosition;
    return Vector2{local.x, local.y} - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    Vector2 at = AnchorReference() + value;
    // Only x and y are laid out; z keeps whatever depth the transform had.
    Vector3& local = transform().localPosition;
    local.x = at.x;
    local.y = at.y;
}

template <class Change>
void RectTransform::ChangeGeometry(Change change) {
    // Every element below keeps its anchored position: their local positions follow the new
    // rectangles, parents before children.
    std::vector<std::pair<RectTransform*, Vector2>> kept;
    // The anchored positions must be read before the change, because each is computed from the
    // current anchors and parent sizes; read afterwards, they would already hold the shift that is
    // to be undone.
    sceneObject()->ForEachInTree([&](SceneObject* o) {
        if (auto* rt = o->GetComponent<RectTransform>()) kept.emplace_back(rt, rt->anchoredPosition());
    });
    change();
    // Writing the same anchored position against the new reference point moves the local position.
    // If a parent with a centred pivot grows from 100 to 200 wide, a child anchored at its right
    // edge has its reference go from 50 to 100, so its local x rises by 50.
    for (auto& [rt, position] : kept) rt->SetAnchoredPosition(position);
}

void RectTransform::SetAnchorMin(Vector2 value) {
    if (anchorMin_ == value) return;
    ChangeGeometry([&] { anchorMin_ = value; });
}
void RectTransform::SetAnchorMax(Vector2 value) {
    if (anchorMax_ == value) return;
    ChangeGeometry([&] { anchorMax_ = value; });
}
void RectTransform::SetPivot(Vector2 value) {
    if (pivot_ == value) return;
    ChangeGeometry([&] { pivot_ = value; });
}
void RectTransform::SetSizeDelta(Vector2 value) {
    if (sizeDelta_ == value) return;
    ChangeGeometry([&] { sizeDelta_ = value; });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect p = parentRect();
    Vector2 delta = sizeDelta_;
    // Solves rect()'s size formula for the delta. For a size of 300 in a parent 800 wide with
    // anchors 0.25 to 0.75, the delta is 300 - 400 = -100.
    if (axis == Axis::Horizontal)
        delta.x = size - p.width * (anchorMax_.x - anchorMin_.x);
    else
        delta.y = size - p.height * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(delta);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    // Built from the stored corner and signed size, not from the minimum and maximum, so a
    // negative width or height swaps the sides on which the corners lie.
    return {Vector3{r.x, r.y, 0}, Vector3{r.x, r.y + r.height, 0}, Vector3{r.x + r.width, r.y + r.height, 0},
            Vector3{r.x + r.width, r.y, 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    for (auto& c : corners) c = transform().TransformPoint(c);
    return corners;
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const {
    // A zero scale on any ancestor flattens this element too, so the whole chain is checked before
    // inverting. `local` is written only on success.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (t->localScale.x == 0 || t->localScale.y == 0) return false;
    Vector3 p = transform().InverseTransformPoint({screen.x, screen.y, 0});
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    local = {p.x, p.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    return ScreenPointToLocalPoint(screen, local) && rect().Contains(local);
}

int RectTransform::GetSiblingIndex() const {
    return sceneObject()->siblingIndex();
}
void RectTransform::SetSiblingIndex(int index) {
    sceneObject()->SetSiblingIndex(index);
}
void RectTransform::SetAsLastSibling() {
    sceneObject()->SetSiblingIndex(std::numeric_limits<int>::max());
}

void RectTransform::CopyFrom(const Component& source, const CloneMap& map) {
    Component::CopyFrom(source, map);
    // The cast relies on the source being a RectTransform. The fields are assigned directly, not
    // through the setters, so copying moves no local position here.
    auto& from = static_cast<const RectTransform&>(source);
    anchorMin_ = from.anchorMin_;
    anchorMax_ = from.anchorMax_;
    pivot_ = from.pivot_;
    sizeDelta_ = from.sizeDelta_;
}

}  // namespace VornEngine
