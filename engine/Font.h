#pragma once
// A typeface from a font file, read with FreeType: glyph metrics per code point, pixel size and
// style, kept in a cache, and glyph bitmaps rasterised on request into the font's texture. A
// code point the face lacks has advance 0 and no box. Bold and italic are made from the one face
// (emboldened, slanted). When the texture is rebuilt (grown or cleared) every glyph's texture
// coordinates change and textureRebuilt is raised once, at the end of the request that caused
// it. Fonts come from FontRegistry. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Event.h"
#include "engine/FontTexture.h"
#include "engine/Rect.h"

namespace VornEngine {

enum class FontStyle : int32_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// One glyph at one size and style, in whole pixels; y grows up from the baseline.
struct GlyphInfo {
    bool present = false;
    int advance = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    // Valid once rasterised (RequestCharactersInTexture), until the texture is rebuilt.
    bool inTexture = false;
    PixelRect at;
    Rect uv;
};

// Vertical metrics of the face at a pixel size: ascent above and descent below the baseline
// (both positive) and the distance between baselines.
struct LineMetrics {
    int ascent = 0, descent = 0, lineHeight = 0;
};

class Font {
public:
    // Opens the file; nullptr when FreeType cannot read it.
    static std::shared_ptr<Font> Open(std::string name, const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }

    // Sizes below 1 have no glyphs; sizes above 2048 are measured at 2048.
    const GlyphInfo& Glyph(char32_t codePoint, int size, FontStyle style);
    bool HasCharacter(char32_t codePoint);
    LineMetrics Line(int size);

    // Rasterises every code point of the UTF-16 text (a lone surrogate is none) into the texture.
    void RequestCharactersInTexture(std::u16string_view text, int size, FontStyle style);
    const FontTexture& texture() const { return texture_; }

    Event<> textureRebuilt;

private:
    Font(std::string name, std::string path, void* face);
    GlyphInfo& Entry(char32_t codePoint, int size, FontStyle style);
    bool LoadGlyph(char32_t codePoint, int size, FontStyle style, bool render);
    bool SetSize(int size);
    void Rasterise(char32_t codePoint, int size, FontStyle style, GlyphInfo& g, bool& rebuilt);

    std::string name_, path_;
    void* face_;  // FT_Face
    int currentSize_ = 0;
    std::unordered_map<uint64_t, GlyphInfo> glyphs_;
    std::unordered_map<int, LineMetrics> lines_;
    FontTexture texture_;
};

}  // namespace VornEngine
