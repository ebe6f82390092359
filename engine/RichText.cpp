/*
 * Lays the text out again only when needed and finds links by testing their character boxes.
 * OnPopulateMesh records what the text was laid out from, after the base class has built the mesh;
 * links() compares that record with Current() and calls UpdateGeometry when it is stale.
 */
#include "engine/RichText.h"

#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

namespace VornEngine {

void RichText::Awake() {
    RectTransform::Ensure(sceneObject());
}

RichText::Built RichText::Current() const {
    auto* rt = RectTransform::Of(sceneObject());
    Rect rect = rt ? rt->rect() : Rect{};
    return {text, GetGenerationSettings(rect.size()), rect};
}

void RichText::OnPopulateMesh(VertexBuilder& builder) {
    Text::OnPopulateMesh(builder);
    built_ = Current();
    everBuilt_ = true;
}

const std::vector<TextLinkInfo>& RichText::links() {
    // everBuilt_ is tested first because a default built_ says nothing about whether a layout has
    // run.
    if (!everBuilt_ || geometryDirty() || !(built_ == Current())) UpdateGeometry();
    return linkInfo();
}

bool RichText::IsIntersectingRectTransform(Vector2 screen, const CanvasCamera* camera) const {
    auto* rt = RectTransform::Of(sceneObject());
    return rt && Canvas::RectangleContainsScreenPoint(*rt, screen, camera);
}

int RichText::FindIntersectingLink(Vector2 screen, const CanvasCamera* camera) {
    auto* rt = RectTransform::Of(sceneObject());
    Vector2 local;
    // Link boxes are in the rectangle's local space, hence the conversion. Where boxes overlap,
    // the lowest link index wins.
    if (!rt || !Canvas::ScreenPointToLocalPointInRectangle(*rt, screen, camera, local)) return -1;
    const auto& all = links();
    for (size_t i = 0; i < all.size(); ++i)
        for (const Rect& box : all[i].characterBoxes)
            if (box.Contains(local)) return static_cast<int>(i);
    return -1;
}

}  // namespace VornEngine
