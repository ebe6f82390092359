#pragma once
// The once-per-frame layout pass over dirty layout groups (see LayoutGroup.h). The frame runs it
// before LateUpdate; a group marked dirty during the pass is laid out in the next frame's pass.
// Main thread only.
namespace VornEngine {

class LayoutGroup;
class RectTransform;

class LayoutPass {
public:
    static void MarkDirty(LayoutGroup* group);
    // Marks the layout groups of the element's object and of every ancestor above it that has
    // layout groups too (up to the first ancestor without one).
    static void MarkLayoutForRebuild(RectTransform* element);
    static bool IsDirty(const LayoutGroup* group);
    static void Run();
    static void Reset();
};

}  // namespace VornEngine
