#pragma once
// Lines up the active children of its element from left to right: `spacing` between them,
// `padding` inside the element, the row placed by `childAlignment` (0 to 8: upper, middle,
// lower by left, centre, right). Children keep their size unless the group controls it (then
// each takes its slot's width or the content height); with force-expand the free width is
// shared out among the slots. Children are anchored to the element's top-left corner. The
// preferred size (content plus padding) is known after CalculateLayoutInput*. Main thread only.
#include <memory>
#include <vector>

#include "engine/LayoutGroup.h"
#include "engine/RectOffset.h"
#include "engine/TextGenerator.h"
#include "engine/Vector.h"

namespace VornEngine {

class RectTransform;

class HorizontalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // Shared so that a script holding the offsets edits this group's padding; never null.
    std::shared_ptr<RectOffset> padding = std::make_shared<RectOffset>();
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    float preferredWidth() const { return preferred_.x; }
    float preferredHeight() const { return preferred_.y; }

protected:
    void CopyFrom(const Component& source, const CloneMap& map) override;

private:
    std::vector<RectTransform*> Children() const;
    Vector2 preferred_;
};

}  // namespace VornEngine
