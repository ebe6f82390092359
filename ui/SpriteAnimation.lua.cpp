/*
 * Makes the sprite animation available to Lua as Qel.UI.SpriteAnimation, with its settings and
 * state as fields and its playback controls as methods. IsPlaying and Foward are plain fields, so
 * a script can write them without going through Play or Pause. FrameCount is a property computed
 * by a member function from the size of SpriteFrames.
 */
#include "ui/SpriteAnimation.h"
#include "engine/lua/LuaBinding.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindSpriteAnimation(lua_State* L) {
    using Qel::UI::SpriteAnimation;
    Class<SpriteAnimation>(L, "Qel.UI.SpriteAnimation")
        .base<VornEngine::Component>()
        .field("FPS", &SpriteAnimation::FPS)
        .field("SpriteFrames", &SpriteAnimation::SpriteFrames)
        .field("IsPlaying", &SpriteAnimation::IsPlaying)
        .field("Foward", &SpriteAnimation::Foward)
        .field("AutoPlay", &SpriteAnimation::AutoPlay)
        .field("Loop", &SpriteAnimation::Loop)
        .field("AutoRemove", &SpriteAnimation::AutoRemove)
        .field("complete", &SpriteAnimation::complete)
        .property("FrameCount", &SpriteAnimation::FrameCount)
        .method("Play", &SpriteAnimation::Play)
        .method("PlayReverse", &SpriteAnimation::PlayReverse)
        .method("Pause", &SpriteAnimation::Pause)
        .method("Resume", &SpriteAnimation::Resume)
        .method("Stop", &SpriteAnimation::Stop)
        .method("Rewind", &SpriteAnimation::Rewind)
        .method("SetCurFrame", &SpriteAnimation::SetCurFrame);
}
