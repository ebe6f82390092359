#pragma once
// A flip-book on the UI image of its object: the sprites of SpriteFrames shown one after another,
// one step each time more than 1 / FPS seconds have gathered since the last (time beyond the step
// is dropped), forwards or backwards. Passing either end wraps round with Loop; otherwise the
// play ends there: IsPlaying goes false, the last frame shown stays, complete is told "foward"
// (passed the end) or "aback" (passed the start), and with AutoRemove the object is destroyed.
// Without frames, or without an image on its object, it does not advance and shows nothing.
// complete runs protected (an error is logged) and is kept until replaced or the component goes
// away. Main thread only; the steps run in Update.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/lua/LuaRef.h"

namespace VornEngine {
class Image;
}

namespace Qel::UI {

class SpriteAnimation : public VornEngine::Component {
public:
    float FPS = 5;
    std::vector<std::shared_ptr<VornEngine::Sprite>> SpriteFrames;
    bool IsPlaying = false;
    bool Foward = true;
    bool AutoPlay = false;
    bool Loop = false;
    bool AutoRemove = false;
    VornEngine::Lua::LuaFunction complete;  // (direction word)

    int32_t FrameCount() const { return static_cast<int32_t>(SpriteFrames.size()); }

    void Play();
    void PlayReverse();
    void Pause();
    void Resume();
    void Stop();
    void Rewind();
    // The next step goes on from curFrame; nothing is shown now.
    void SetCurFrame(int32_t curFrame);

    int32_t curFrame() const { return mCurFrame; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ShowFrame(int32_t index);
    void End(const char* word);

    VornEngine::Handle<VornEngine::Image> spriteRenderer;
    int32_t mCurFrame = 0;
    float mDelta = 0;
};

}  // namespace Qel::UI
