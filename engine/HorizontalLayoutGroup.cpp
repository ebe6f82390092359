/*
 * Measures the active children and places them in a row, one axis at a time. The horizontal pass
 * also anchors each child to the top-left corner, and the vertical pass counts its positions from
 * there, so it has to come second. Both passes read sizes and positions from the children's
 * rectangle transforms.
 */
#include "engine/HorizontalLayoutGroup.h"

#include <algorithm>

#include "engine/CloneMap.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

namespace VornEngine {

std::vector<RectTransform*> HorizontalLayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (auto& child : sceneObject()->children())
        if (child->activeSelf() && !child->IsDestroyed())
            if (auto* rt = RectTransform::Of(child.get())) out.push_back(rt);
    return out;
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    auto children = Children();
    float w = static_cast<float>(padding->horizontal());
    // Spacing is added before each child but the first: widths 20 and 30, spacing 5 and padding 8
    // make 63.
    for (size_t i = 0; i < children.size(); ++i) w += children[i]->rect().width + (i ? spacing : 0);
    preferred_.x = w;
}

void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    float h = 0;
    for (auto* c : Children()) h = std::max(h, c->rect().height);
    preferred_.y = h + static_cast<float>(padding->vertical());
}

void HorizontalLayoutGroup::SetLayoutHorizontal() {
    auto* self = RectTransform::Of(sceneObject());
    auto children = Children();
    // An empty row has to leave here, as the free width is divided by the number of children
    // below.
    if (!self || children.empty()) return;
    // Measured again so that the placement uses the children's present widths.
    CalculateLayoutInputHorizontal();
    const float inner = self->rect().width - static_cast<float>(padding->horizontal());
    const float content = preferred_.x - static_cast<float>(padding->horizontal());
    // Overfull content gives 0, so children are not shrunk to fit.
    const float free = std::max(inner - content, 0.0f);
    // With 100 inside, three children of 20 and spacing 5, content is 70, free is 30 and each slot
    // grows by 10 to 30.
    const float extra = childForceExpandWidth ? free / static_cast<float>(children.size()) : 0;
    // The remainder picks left, centre or right as 0, 1 or 2, and half of it is the share of the
    // spare width put before the content.
    const int column = static_cast<int>(childAlignment) % 3;
    float x =
        static_cast<float>(padding->left) + (childForceExpandWidth ? 0 : (inner - content) * column * 0.5f);
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* c = children[i];
        float w = c->rect().width;
        float slot = w + extra;
        if (childControlWidth) {
            w = slot;
            c->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, w);
        }
        c->SetAnchorMin({0, 1});
        c->SetAnchorMax({0, 1});
        Vector2 at = c->anchoredPosition();
        // The anchored position is that of the pivot, so the pivot's share of the width is added
        // to the child's left edge.
        at.x = x + (slot - w) * column * 0.5f + c->pivot().x * w;
        c->SetAnchoredPosition(at);
        x += slot + spacing;
    }
}

void HorizontalLayoutGroup::SetLayoutVertical() {
    auto* self = RectTransform::Of(sceneObject());
    if (!self) return;
    const float inner = self->rect().height - static_cast<float>(padding->vertical());
    const int row = static_cast<int>(childAlignment) / 3;
    for (RectTransform* c : Children()) {
        float h = c->rect().height;
        if (childControlHeight) {
            h = childForceExpandHeight ? inner : h;
            c->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, h);
        }
        float top = static_cast<float>(padding->top) + (inner - h) * row * 0.5f;
        Vector2 at = c->anchoredPosition();
        // Y grows upward from the top anchor, hence the signs: top 10, height 40 and pivot 0.5
        // give -30.
        at.y = -top - (1 - c->pivot().y) * h;
        c->SetAnchoredPosition(at);
    }
}

// The offsets are copied by value into this group's own padding object, so a clone and its source
// can be edited apart.
void HorizontalLayoutGroup::CopyFrom(const Component& source, const CloneMap& map) {
    LayoutGroup::CopyFrom(source, map);
    auto& from = static_cast<const HorizontalLayoutGroup&>(source);
    spacing = from.spacing;
    *padding = *from.padding;
    childAlignment = from.childAlignment;
    childControlWidth = from.childControlWidth;
    childControlHeight = from.childControlHeight;
    childForceExpandWidth = from.childForceExpandWidth;
    childForceExpandHeight = from.childForceExpandHeight;
}

}  // namespace VornEngine
