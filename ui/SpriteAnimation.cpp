/*
 * Steps an image through a list of sprites: while playing, Update gathers frame time and moves on
 * by one frame once enough has passed. Two flags and the current frame steer it; the control
 * methods set them and Update works out the next frame, which it shows, wraps or passes to End.
 * Awake must have found the image, or Update and ShowFrame return early.
 */
#include "ui/SpriteAnimation.h"

#include <limits>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/SceneObject.h"
#include "ui/ProtectedLuaCall.h"

using namespace VornEngine;

namespace Qel::UI {

void SpriteAnimation::Awake() {
    spriteRenderer = sceneObject()->GetComponent<Image>();
}

void SpriteAnimation::Start() {
    if (AutoPlay)
        Play();
    else
        IsPlaying = false;
}

void SpriteAnimation::Play() {
    IsPlaying = true;
    Foward = true;
}

void SpriteAnimation::PlayReverse() {
    IsPlaying = true;
    Foward = false;
}

void SpriteAnimation::Pause() {
    IsPlaying = false;
}

void SpriteAnimation::Resume() {
    IsPlaying = true;
}

void SpriteAnimation::Stop() {
    mCurFrame = 0;
    ShowFrame(0);
    IsPlaying = false;
}

void SpriteAnimation::Rewind() {
    mCurFrame = 0;
    ShowFrame(0);
    IsPlaying = true;
    Foward = true;
}

void SpriteAnimation::SetCurFrame(int32_t curFrame) {
    mCurFrame = curFrame;
}

void SpriteAnimation::ShowFrame(int32_t index) {
    Image* image = spriteRenderer.get();
    if (!image || index < 0 || index >= FrameCount()) return;
    image->sprite = SpriteFrames[static_cast<size_t>(index)];
}

void SpriteAnimation::Update() {
    if (!IsPlaying || SpriteFrames.empty() || !spriteRenderer) return;
    mDelta += Engine::Get().deltaTime();
    // At 5 FPS a step needs more than 0.2 seconds; an FPS of 0 makes the limit infinite, so no
    // step comes.
    if (!(mDelta > 1 / FPS)) return;
    mDelta = 0;
    // In 64 bits, so that a frame set far out by SetCurFrame cannot overflow.
    int64_t next = int64_t{mCurFrame} + (Foward ? 1 : -1);
    if (next < FrameCount()) {
        if (next >= 0) {
            mCurFrame = static_cast<int32_t>(next);
            ShowFrame(mCurFrame);
        } else if (Loop) {
            mCurFrame = FrameCount() - 1;
            ShowFrame(mCurFrame);
        } else {
            mCurFrame = next < std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::min()
                                                                   : static_cast<int32_t>(next);
            End("aback");
        }
    } else if (Loop) {
        mCurFrame = 0;
        ShowFrame(0);
    } else {
        // The index rests one past the end: with 4 frames it is 4, so PlayReverse shows frame 3
        // next.
        mCurFrame = next > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                               : static_cast<int32_t>(next);
        End("foward");
    }
}

void SpriteAnimation::End(const char* word) {
    // Cleared before the callback, so that a Play called inside it is kept.
    IsPlaying = false;
    // complete may destroy this component, so the handle is tested before a member is read again.
    Handle<SpriteAnimation> self(this);
    ProtectedLuaCall(complete, std::string(word));
    if (self && AutoRemove) Object::Destroy(sceneObject());
}

}  // namespace Qel::UI
