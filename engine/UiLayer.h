#pragma once
// The UI layer's part of the frame and its global state. The frame loop calls ProcessInput
// before Update (root canvases laid over the screen, then the queued pointer input) and
// LateFramePass after Update and the routines, before LateUpdate (tweens, root canvases, the
// layout pass). Reset returns the layer's global state to its first state (Engine::Reset):
// queued input and pointer records, event-system settings, tweens, dirty layouts, the clipboard
// and the soft keyboard.
namespace VornEngine {

class UiLayer {
public:
    static void ProcessInput();
    static void LateFramePass(float dt);
    static void Reset();
};

}  // namespace VornEngine
