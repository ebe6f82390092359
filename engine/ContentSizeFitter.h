#pragma once
// Sizes its element to the preferred size of the horizontal layout group on the same object,
// per axis (unconstrained leaves the axis alone). It acts in an immediate rebuild
// (RebuildLayoutNow), between a group's input and its placement. Main thread only.
#include <cstdint>

#include "engine/Component.h"

namespace VornEngine {

class RectTransform;

class ContentSizeFitter : public Component {
public:
    enum class FitMode : int32_t { Unconstrained = 0, PreferredSize = 1 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal();
    void SetLayoutVertical();

    // Lays the element out at once: its enabled horizontal layout group's input, its enabled
    // fitter, then the group's placement, first across and then down.
    static void RebuildLayoutNow(RectTransform* element);

protected:
    void CopyFrom(const Component& source, const CloneMap& map) override;
};

}  // namespace VornEngine
