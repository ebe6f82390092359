// Glyph metrics and the font texture, checked against FreeType read directly.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

#include "engine/FontRegistry.h"

using namespace VornEngine;

namespace {

// Measures glyphs through fonts from the registry and compares them with the same file opened by
// FreeType directly, so the expected numbers come from the face itself. The fixture registers that
// file as "sans" before each test and resets the registry around it. Other tests cover the
// registry's fallback for unknown names, and the font texture, which takes glyphs on request and
// announces through textureRebuilt when it had to be rebuilt.
constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Direct {
    int advance, minX, maxX, minY, maxY;
};

// Opens its own FreeType library and face on each call and releases both, so no state is shared
// with the font under test.
Direct ReadDirect(const char* path, char32_t c, int size) {
    FT_Library lib;
    FT_Face face;
    EXPECT_EQ(FT_Init_FreeType(&lib), 0);
    EXPECT_EQ(FT_New_Face(lib, path, 0, &face), 0);
    FT_Set_Pixel_Sizes(face, 0, size);
    // FT_LOAD_NO_BITMAP passes over bitmaps embedded in the face, so the metrics come from the
    // scaled outline.
    FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP);
    const auto& m = face->glyph->metrics;
    // FreeType gives these values in 1/64 pixel. Adding 32 before the shift rounds the advance to
    // the nearest pixel: 600 (9.375 pixels) gives 632 >> 6 = 9. The box is rounded outward, floor
    // for the minima and ceil for the maxima, so that it covers the whole outline: a left bearing
    // of -10 gives minX = -1.
    Direct d{static_cast<int>((face->glyph->advance.x + 32) >> 6),
             static_cast<int>(std::floor(m.horiBearingX / 64.0)),
             static_cast<int>(std::ceil((m.horiBearingX + m.width) / 64.0)),
             static_cast<int>(std::floor((m.horiBearingY - m.height) / 64.0)),
             static_cast<int>(std::ceil(m.horiBearingY / 64.0))};
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return d;
}

class FontMetricsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FontRegistry::Reset();
        FontRegistry::Register("sans", kSans);
    }
    void TearDown() override { FontRegistry::Reset(); }
};

}  // namespace

TEST_F(FontMetricsTest, MetricsMatchFreeTypeAcrossCharactersAndSizes) {
    auto font = FontRegistry::Get("sans");
    ASSERT_TRUE(font);
    struct Case {
        char32_t c;
        int size;
    } cases[] = {{U'A', 20}, {U'g', 20}, {U'%', 24}, {U'W', 13}, {U'.', 40}, {U'\u00e9', 25}};
    for (auto [c, size] : cases) {
        Direct d = ReadDirect(kSans, c, size);
        const GlyphInfo& g = font->Glyph(c, size, FontStyle::Normal);
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_TRUE(g.present);
        EXPECT_EQ(g.advance, d.advance);
        EXPECT_EQ(g.minX, d.minX);
        EXPECT_EQ(g.maxX, d.maxX);
        EXPECT_EQ(g.minY, d.minY);
        EXPECT_EQ(g.maxY, d.maxY);
    }
}

TEST_F(FontMetricsTest, StylesSizesAndMissingCharacters) {
    auto font = FontRegistry::Get("sans");
    // Bold is wider than normal; a size below 1 and a character the face lacks measure nothing.
    EXPECT_GT(font->Glyph(U'm', 30, FontStyle::Bold).advance,
              font->Glyph(U'm', 30, FontStyle::Normal).advance);
    EXPECT_EQ(font->Glyph(U'm', 0, FontStyle::Normal).advance, 0);
    const GlyphInfo& missing = font->Glyph(U'\U0010FFFD', 20, FontStyle::Normal);
    EXPECT_FALSE(missing.present);
    EXPECT_EQ(missing.advance, 0);
    EXPECT_FALSE(font->HasCharacter(U'\U0010FFFD'));
    EXPECT_TRUE(font->HasCharacter(U'A'));
}

TEST_F(FontMetricsTest, RegistryMapsUnknownNamesToTheDefaultAndSharesFonts) {
    EXPECT_EQ(FontRegistry::PathOf("HarmonyOS_Sans_SC_Bold"), FontRegistry::kDefaultFontPath);
    EXPECT_EQ(FontRegistry::PathOf("sans"), kSans);
    auto a = FontRegistry::Get("HarmonyOS_Sans_SC_Bold");
    ASSERT_TRUE(a);
    // Asking twice by one name gives the same font, so glyphs rasterised through one handle serve
    // the other as well.
    EXPECT_EQ(a, FontRegistry::Get("HarmonyOS_Sans_SC_Bold"));
    EXPECT_EQ(a->Glyph(U'A', 20, FontStyle::Normal).advance,
              ReadDirect(FontRegistry::kDefaultFontPath, U'A', 20).advance);
    // Registering a path that cannot be opened goes through; the failure shows only in Get, which
    // then returns an empty font.
    FontRegistry::Register("broken", "/nonexistent/font.ttf");
    EXPECT_FALSE(FontRegistry::Get("broken"));
}

TEST_F(FontMetricsTest, RasterisedGlyphsLandInTheTextureAndRebuildsAreAnnounced) {
    auto font = FontRegistry::Get("sans");
    int rebuilt = 0;
    font->textureRebuilt.Subscribe([&] { ++rebuilt; });
    font->RequestCharactersInTexture(u"A", 20, FontStyle::Normal);
    const GlyphInfo& a = font->Glyph(U'A', 20, FontStyle::Normal);
    ASSERT_TRUE(a.inTexture);
    EXPECT_EQ(a.at.w, a.maxX - a.minX);
    // Some pixel of the glyph's cell is inked.
    int inked = 0;
    // Pixels lie row by row with width() entries to a row, so (x, y) is at y * width + x. Each
    // comparison adds 1 for a non-zero pixel.
    for (int y = a.at.y; y < a.at.y + a.at.h; ++y)
        for (int x = a.at.x; x < a.at.x + a.at.w; ++x)
            inked += font->texture().pixels()[y * font->texture().width() + x] > 0;
    EXPECT_GT(inked, 10);
    // A single small glyph causes no rebuild, so the count checked after the loop comes from the
    // large sizes alone.
    EXPECT_EQ(rebuilt, 0);
    // Large glyphs at many sizes outgrow the texture: every glyph still has a cell afterwards.
    for (int size = 60; size < 200; size += 10)
        font->RequestCharactersInTexture(u"WMQ@", size, FontStyle::Normal);
    EXPECT_GT(rebuilt, 0);
    font->RequestCharactersInTexture(u"A", 20, FontStyle::Normal);
    EXPECT_TRUE(font->Glyph(U'A', 20, FontStyle::Normal).inTexture);
    // 190 is the last size the loop reaches, so this glyph was placed by its final request. The uv
    // width is the cell's share of the texture's present width, which is why the width is read
    // after the rebuilds.
    const GlyphInfo& big = font->Glyph(U'W', 190, FontStyle::Normal);
    EXPECT_TRUE(big.inTexture);
    EXPECT_NEAR(big.uv.width, static_cast<float>(big.at.w) / font->texture().width(), 1e-6);
}
