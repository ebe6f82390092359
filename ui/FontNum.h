#pragma once
// Shows a short text (digits, capitals, "+-./()" and "b", "k", "m") as one child image per
// glyph, lined up by a horizontal layout group on the element that is enabled only for the one
// immediate rebuild of each text (with the element's content-size fitter, when it has one).
// Glyph objects "font_num_{k}" are pooled under the child "font_cache" and never destroyed
// while playing; slot k always serves the k-th drawn glyph. With the playing flag off every
// SetString initialises in full (clearing the pool). Main thread only; driven by Lua and the
// engine (Awake initialises, OnEnable after that redraws).
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/TextGenerator.h"

namespace VornEngine {
class ContentSizeFitter;
class HorizontalLayoutGroup;
class RectTransform;
class SceneObject;
}  // namespace VornEngine

namespace Qel::UI {

class FontNum : public VornEngine::Component {
public:
    using SpriteRef = std::shared_ptr<VornEngine::Sprite>;

    std::string num;
    float interval = 0;
    VornEngine::TextAnchor alignment = VornEngine::TextAnchor::MiddleCenter;
    std::vector<SpriteRef> sprites;
    std::vector<SpriteRef> letter_sprites;
    SpriteRef add_sprite, sub_sprite, point_sprite, slash_sprite;
    SpriteRef parenthesis_l, parenthesis_r, parenthesis_b, parenthesis_m, parenthesis_k;

    void SetString(const std::string& num);
    const std::string& GetString() const { return num; }
    void AutoSize();
    // Destroys every child of the element now and empties the pool.
    void clear();

    // The pooled glyph objects, in pool order (tests and tools).
    std::vector<VornEngine::SceneObject*> pool() const;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Init();
    void EnsureHolder();
    SpriteRef GlyphFor(char c) const;
    VornEngine::SceneObject* TakeSlot(size_t k);

    std::vector<VornEngine::Handle<VornEngine::SceneObject>> sp_list;
    VornEngine::Handle<VornEngine::HorizontalLayoutGroup> layout;
    VornEngine::Handle<VornEngine::ContentSizeFitter> fitter;
    VornEngine::Handle<VornEngine::SceneObject> go_cache;
    VornEngine::Handle<VornEngine::RectTransform> rt;
    bool init = false;
};

}  // namespace Qel::UI
