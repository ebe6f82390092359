// The text generator's quads (one per UTF-16 unit, markup none, wrapping, anchors) and its
// preferred sizes, with DejaVu Sans so that advances are known from the font.
#include <gtest/gtest.h>

#include "engine/FontRegistry.h"
#include "engine/TextGenerator.h"

using namespace VornEngine;

namespace {

class TextGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        FontRegistry::Reset();
        FontRegistry::Register("sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        font = FontRegistry::Get("sans");
        ASSERT_TRUE(font);
        settings.font = font;
        settings.fontSize = 20;
        settings.horizontalOverflow = HorizontalWrapMode::Overflow;
        settings.verticalOverflow = VerticalWrapMode::Overflow;
        settings.pivot = {0, 0};
        settings.generationExtents = {1000, 100};
    }
    void TearDown() override { FontRegistry::Reset(); }
    int Advance(char32_t c, int size = 20) { return font->Glyph(c, size, FontStyle::Normal).advance; }

    std::shared_ptr<Font> font;
    TextGenerationSettings settings;
    TextGenerator gen;
};

}  // namespace

TEST_F(TextGeneratorTest, OneQuadPerUtf16UnitAndNoneForMarkup) {
    struct Case {
        std::u16string text;
        bool rich;
        int quads;
        const char* fault;
    } cases[] = {
        {u"ab c", true, 4, "a space is an empty quad"},
        {u"a\nb", true, 3, "a line break is an empty quad"},
        {u"a\U0001F600b", true, 4, "a surrogate pair gives two quads"},
        {u"<b>a</b><i>b</i>", true, 2, "bold and italic tags give none"},
        {u"<size=30>a</size><color=#ff0000>b</color>", true, 2, "size and colour tags give none"},
        {u"<b>a</b>", false, 8, "with rich text off tags are text"},
        {u"<bold>a<size=>", true, 14, "an unknown or malformed tag is text"},
        {u"", true, 0, "nothing for no text"},
    };
    for (auto& c : cases) {
        settings.richText = c.rich;
        ASSERT_TRUE(gen.Populate(c.text, settings));
        EXPECT_EQ(gen.characterCount(), c.quads) << c.fault;
        EXPECT_EQ(gen.vertexCount(), 4 * c.quads) << c.fault;
    }
    settings.font = nullptr;
    EXPECT_FALSE(gen.Populate(u"a", settings));
    EXPECT_EQ(gen.vertexCount(), 0);
}

TEST_F(TextGeneratorTest, QuadsFollowTheAdvancesInVertexOrder) {
    ASSERT_TRUE(gen.Populate(u"Ta b", settings));
    const auto& v = gen.verts();
    const GlyphInfo& t = font->Glyph(U'T', 20, FontStyle::Normal);
    // upper-left, upper-right, lower-right, lower-left
    EXPECT_EQ(v[0].position.x, static_cast<float>(t.minX));
    EXPECT_EQ(v[1].position.x, static_cast<float>(t.maxX));
    EXPECT_GT(v[0].position.y, v[3].position.y);
    EXPECT_EQ(v[1].position.y, v[0].position.y);
    EXPECT_EQ(v[2].position.x, v[1].position.x);
    EXPECT_EQ(v[3].position.x, v[0].position.x);
    // The space's quad is empty, at the pen after "Ta".
    for (int k = 8; k < 12; ++k)
        EXPECT_EQ(v[k].position.x, static_cast<float>(Advance(U'T') + Advance(U'a')));
    EXPECT_EQ(v[8].position, v[10].position);
    // "b" starts after the space.
    float bx = static_cast<float>(Advance(U'T') + Advance(U'a') + Advance(U' ') +
                                  font->Glyph(U'b', 20, FontStyle::Normal).minX);
    EXPECT_EQ(v[12].position.x, bx);
    // Glyphs carry texture coordinates inside the font texture.
    EXPECT_GT(v[1].uv0.x, v[0].uv0.x);
    EXPECT_GT(v[0].uv0.y, v[3].uv0.y);
}

TEST_F(TextGeneratorTest, ColourTagsColourWhatTheyEnclose) {
    settings.color = {1, 1, 1, 1};
    ASSERT_TRUE(gen.Populate(u"a<color=#ff000080>b</color>c", settings));
    EXPECT_EQ(gen.verts()[0].color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(gen.verts()[4].color.g, 0.0f);
    EXPECT_NEAR(gen.verts()[4].color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(gen.verts()[8].color, (Color{1, 1, 1, 1}));
}

TEST_F(TextGeneratorTest, WrapsAtTheLastSpaceAndBreaksLongWords) {
    settings.horizontalOverflow = HorizontalWrapMode::Wrap;
    const float word = static_cast<float>(Advance(U'a') * 3);
    settings.generationExtents = {word + Advance(U' ') + 2, 200};
    ASSERT_TRUE(gen.Populate(u"aaa aaa", settings));
    EXPECT_EQ(gen.lineCount(), 2);
    const auto& v = gen.verts();
    // The second word starts a new line at the left edge, one line lower.
    EXPECT_EQ(v[16].position.x, v[0].position.x);
    EXPECT_LT(v[16].position.y, v[0].position.y);
    // A word longer than the width is cut where it crosses it.
    settings.generationExtents = {word, 200};
    ASSERT_TRUE(gen.Populate(u"aaaaaaa", settings));
    EXPECT_EQ(gen.lineCount(), 3);
}

TEST_F(TextGeneratorTest, AnchorsPlaceTheLineInTheRectangle) {
    settings.generationExtents = {200, 100};
    const float width = static_cast<float>(Advance(U'a') * 2);
    const float minX = static_cast<float>(font->Glyph(U'a', 20, FontStyle::Normal).minX);
    struct Case {
        TextAnchor anchor;
        float penX;
    } cases[] = {{TextAnchor::UpperLeft, 0},
                 {TextAnchor::MiddleCenter, std::round((200 - width) / 2)},
                 {TextAnchor::LowerRight, 200 - width}};
    for (auto c : cases) {
        settings.textAnchor = c.anchor;
        ASSERT_TRUE(gen.Populate(u"aa", settings));
        EXPECT_EQ(gen.verts()[0].position.x, c.penX + minX) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextGeneratorTest, PreferredSizes) {
    const LineMetrics line = font->Line(20);
    EXPECT_EQ(gen.GetPreferredWidth(u"ab\nabc", settings),
              static_cast<float>(Advance(U'a') + Advance(U'b') + Advance(U'c')));
    EXPECT_EQ(gen.GetPreferredWidth(u"<b></b>ab", settings),
              static_cast<float>(Advance(U'a') + Advance(U'b')));
    EXPECT_EQ(gen.GetPreferredHeight(u"a", settings), static_cast<float>(line.ascent + line.descent));
    EXPECT_EQ(gen.GetPreferredHeight(u"a\nb", settings),
              static_cast<float>(line.lineHeight + line.ascent + line.descent));
    // The scale factor scales the pixel sizes.
    settings.scaleFactor = 2;
    EXPECT_EQ(gen.GetPreferredWidth(u"ab", settings),
              static_cast<float>(Advance(U'a', 40) + Advance(U'b', 40)));
}
