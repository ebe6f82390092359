/*
 * Sizes root canvases to the screen and converts points between screen pixels and canvas units.
 * Refresh takes the scale from scaleFactor and writes it to the transform, and the point
 * conversions then go through that transform, so they reflect the last refresh. Enabled canvases
 * sit in a shared list that RefreshAll goes through, while RootCanvasesTopmostFirst searches the
 * loaded objects because it needs their hierarchy order.
 */
#include "engine/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/CloneMap.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/UiScaler.h"

namespace VornEngine {
namespace {

// Zero marks an axis that cannot be used, and scaleFactor tests for it.
float Ratio(float screen, float reference) {
    return screen > 0 && reference > 0 ? screen / reference : 0;
}

}  // namespace

float Canvas::scaleFactor() const {
    auto* scaler = sceneObject()->GetComponent<UiScaler>();
    if (!scaler) return 1;
    float w = Ratio(static_cast<float>(Screen::width()), scaler->designResolution.x);
    float h = Ratio(static_cast<float>(Screen::height()), scaler->designResolution.y);
    float m =
        std::clamp(std::isfinite(scaler->matchWidthOrHeight) ? scaler->matchWidthOrHeight : 0.0f, 0.0f, 1.0f);
    float scale;
    // With one unusable axis the other decides alone; with two the result is 0, which the return
    // turns into 1.
    if (w <= 0 || h <= 0)
        scale = w > 0 ? w : h;
    else
        scale = std::exp2(std::log2(w) * (1 - m) + std::log2(h) * m);
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

// An ancestor canvas counts here whether or not it is enabled.
bool Canvas::isRootCanvas() const {
    for (SceneObject* o = sceneObject()->parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

RectTransform* Canvas::rectTransform() const {
    return RectTransform::Ensure(sceneObject());
}

Vector2 Canvas::ScreenToCanvasPoint(Vector2 screen) const {
    Vector3 p = transform().InverseTransformPoint({screen.x, screen.y, 0});
    return {p.x, p.y};
}

Vector2 Canvas::CanvasToScreenPoint(Vector2 local) const {
    Vector3 p = transform().TransformPoint({local.x, local.y, 0});
    return {p.x, p.y};
}

Vector2 Canvas::PixelAdjustPoint(Vector2 point, const Transform& element) const {
    if (!pixelPerfect) return point;
    Vector3 world = element.TransformPoint({point.x, point.y, 0});
    Vector3 back = element.InverseTransformPoint({std::round(world.x), std::round(world.y), world.z});
    // An element scaled to zero has no usable inverse, so the point is returned unchanged.
    if (!std::isfinite(back.x) || !std::isfinite(back.y)) return point;
    return {back.x, back.y};
}

void Canvas::Refresh() {
    if (!isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    float s = scaleFactor();
    float w = static_cast<float>(std::max(Screen::width(), 0));
    float h = static_cast<float>(std::max(Screen::height(), 0));
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0.5f, 0.5f});
    // Dividing by the scale cancels the scale set below, so the canvas covers the screen exactly:
    // 1920 by 1080 at scale 2 gives 960 by 540 units, centred at (960, 540).
    rt->SetSizeDelta({w / s, h / s});
    transform().localScale = {s, s, 1};
    transform().localEulerAngles = {};
    transform().SetPosition({w / 2, h / 2, 0});
}

void Canvas::Awake() {
    RectTransform::Ensure(sceneObject());
}

namespace {

std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void Forget(Canvas* c) {
    auto& list = EnabledCanvases();
    std::erase(list, c);
}

}  // namespace

void Canvas::OnEnable() {
    auto& list = EnabledCanvases();
    // Keeps one entry per canvas. The refresh that follows lays the canvas out at once instead of
    // at the next RefreshAll.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    Refresh();
}

void Canvas::OnDisable() {
    Forget(this);
}

void Canvas::OnDestroy() {
    Forget(this);
}

std::vector<Canvas*> Canvas::RootCanvasesTopmostFirst() {
    // Hierarchy order first, so that the sort below keeps later canvases above earlier ones.
    std::vector<Canvas*> roots;
    SceneObject::ForEachLoaded([&](SceneObject* o) {
        auto* c = o->GetComponent<Canvas>();
        if (c && c->activeAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    });
    // Reversing puts later canvases first, and the stable sort keeps that order among equal sort
    // orders.
    std::reverse(roots.begin(), roots.end());
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder > b->sortOrder; });
    return roots;
}

void Canvas::RefreshAll() {
    // By index: a refresh only places transforms, but the list must stay safe to grow meanwhile.
    auto& list = EnabledCanvases();
    for (size_t i = 0; i < list.size(); ++i) list[i]->Refresh();
}

void Canvas::Reset() {
    EnabledCanvases().clear();
}

void Canvas::CopyFrom(const Component& source, const CloneMap& map) {
    Component::CopyFrom(source, map);
    auto& from = static_cast<const Canvas&>(source);
    sortOrder = from.sortOrder;
    pixelPerfect = from.pixelPerfect;
    renderMode = from.renderMode;
    // The camera reference goes through the clone map, unlike the plain values above.
    worldCamera = map.Map(from.worldCamera);
}

}  // namespace VornEngine
