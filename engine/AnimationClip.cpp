/*
 * Edits a clip's curve and sprite bindings and writes the pose they describe into a scene. The
 * editing methods keep one binding for each path and property, or each path for sprites, and hold
 * sprite keys in time order without duplicates. SampleAnimation relies on that order to find the
 * key in effect by binary search, and writes straight into the transform, graphic or image it
 * finds.
 */
#include "engine/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace VornEngine {
namespace {

SceneObject* Target(SceneObject* root, const std::string& path) {
    // Paths are resolved on each sample and no object pointer is kept, so objects may be renamed,
    // moved or destroyed between samples.
    if (path.empty()) return root;
    Transform* t = root->transform().Find(path);
    return t ? t->sceneObject() : nullptr;
}

void Write(SceneObject* o, AnimatedProperty property, float v) {
    Transform& t = o->transform();
    switch (property) {
        case AnimatedProperty::LocalPositionX:
            t.localPosition.x = v;
            return;
        case AnimatedProperty::LocalPositionY:
            t.localPosition.y = v;
            return;
        case AnimatedProperty::LocalPositionZ:
            t.localPosition.z = v;
            return;
        case AnimatedProperty::LocalScaleX:
            t.localScale.x = v;
            return;
        case AnimatedProperty::LocalScaleY:
            t.localScale.y = v;
            return;
        case AnimatedProperty::LocalScaleZ:
            t.localScale.z = v;
            return;
        default:
            break;
    }
    // The transform properties have returned by now; only colour channels need the component
    // lookup.
    Graphic* g = o->GetComponent<Graphic>();
    if (!g) return;
    switch (property) {
        case AnimatedProperty::ColorR:
            g->color.r = v;
            break;
        case AnimatedProperty::ColorG:
            g->color.g = v;
            break;
        case AnimatedProperty::ColorB:
            g->color.b = v;
            break;
        case AnimatedProperty::ColorA:
            g->color.a = v;
            break;
        default:
            break;
    }
}

}  // namespace

void AnimationClip::SetLength(float length) {
    // NaN already fails the first comparison, so isfinite is there for positive infinity.
    length_ = length > 0 && std::isfinite(length) ? length : 0;
}

void AnimationClip::SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
    auto it = std::find_if(curves_.begin(), curves_.end(),
                           [&](const CurveBinding& b) { return b.property == property && b.path == path; });
    if (curve.keys().empty()) {
        if (it != curves_.end()) curves_.erase(it);
        return;
    }
    if (it != curves_.end())
        it->curve = std::move(curve);
    else
        curves_.push_back({std::move(path), property, std::move(curve)});
}

bool AnimationClip::AddSpriteKey(const std::string& path, float time, std::shared_ptr<Sprite> sprite) {
    // A NaN key would compare false with its neighbours and break the sorted order the searches
    // need.
    if (!std::isfinite(time)) return false;
    auto it = std::find_if(sprites_.begin(), sprites_.end(),
                           [&](const SpriteBinding& b) { return b.path == path; });
    if (it == sprites_.end()) it = sprites_.insert(sprites_.end(), SpriteBinding{path, {}});
    // Finds the first key not earlier than `time`, which is either the one to replace or the place
    // to insert. With keys at 0 and 1, time 0.5 inserts before the second, and time 1 replaces its
    // sprite.
    auto at = std::lower_bound(it->keys.begin(), it->keys.end(), time,
                               [](const SpriteKey& k, float t) { return k.time < t; });
    if (at != it->keys.end() && at->time == time)
        at->sprite = std::move(sprite);
    else
        it->keys.insert(at, SpriteKey{time, std::move(sprite)});
    return true;
}

void AnimationClip::SampleAnimation(SceneObject* root, float time) const {
    if (!root) return;
    for (const CurveBinding& b : curves_)
        if (SceneObject* o = Target(root, b.path)) Write(o, b.property, b.curve.Evaluate(time));
    for (const SpriteBinding& b : sprites_) {
        if (b.keys.empty()) continue;
        SceneObject* o = Target(root, b.path);
        Image* image = o ? o->GetComponent<Image>() : nullptr;
        if (!image) continue;
        // Finds the first key later than `time`; the one before it is in effect. With keys at 0
        // and 0.5, time 0.5 yields the end and so the key at 0.5, while -0.1 yields the first key,
        // which is used itself.
        auto after = std::upper_bound(b.keys.begin(), b.keys.end(), time,
                                      [](float t, const SpriteKey& k) { return t < k.time; });
        image->sprite = (after == b.keys.begin() ? *after : *(after - 1)).sprite;
    }
}

}  // namespace VornEngine
