/*
 * Builds one quad for a sprite: its pixel size becomes world units, its pivot lands on the
 * object's origin, and its rectangle becomes texture coordinates. Returns false with cleared
 * output when the sprite is absent or has no area.
 */
#include "engine/SpriteRenderer.h"

#include "engine/Transform.h"

namespace VornEngine {

bool SpriteRenderer::BuildGeometry(RendererGeometry& out) const {
    out.Clear();
    if (!sprite || sprite->width <= 0 || sprite->height <= 0) return false;
    const float w = static_cast<float>(sprite->width) / kPixelsPerUnit;
    const float h = static_cast<float>(sprite->height) / kPixelsPerUnit;
    // A 200 by 100 sprite with pivot (0.5, 0.5) spans x from -1 to 1 and y from -0.5 to 0.5.
    const float left = -sprite->pivot.x * w, bottom = -sprite->pivot.y * h;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (sprite->texture && sprite->texture->width() > 0 && sprite->texture->height() > 0) {
        const float tw = static_cast<float>(sprite->texture->width());
        const float th = static_cast<float>(sprite->texture->height());
        u0 = sprite->rect.xMin() / tw;
        u1 = sprite->rect.xMax() / tw;
        v0 = sprite->rect.yMin() / th;
        v1 = sprite->rect.yMax() / th;
    }
    // Flipping swaps texture coordinates, not corners, so the triangles keep their winding.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const Vector3 corners[4] = {
        {left, bottom, 0}, {left, bottom + h, 0}, {left + w, bottom + h, 0}, {left + w, bottom, 0}};
    const Vector2 uvs[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    for (int i = 0; i < 4; ++i) {
        out.positions.push_back(transform().TransformPoint(corners[i]));
        out.uv.push_back(uvs[i]);
        out.colors.push_back(color);
    }
    out.indices = {0, 1, 2, 2, 3, 0};
    out.texture = sprite->texture;
    return true;
}

}  // namespace VornEngine
