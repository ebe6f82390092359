#include "engine/ContentSizeFitter.h"

#include "engine/CloneMap.h"
#include "engine/HorizontalLayoutGroup.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

namespace VornEngine {

void ContentSizeFitter::SetLayoutHorizontal() {
    auto* group = sceneObject()->GetComponent<HorizontalLayoutGroup>();
    auto* rt = RectTransform::Of(sceneObject());
    if (group && rt && horizontalFit == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, group->preferredWidth());
}

void ContentSizeFitter::SetLayoutVertical() {
    auto* group = sceneObject()->GetComponent<HorizontalLayoutGroup>();
    auto* rt = RectTransform::Of(sceneObject());
    if (group && rt && verticalFit == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, group->preferredHeight());
}

void ContentSizeFitter::RebuildLayoutNow(RectTransform* element) {
    if (!element) return;
    SceneObject* o = element->sceneObject();
    auto* group = o->GetComponent<HorizontalLayoutGroup>();
    auto* fitter = o->GetComponent<ContentSizeFitter>();
    bool useGroup = group && group->enabled();
    bool useFitter = fitter && fitter->enabled();
    if (useGroup) group->CalculateLayoutInputHorizontal();
    if (useFitter) fitter->SetLayoutHorizontal();
    if (useGroup) group->SetLayoutHorizontal();
    if (useGroup) group->CalculateLayoutInputVertical();
    if (useFitter) fitter->SetLayoutVertical();
    if (useGroup) group->SetLayoutVertical();
}

void ContentSizeFitter::CopyFrom(const Component& source, const CloneMap& map) {
    Component::CopyFrom(source, map);
    auto& from = static_cast<const ContentSizeFitter&>(source);
    horizontalFit = from.horizontalFit;
    verticalFit = from.verticalFit;
}

}  // namespace VornEngine
