#pragma once
// An animation clip: a length in seconds, events at times, and keyed curves. Each curve drives
// one property of an object found by its path below the animated object ("" for the object
// itself, "a/b" for a descendant): a component of the local position or scale, or a channel of
// the colour of the object's UI graphic. Sprite keys switch the sprite of an object's UI image:
// the key in effect at a time is the last one at or before it (the first one before all).
// Sampling writes the pose at a time; a path that names no object, or an object without the
// graphic or image a curve needs, is skipped. Main thread only (sampling touches the scene).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/EnumNames.h"
#include "engine/Sprite.h"

namespace VornEngine {

class SceneObject;

struct AnimationEvent {
    float time = 0;        // seconds from the start of the state
    std::string function;  // the method called
    std::string argument;  // its text
};

enum class AnimatedProperty : uint8_t {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
};

inline constexpr EnumName<AnimatedProperty> kAnimatedPropertyNames[] = {
    {AnimatedProperty::LocalPositionX, "localPosition.x"},
    {AnimatedProperty::LocalPositionY, "localPosition.y"},
    {AnimatedProperty::LocalPositionZ, "localPosition.z"},
    {AnimatedProperty::LocalScaleX, "localScale.x"},
    {AnimatedProperty::LocalScaleY, "localScale.y"},
    {AnimatedProperty::LocalScaleZ, "localScale.z"},
    {AnimatedProperty::ColorR, "color.r"},
    {AnimatedProperty::ColorG, "color.g"},
    {AnimatedProperty::ColorB, "color.b"},
    {AnimatedProperty::ColorA, "color.a"},
};

struct CurveBinding {
    std::string path;
    AnimatedProperty property;
    AnimationCurve curve;
};

struct SpriteKey {
    float time = 0;
    std::shared_ptr<Sprite> sprite;  // none clears the image's sprite
};

struct SpriteBinding {
    std::string path;
    std::vector<SpriteKey> keys;  // in time order
};

class AnimationClip {
public:
    std::string name;
    bool loop = false;  // a state of this clip starts again at its end
    std::vector<AnimationEvent> events;

    AnimationClip() = default;
    AnimationClip(std::string clipName, float clipLength) : name(std::move(clipName)) {
        SetLength(clipLength);
    }

    float length() const { return length_; }
    // A length that is negative or not finite is 0.
    void SetLength(float length);

    void AddEvent(AnimationEvent event) { events.push_back(std::move(event)); }

    // Sets the curve of (path, property), replacing the one it had; a curve without keys removes it.
    void SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve);
    const std::vector<CurveBinding>& curves() const { return curves_; }
    // Adds a sprite key for the image at `path`; a key at a time that already has one replaces
    // it; false (nothing added) for a time that is not finite.
    bool AddSpriteKey(const std::string& path, float time, std::shared_ptr<Sprite> sprite);
    const std::vector<SpriteBinding>& sprites() const { return sprites_; }

    // Writes the pose at `time` to `root` and the objects below it.
    void SampleAnimation(SceneObject* root, float time) const;

private:
    float length_ = 0;
    std::vector<CurveBinding> curves_;
    std::vector<SpriteBinding> sprites_;
};

}  // namespace VornEngine
