/*
 * Turns the tile map on the same object into one mesh of quads. Positions (in world space),
 * texture coordinates and colours are pushed in step, so entry n of the three lists describes one
 * vertex.
 */
#include "engine/TilemapRenderer.h"

#include "engine/SceneObject.h"
#include "engine/Tilemap.h"

namespace VornEngine {

bool TilemapRenderer::BuildGeometry(RendererGeometry& out) const {
    out.Clear();
    auto* map = sceneObject()->GetComponent<Tilemap>();
    if (!map) return false;
    const Vector3 size = map->layout().cellSize;
    for (auto& [cell, tile] : map->tiles()) {
        const Sprite* sprite = tile->sprite.get();
        if (!sprite) continue;
        // Holds until the first quad is pushed, so the first sprite met settles the texture for
        // the mesh.
        if (out.positions.empty()) out.texture = sprite->texture;
        if (sprite->texture != out.texture) continue;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        if (const Texture* t = sprite->texture.get(); t && t->width() > 0 && t->height() > 0) {
            const float tw = static_cast<float>(t->width()), th = static_cast<float>(t->height());
            // An x range of 16 to 32 on a texture 64 wide gives u from 0.25 to 0.5.
            u0 = sprite->rect.xMin() / tw;
            u1 = sprite->rect.xMax() / tw;
            v0 = sprite->rect.yMin() / th;
            v1 = sprite->rect.yMax() / th;
        }
        const Vector3 corner = map->CellToLocal(cell);
        const Vector3 corners[4] = {corner, corner + Vector3{0, size.y, 0},
                                    corner + Vector3{size.x, size.y, 0}, corner + Vector3{size.x, 0, 0}};
        const Vector2 uvs[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
        const auto first = static_cast<uint32_t>(out.positions.size());
        for (int i = 0; i < 4; ++i) {
            out.positions.push_back(map->transform().TransformPoint(corners[i]));
            out.uv.push_back(uvs[i]);
            out.colors.push_back(tile->color);
        }
        // Two triangles share corners 0 and 2; the second quad has first = 4 and adds 4, 5, 6, 6,
        // 7, 4.
        for (uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) out.indices.push_back(first + i);
    }
    return !out.indices.empty();
}

}  // namespace VornEngine
