#pragma once
// A component that lays out the elements of its object. The layout pass (LayoutPass) runs the
// four steps of every dirty, active and enabled group once per frame, before LateUpdate:
// first CalculateLayoutInputHorizontal (deeper groups first) and SetLayoutHorizontal (outer
// groups first), then the same two for the vertical axis. A group is dirty from SetDirty (or
// LayoutPass::MarkLayoutForRebuild, or being enabled) until the next pass. The steps do nothing
// here; derived groups override them. Main thread only.
#include "engine/Component.h"
#include "engine/LayoutPass.h"

namespace VornEngine {

class LayoutGroup : public Component {
public:
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual void SetLayoutHorizontal() {}
    virtual void SetLayoutVertical() {}

    // Asks for this group's layout in the next pass.
    void SetDirty() { LayoutPass::MarkDirty(this); }

protected:
    void OnEnable() override { SetDirty(); }
};

}  // namespace VornEngine
