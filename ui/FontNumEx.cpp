/*
 * Builds a single mesh from the text and hands it to the element's MeshFilter. Awake maps glyph
 * names to texture cells, looks up the filter, generates the mesh if there is text, and keeps the
 * renderer's material for SetAlpha. SetText regenerates the whole mesh, and the overlay drawing
 * reads its triangles back from the filter.
 */
#include "ui/FontNumEx.h"

#include <memory>

#include "engine/Compositor.h"
#include "engine/Image.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/Utf8.h"

using namespace VornEngine;

void FontNumEx::Awake() {
    BuildNameMap();
    meshFilter = sceneObject()->GetComponent<MeshFilter>();
    if (!_text.empty()) GenerateFilter();
    if (auto* renderer = sceneObject()->GetComponent<MeshRenderer>()) _mat = renderer->material();
}

// Replaces the whole map from indexKey. Awake always calls it; lookups do so only when no map has
// been built yet, which lets them work before Awake.
void FontNumEx::BuildNameMap() {
    dic_s2i.clear();
    for (size_t i = 0; i < indexKey.size(); ++i) dic_s2i[indexKey[i]] = static_cast<int32_t>(i);
    mapBuilt_ = true;
}

int32_t FontNumEx::s2i(const std::string& s) {
    if (!mapBuilt_) BuildNameMap();
    auto it = dic_s2i.find(s);
    return it == dic_s2i.end() ? 999999 : it->second;
}

// If the filter handle is still empty, the new mesh is dropped; the text is kept, and Awake
// generates from it.
void FontNumEx::SetText(const std::string& text) {
    _text = text;
    GenerateFilter();
}

void FontNumEx::SetAlpha(float a) {
    MeshFilter* filter = meshFilter.get();
    if (filter && filter->mesh && _mat) _mat->SetFloat("_AlphaScale", a);
}

void FontNumEx::GenerateFilter() {
    const std::u16string units = Utf8::ToUtf16(_text);
    const int64_t L = static_cast<int64_t>(units.size());
    auto mesh = std::make_shared<Mesh>();
    // Quads share no vertices: each takes 4 vertices and 6 indices, so "12" needs 8 and 12.
    mesh->vertices.resize(static_cast<size_t>(4 * L));
    mesh->uv.resize(static_cast<size_t>(4 * L));
    mesh->triangles.resize(static_cast<size_t>(6 * L));

    float iconWidth = 0;
    Image* icon = sp.get();
    if (icon) {
        if (auto* irt = RectTransform::Of(icon->sceneObject()); irt && icon->sprite)
            irt->SetSizeDelta(
                {static_cast<float>(icon->sprite->width), static_cast<float>(icon->sprite->height)});
        if (auto* irt = RectTransform::Of(icon->sceneObject())) iconWidth = irt->rect().width;
        // With an icon, offx is overwritten by half the icon's width; a value set from outside
        // counts only without one.
        offx = iconWidth / 2;
    }
    float x = offx;
    switch (HAlignType) {
        case HorizontalAlignType::Center:
            // Three characters of width 29 with interval 1 and offx 0 start at -43.5 - 1 = -44.5,
            // and at -89 when right-aligned. The gaps are halved in integers, so a single gap of 3
            // counts as 1 here.
            x = offx - static_cast<float>(L) * static_cast<float>(width) / 2 -
                static_cast<float>((L - 1) * interval / 2);
            break;
        case HorizontalAlignType::Right:
            x = offx - static_cast<float>(L * width) - static_cast<float>((L - 1) * interval);
            break;
        default:
            break;
    }
    if (icon) {
        // The icon sits half its width before the first quad in every alignment: for Left, x is
        // offx, which is that half, so the result is 0.
        float ix = HAlignType == HorizontalAlignType::Center || HAlignType == HorizontalAlignType::Right
                       ? x - iconWidth / 2
                       : 0;
        icon->transform().localPosition = {ix, 0, 0};
    }
    if (!mapBuilt_) BuildNameMap();
    // An odd height puts the extra unit above the middle: 31 gives 16 and -15.
    const float top = static_cast<float>(height - height / 2), bottom = static_cast<float>(-(height / 2));
    const size_t n = indexKey.size();
    for (int64_t q = 0; q < L; ++q) {
        const size_t b = static_cast<size_t>(4 * q);
        mesh->vertices[b] = {x, top, 0};
        mesh->vertices[b + 1] = {x, bottom, 0};
        x += static_cast<float>(width);
        mesh->vertices[b + 2] = {x, top, 0};
        mesh->vertices[b + 3] = {x, bottom, 0};
        float u0 = 0, u1 = 0;
        if (n > 0) {
            const int32_t m = s2i(Utf8::FromUtf16(std::u16string_view(&units[static_cast<size_t>(q)], 1)));
            // Each cell is 1/n wide: place 3 of 10 covers 0.3 to 0.4. The 999999 of an unknown
            // glyph lands far beyond 1, where the texture's wrapping decides what shows.
            u0 = static_cast<float>(m) / static_cast<float>(n);
            u1 = u0 + 1.0f / static_cast<float>(n);
        }
        mesh->uv[b] = {u0, 1};
        mesh->uv[b + 1] = {u0, 0};
        mesh->uv[b + 2] = {u1, 1};
        mesh->uv[b + 3] = {u1, 0};
        x += static_cast<float>(interval);
        const size_t t = static_cast<size_t>(6 * q);
        const int32_t bi = static_cast<int32_t>(b);
        // Corners run top left, bottom left, top right, bottom right. Both triangles share the
        // diagonal from 0 to 3 and wind the same way, so the two halves of a quad face the same
        // side.
        int32_t tri[6] = {bi, bi + 3, bi + 1, bi, bi + 2, bi + 3};
        std::copy(tri, tri + 6, mesh->triangles.begin() + static_cast<long>(t));
    }
    if (MeshFilter* filter = meshFilter.get()) filter->mesh = std::move(mesh);
}

void FontNumEx::OnDrawOverlay() {
    AddEdges({0.5f, 0.5f, 0.5f, 1});
    if (Compositor::selected() != sceneObject()) return;
    // Picks up fields changed without SetText, such as width or interval, before the green edges
    // are drawn.
    GenerateFilter();
    AddEdges({0, 1, 0, 1});
}

void FontNumEx::AddEdges(Color color) {
    MeshFilter* filter = meshFilter.get();
    // Checked before the loop, which uses the mesh's indices without a bounds check of its own.
    if (!filter || !filter->mesh || !filter->mesh->TrianglesValid()) return;
    const Mesh& mesh = *filter->mesh;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const Vector3 a = transform().TransformPoint(mesh.vertices[static_cast<size_t>(mesh.triangles[t])]);
        const Vector3 b =
            transform().TransformPoint(mesh.vertices[static_cast<size_t>(mesh.triangles[t + 1])]);
        const Vector3 c =
            transform().TransformPoint(mesh.vertices[static_cast<size_t>(mesh.triangles[t + 2])]);
        Compositor::AddOverlayLine(a, b, color);
        Compositor::AddOverlayLine(b, c, color);
        Compositor::AddOverlayLine(c, a, color);
    }
}
