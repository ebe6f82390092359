/*
 * Glyphs are measured first and rasterised later, both through the one FreeType face. Entry caches
 * the metrics under a key of code point, size and style; RequestCharactersInTexture decodes the
 * text and has Rasterise put missing bitmaps into the atlas, repairing the cached coordinates
 * whenever the atlas is rebuilt. The face holds a single current size and a single glyph slot, so
 * every load goes through SetSize and its result must be read before the next load.
 */
#include "engine/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>

namespace VornEngine {
namespace {

constexpr int kMaxSize = 2048;

FT_Library Library() {
    // One library for the process; FreeType keeps no per-thread state beyond it.
    static FT_Library library = [] {
        // A failed initialisation is kept as nullptr and not tried again, so every later Open
        // returns nullptr.
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return library;
}

// The style takes the low 2 bits, the size the bits above and the code point the upper half. 'A'
// (65) at size 16 in Bold gives 65 in the upper half and 16 * 4 + 1 = 65 in the lower.
uint64_t Key(char32_t c, int size, FontStyle style) {
    return (static_cast<uint64_t>(c) << 32) | (static_cast<uint64_t>(size) << 2) |
           static_cast<uint64_t>(style);
}

// FreeType measures in 1/64 pixel. Minimums round down and maximums round up so that the
// whole-pixel box covers the glyph: -70 floors to -2 and 70 ceils to 2.
int Floor26(FT_Pos v) {
    return static_cast<int>(std::floor(v / 64.0));
}
int Ceil26(FT_Pos v) {
    return static_cast<int>(std::ceil(v / 64.0));
}

}  // namespace

std::shared_ptr<Font> Font::Open(std::string name, const std::string& path) {
    FT_Library lib = Library();
    FT_Face face = nullptr;
    if (!lib || FT_New_Face(lib, path.c_str(), 0, &face) != 0) return nullptr;
    return std::shared_ptr<Font>(new Font(std::move(name), path, face));
}

Font::Font(std::string name, std::string path, void* face)
    : name_(std::move(name)), path_(std::move(path)), face_(face) {}

Font::~Font() {
    FT_Done_Face(static_cast<FT_Face>(face_));
}

bool Font::SetSize(int size) {
    // Skips the FreeType call when the face already has this size. currentSize_ starts at 0, so
    // the first real size is always set.
    if (size == currentSize_) return true;
    if (FT_Set_Pixel_Sizes(static_cast<FT_Face>(face_), 0, static_cast<FT_UInt>(size)) != 0) return false;
    currentSize_ = size;
    return true;
}

bool Font::LoadGlyph(char32_t c, int size, FontStyle style, bool render) {
    auto face = static_cast<FT_Face>(face_);
    FT_UInt index = FT_Get_Char_Index(face, c);
    // Index 0 is FreeType's answer for a character the face lacks.
    if (index == 0 || !SetSize(size)) return false;
    // Embedded bitmaps are refused so that an outline is loaded, which the slant below needs. Both
    // style changes must come before rendering, which turns the outline into pixels.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) FT_GlyphSlot_Embolden(face->glyph);
    if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) FT_GlyphSlot_Oblique(face->glyph);
    return !render || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
}

GlyphInfo& Font::Entry(char32_t c, int size, FontStyle style) {
    // Capped before the key is built, so sizes 2048 and 3000 share one entry.
    size = std::min(size, kMaxSize);
    auto [it, added] = glyphs_.try_emplace(Key(c, size, style));
    GlyphInfo& g = it->second;
    // Failures are cached too: an entry that could not be loaded stays absent and is not tried
    // again.
    if (!added || size < 1 || !LoadGlyph(c, size, style, false)) return g;
    const FT_Glyph_Metrics& m = static_cast<FT_Face>(face_)->glyph->metrics;
    g.present = true;
    // Adding half a pixel (32) before the shift rounds to the nearest pixel: 620 is 9.69 pixels
    // and gives 652 >> 6 = 10.
    g.advance = static_cast<int>((static_cast<FT_FaceRec*>(face_)->glyph->advance.x + 32) >> 6);
    g.minX = Floor26(m.horiBearingX);
    g.maxX = Ceil26(m.horiBearingX + m.width);
    g.maxY = Ceil26(m.horiBearingY);
    g.minY = Floor26(m.horiBearingY - m.height);
    return g;
}

const GlyphInfo& Font::Glyph(char32_t c, int size, FontStyle style) {
    return Entry(c, size, style);
}

bool Font::HasCharacter(char32_t c) {
    return FT_Get_Char_Index(static_cast<FT_Face>(face_), c) != 0;
}

LineMetrics Font::Line(int size) {
    size = std::min(size, kMaxSize);
    if (size < 1) return {};
    auto [it, added] = lines_.try_emplace(size);
    if (added && SetSize(size)) {
        const FT_Size_Metrics& m = static_cast<FT_Face>(face_)->size->metrics;
        // FreeType's descender is normally negative below the baseline, hence the sign change. If
        // the size could not be set, the zeros stay cached.
        it->second = {Ceil26(m.ascender), Ceil26(-m.descender), Ceil26(m.height)};
    }
    return it->second;
}

void Font::Rasterise(char32_t c, int size, FontStyle style, GlyphInfo& g, bool& rebuilt) {
    if (!g.present || g.inTexture || !LoadGlyph(c, size, style, true)) return;
    const FT_Bitmap& bm = static_cast<FT_Face>(face_)->glyph->bitmap;
    PixelRect at;
    auto place = texture_.Add(static_cast<int>(bm.width), static_cast<int>(bm.rows), bm.buffer, bm.pitch, at);
    // The glyph stays out of the texture, and a later request will try it again.
    if (place == FontTexture::Place::TooLarge) return;
    if (place != FontTexture::Place::Placed) {
        rebuilt = true;
        // After a clearing no cached glyph has pixels any more; after growth the pixel rectangles
        // still hold, but their coordinates depend on the new height. This must run before g is
        // marked below, or a clearing would unmark the glyph just placed.
        for (auto& [key, other] : glyphs_) {
            if (place == FontTexture::Place::Cleared)
                other.inTexture = false;
            else if (other.inTexture)
                other.uv = texture_.UvOf(other.at);
        }
    }
    g.inTexture = true;
    g.at = at;
    g.uv = texture_.UvOf(at);
}

void Font::RequestCharactersInTexture(std::u16string_view text, int size, FontStyle style) {
    size = std::min(size, kMaxSize);
    if (size < 1) return;
    bool rebuilt = false;
    // A second pass places what a clearing of the texture took out during the first.
    for (int pass = 0; pass < 2 && (pass == 0 || rebuilt); ++pass) {
        for (size_t i = 0; i < text.size(); ++i) {
            char32_t c = text[i];
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF) {
                // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
                // extra ++i skips the second half.
                c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                continue;
            }
            // The reference from Entry stays valid while glyphs_ grows, because unordered_map does
            // not move its elements. Glyphs already in the texture return at once, which keeps a
            // second pass cheap.
            Rasterise(c, size, style, Entry(c, size, style), rebuilt);
        }
    }
    if (rebuilt) textureRebuilt.Raise();
}

}  // namespace VornEngine
