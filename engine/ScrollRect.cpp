#include "engine/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/CloneMap.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

namespace VornEngine {
namespace {

float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Beyond the edge a drag moves the content less and less: never more than the view's size.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped approach of `target` over about `smoothTime` seconds that never passes it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return RectTransform::Of(sceneObject());
}

void ScrollRect::UpdateBounds() const {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view) {
        viewBounds_ = contentBounds_ = {};
        return;
    }
    Rect r = view->rect();
    viewBounds_ = {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
    if (!c) {
        contentBounds_ = {};
        return;
    }
    Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 hi{-lo.x, -lo.y};
    for (const Vector3& corner : c->GetWorldCorners()) {
        Vector3 p = view->transform().InverseTransformPoint(corner);
        lo = Vector2::Min(lo, {p.x, p.y});
        hi = Vector2::Max(hi, {p.x, p.y});
    }
    // A content smaller than the view counts as the view's size, placed by its pivot.
    Vector2 size = hi - lo;
    Vector2 center = (lo + hi) * 0.5f;
    Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = Axis(viewBounds_.size(), axis) - Axis(size, axis);
        if (excess > 0) {
            Axis(center, axis) -= excess * (Axis(pivot, axis) - 0.5f);
            Axis(size, axis) = Axis(viewBounds_.size(), axis);
        }
    }
    contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

// How far the content must move after moving by `delta` to stay within the view.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 min = contentBounds_.min + delta, max = contentBounds_.max + delta;
    if (horizontal) {
        float minOffset = viewBounds_.min.x - min.x;
        float maxOffset = viewBounds_.max.x - max.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = viewBounds_.min.y - min.y;
        float maxOffset = viewBounds_.max.y - max.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position == now) return;
    c->SetAnchoredPosition(position);
    UpdateBounds();
}

float ScrollRect::NormalizedPosition(int axis) const {
    // Bounds are read fresh: the content may have moved since the last frame.
    UpdateBounds();
    float hidden = Axis(contentBounds_.size(), axis) - Axis(viewBounds_.size(), axis);
    float offset = Axis(viewBounds_.min, axis) - Axis(contentBounds_.min, axis);
    if (hidden <= 0) return offset > 0 ? 1.0f : 0.0f;
    return offset / hidden;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.get();
    if (!c || !std::isfinite(value)) return;
    UpdateBounds();
    float hidden = Axis(contentBounds_.size(), axis) - Axis(viewBounds_.size(), axis);
    float wantedMin = Axis(viewBounds_.min, axis) - value * hidden;
    Vector3& local = c->transform().localPosition;
    float current = axis == 0 ? local.x : local.y;
    float next = current + wantedMin - Axis(contentBounds_.min, axis);
    if (std::abs(next - current) <= 0.01f) return;
    (axis == 0 ? local.x : local.y) = next;
    Axis(velocity_, axis) = 0;
    UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* view = viewRect();
    if (data.button != PointerButton::Left || !activeAndEnabled() || !view || !content) return;
    UpdateBounds();
    pointerStartLocal_ = {};
    view->ScreenPointToLocalPoint(data.position, pointerStartLocal_);
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* view = viewRect();
    if (!dragging_ || data.button != PointerButton::Left || !activeAndEnabled() || !view || !content) return;
    Vector2 local;
    if (!view->ScreenPointToLocalPoint(data.position, local)) return;
    UpdateBounds();
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    float dt = Engine::Get().deltaTime();
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = Axis(velocity_, axis);
            if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
                float now = Axis(position, axis);
                Axis(position, axis) = SmoothDamp(now, now + Axis(offset, axis), v, elasticity, dt);
                if (std::abs(v) < 1) v = 0;
            } else if (inertia) {
                v *= std::pow(decelerationRate, dt);
                if (std::abs(v) < 1 || !std::isfinite(v)) v = 0;
                Axis(position, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        Vector2 measured = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, measured, dt * 10);
    }
    if (viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
        c->anchoredPosition() != prevPosition_) {
        UpdatePrevData();
        onValueChanged.Raise(normalizedPosition());
    }
}

void ScrollRect::UpdatePrevData() {
    prevPosition_ = content ? content->anchoredPosition() : Vector2{};
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
}

void ScrollRect::OnEnable() {
    UpdateBounds();
    UpdatePrevData();
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::CopyFrom(const Component& source, const CloneMap& map) {
    Component::CopyFrom(source, map);
    auto& from = static_cast<const ScrollRect&>(source);
    content = map.Map(from.content);
    viewport = map.Map(from.viewport);
    horizontal = from.horizontal;
    vertical = from.vertical;
    movementType = from.movementType;
    elasticity = from.elasticity;
    inertia = from.inertia;
    decelerationRate = from.decelerationRate;
}

}  // namespace VornEngine
