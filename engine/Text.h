#pragma once
// A text widget: the string it shows and how it is laid out. Its mesh is built by
// UpdateGeometry through OnPopulateMesh, which a derived widget may replace; by default the
// cached generator lays the text out in the element's rectangle and its quads are scaled from
// pixels to units (1 / pixelsPerUnit). The layout reads preferredWidth and preferredHeight from
// the layout generator. When the font's texture is rebuilt the widget marks its geometry dirty,
// unless it is building its mesh at that moment (a build rasterises glyphs itself). The default
// build also keeps the links of the rich text (link markup) in the element's local space.
// Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Font.h"
#include "engine/Graphic.h"
#include "engine/Rect.h"
#include "engine/TextGenerator.h"
#include "engine/VertexBuilder.h"

namespace VornEngine {

class Canvas;

// A link of the shown text; UTF-8 texts, boxes in the element's local space.
struct TextLinkInfo {
    std::string linkId;
    std::string linkText;
    int firstCharacterIndex = 0;
    int characterCount = 0;
    std::vector<Rect> characterBoxes;
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    Text() = default;
    ~Text() override;
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    const std::shared_ptr<Font>& font() const { return font_; }
    void SetFont(std::shared_ptr<Font> font);

    // Canvas pixels per unit: the scale factor of the nearest canvas above (1 without one).
    float pixelsPerUnit() const;
    // Settings for laying the text out in a rectangle of the given size at this widget's pivot.
    TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
    TextGenerator& cachedTextGenerator() { return generator_; }
    TextGenerator& cachedTextGeneratorForLayout() { return layoutGenerator_; }

    virtual float preferredWidth();
    virtual float preferredHeight();

    // Rebuilds the mesh now.
    void UpdateGeometry();
    const VertexBuilder& mesh() const { return mesh_; }
    // The links of the last mesh build, in text order.
    const std::vector<TextLinkInfo>& linkInfo() const { return links_; }
    bool geometryDirty() const { return geometryDirty_; }

    // A point in the element's local space snapped to its canvas's pixel grid.
    Vector2 PixelAdjustPoint(Vector2 point) const;
    Canvas* canvas() const;

protected:
    virtual void OnPopulateMesh(VertexBuilder& builder);
    // Reacts to a rebuild of the font's texture unless suppressed.
    void FontTextureChanged();
    bool disableFontTextureRebuiltCallback_ = false;

    void CopyFrom(const Component& source, const CloneMap& map) override;

private:
    std::shared_ptr<Font> font_;
    int rebuiltSubscription_ = 0;
    TextGenerator generator_;
    TextGenerator layoutGenerator_;
    VertexBuilder mesh_;
    std::vector<TextLinkInfo> links_;
    bool geometryDirty_ = true;
};

}  // namespace VornEngine
