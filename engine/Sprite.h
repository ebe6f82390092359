#pragma once
// A picture an image widget shows: its name and its size in pixels, and, for a sprite made over
// a texture, that texture, the rectangle of it in pixels and the pivot (fractions of the rectangle).
#include <algorithm>
#include <memory>
#include <string>

#include "engine/Rect.h"
#include "engine/Texture.h"
#include "engine/Vector.h"

namespace VornEngine {

struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::shared_ptr<Texture> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};

    // A sprite over `rect` of `texture`; its size is the rectangle's, rounded to whole pixels
    // (0 for a size that is negative or not a number).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot) {
        auto pixels = [](float v) { return v > 0 ? static_cast<int>(std::min(v, 16777216.0f) + 0.5f) : 0; };
        auto s = std::make_shared<Sprite>();
        s->name = texture ? texture->name() : std::string();
        s->width = pixels(rect.width);
        s->height = pixels(rect.height);
        s->texture = std::move(texture);
        s->rect = rect;
        s->pivot = pivot;
        return s;
    }
};

}  // namespace VornEngine
