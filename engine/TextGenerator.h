#pragma once
// Lays out text with a font into quads, one per UTF-16 unit of the text, in text order; each
// quad's vertices run upper-left, upper-right, lower-right, lower-left. Spaces, line breaks, the
// low half of a surrogate pair and code points the face lacks get empty quads (all four vertices
// at the pen). With rich text on, the tags "<b>", "<i>", "<size=N>", "<color=#RRGGBB>" or
// "<color=#RRGGBBAA>" and their ends "</b>", "</i>", "</size>", "</color>" are markup: they get
// no quads and change the style, size or colour of what follows (an end restores what was
// before). "<link="ID">" and "</link>" are markup too: they give no quads and mark what they
// enclose as a link (a new link tag ends an open one; one left open ends with the text); the
// links come in text order with their identifier, text and one box per character, each box the
// character's advance wide and the line's ascent and descent high. Positions are pixels (font size times the
// scale factor) in a rectangle of extents times the scale factor, placed by the pivot, lines placed in it by
// the anchor. The same generator may be filled again and again; its storage is reused. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Font.h"
#include "engine/Rect.h"
#include "engine/UIVertex.h"
#include "engine/Vector.h"

namespace VornEngine {

// Rows upper, middle, lower; columns left, centre, right.
enum class TextAnchor : int32_t {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode : int32_t { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : int32_t { Truncate = 0, Overflow = 1 };

// A link of the laid-out text: its characters are the quads from `firstCharacter` on.
struct TextLink {
    std::u16string id;
    std::u16string text;
    int firstCharacter = 0;
    int characterCount = 0;
    std::vector<Rect> characterBoxes;  // pixels, one per character
};

struct TextGenerationSettings {
    std::shared_ptr<Font> font;
    Color color;
    int fontSize = 14;
    float lineSpacing = 1;
    bool richText = true;
    float scaleFactor = 1;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    Vector2 generationExtents;
    Vector2 pivot{0.5f, 0.5f};
    bool operator==(const TextGenerationSettings&) const = default;
};

class TextGenerator {
public:
    // The length of the markup tag that starts at `at`, or 0 when none does.
    static size_t MarkupLength(std::u16string_view text, size_t at);

    // False (and no vertices) without a font.
    bool Populate(std::u16string_view text, const TextGenerationSettings& settings);
    const std::vector<UIVertex>& verts() const { return verts_; }
    int vertexCount() const { return static_cast<int>(verts_.size()); }
    int characterCount() const { return static_cast<int>(verts_.size() / 4); }
    int lineCount() const { return lineCount_; }
    // The links of the last layout (Populate or a preferred size), in text order; their boxes
    // come from Populate.
    const std::vector<TextLink>& links() const { return links_; }

    // Pixels: the widest line without wrapping, and the height of the lines wrapped within the
    // extents' width (the extents' height not applied).
    float GetPreferredWidth(std::u16string_view text, const TextGenerationSettings& settings);
    float GetPreferredHeight(std::u16string_view text, const TextGenerationSettings& settings);

private:
    struct Unit {
        char32_t codePoint = 0;  // 0: draws nothing
        int size = 0;
        FontStyle style = FontStyle::Normal;
        Color color;
        int advance = 0;
        bool markup = false, space = false, lineBreak = false;
        int line = 0;
        int link = -1;  // index in links_, or -1
        float x = 0;  // pen position within the line
    };
    struct Line {
        float width = 0;
    };
    void Layout(std::u16string_view text, const TextGenerationSettings& settings, bool wrap);

    std::vector<Unit> units_;
    std::vector<Line> lines_;
    std::vector<UIVertex> verts_;
    std::vector<TextLink> links_;
    int lineCount_ = 0;
    int lineHeight_ = 0, ascent_ = 0, descent_ = 0;
    float scale_ = 1;
};

}  // namespace VornEngine
