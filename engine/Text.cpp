/*
 * Lays out a string with its font and turns the result into quads in the element's local space.
 * Layout runs in canvas pixels: GetGenerationSettings passes pixelsPerUnit as the scale, and both
 * the preferred sizes and OnPopulateMesh divide by it again. Measuring uses a generator of its
 * own, apart from the one that feeds the mesh. SetFont keeps one subscription to the current font,
 * which marks the geometry dirty when its texture changes.
 */
#include "engine/Text.h"

#include <cmath>

#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Utf8.h"

namespace VornEngine {

Text::~Text() {
    // The handler captures this, and the font may outlive the widget.
    if (font_) font_->textureRebuilt.Unsubscribe(rebuiltSubscription_);
}

void Text::SetFont(std::shared_ptr<Font> font) {
    if (font == font_) return;
    if (font_) font_->textureRebuilt.Unsubscribe(rebuiltSubscription_);
    font_ = std::move(font);
    rebuiltSubscription_ = font_ ? font_->textureRebuilt.Subscribe([this] { FontTextureChanged(); }) : 0;
    geometryDirty_ = true;
}

void Text::FontTextureChanged() {
    if (disableFontTextureRebuiltCallback_) return;
    geometryDirty_ = true;
}

Canvas* Text::canvas() const {
    // The search starts at the widget's own object and then climbs the parents.
    for (SceneObject* o = sceneObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

float Text::pixelsPerUnit() const {
    Canvas* c = canvas();
    return c ? c->scaleFactor() : 1;
}

Vector2 Text::PixelAdjustPoint(Vector2 point) const {
    Canvas* c = canvas();
    return c ? c->PixelAdjustPoint(point, transform()) : point;
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
    TextGenerationSettings s;
    s.font = font_;
    s.color = color;
    s.fontSize = fontSize;
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    s.scaleFactor = pixelsPerUnit();
    s.fontStyle = fontStyle;
    s.textAnchor = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.generationExtents = extents;
    if (auto* rt = RectTransform::Of(sceneObject())) s.pivot = rt->pivot();
    return s;
}

static Vector2 ElementSize(const Component& c) {
    auto* rt = RectTransform::Of(c.sceneObject());
    return rt ? rt->rect().size() : Vector2{};
}

float Text::preferredWidth() {
    auto s = GetGenerationSettings({});
    // At a scale factor of 2, a layout 120 pixels wide is reported as 60 units.
    return layoutGenerator_.GetPreferredWidth(Utf8::ToUtf16(text), s) / pixelsPerUnit();
}

float Text::preferredHeight() {
    // Wrapped height depends on the width, so the element's current width is passed.
    auto s = GetGenerationSettings({ElementSize(*this).x, 0});
    return layoutGenerator_.GetPreferredHeight(Utf8::ToUtf16(text), s) / pixelsPerUnit();
}

void Text::UpdateGeometry() {
    OnPopulateMesh(mesh_);
    geometryDirty_ = false;
}

void Text::OnPopulateMesh(VertexBuilder& builder) {
    links_.clear();
    if (!font_) return;
    disableFontTextureRebuiltCallback_ = true;
    generator_.Populate(Utf8::ToUtf16(text), GetGenerationSettings(ElementSize(*this)));
    builder.Clear();
    const auto& verts = generator_.verts();
    const float u = 1 / pixelsPerUnit();
    Vector2 offset;
    // The shift that snaps the first vertex to the pixel grid is applied to every vertex, so
    // glyphs keep their spacing: a first x of 10.3 snapped to 10 moves them all by -0.3.
    if (!verts.empty()) {
        Vector2 first{verts[0].position.x * u, verts[0].position.y * u};
        offset = PixelAdjustPoint(first) - first;
    }
    UIVertex quad[4];
    // Four vertices in a row make one quad, added when the fourth arrives; a trailing group of
    // fewer is not added.
    for (size_t i = 0; i < verts.size(); ++i) {
        UIVertex& v = quad[i % 4] = verts[i];
        v.position = v.position * u;
        v.position.x += offset.x;
        v.position.y += offset.y;
        if (i % 4 == 3) builder.AddQuad(quad);
    }
    // Link boxes get the same scale and shift as the glyphs, so they line up with the mesh.
    for (const TextLink& l : generator_.links()) {
        TextLinkInfo& info = links_.emplace_back();
        info.linkId = Utf8::FromUtf16(l.id);
        info.linkText = Utf8::FromUtf16(l.text);
        info.firstCharacterIndex = l.firstCharacter;
        info.characterCount = l.characterCount;
        for (const Rect& b : l.characterBoxes)
            info.characterBoxes.push_back(
                {b.x * u + offset.x, b.y * u + offset.y, b.width * u, b.height * u});
    }
    disableFontTextureRebuiltCallback_ = false;
}

void Text::CopyFrom(const Component& source, const CloneMap& map) {
    Graphic::CopyFrom(source, map);
    auto& from = static_cast<const Text&>(source);
    text = from.text;
    fontSize = from.fontSize;
    fontStyle = from.fontStyle;
    lineSpacing = from.lineSpacing;
    supportRichText = from.supportRichText;
    alignment = from.alignment;
    horizontalOverflow = from.horizontalOverflow;
    verticalOverflow = from.verticalOverflow;
    // Goes through SetFont so that the copy subscribes with its own handler.
    SetFont(from.font_);
}

}  // namespace VornEngine
