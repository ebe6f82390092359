#pragma once
// Draws a sprite in the world, tinted by `color` and mirrored on either axis, one world unit per
// hundred pixels, centred on the sprite's pivot.
#include <memory>

#include "engine/Renderer.h"
#include "engine/Sprite.h"

namespace VornEngine {

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;

    static constexpr float kPixelsPerUnit = 100;
    bool BuildGeometry(RendererGeometry& out) const override;

protected:
    void CopyFrom(const Component& source, const CloneMap& map) override {
        Renderer::CopyFrom(source, map);
        auto& from = static_cast<const SpriteRenderer&>(source);
        sprite = from.sprite;
        color = from.color;
        flipX = from.flipX;
        flipY = from.flipY;
    }
};

}  // namespace VornEngine
