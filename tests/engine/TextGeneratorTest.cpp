// The text generator's quads (one per UTF-16 unit, markup none, wrapping, anchors) and its
// preferred sizes, with DejaVu Sans so that advances are known from the font.
#include <gtest/gtest.h>

#include "engine/FontRegistry.h"
#include "engine/TextGenerator.h"

using namespace VornEngine;

namespace {

// Holds a font and default settings that each test adjusts. Expected positions are computed from
// the font's own glyph data instead of fixed numbers.
class TextGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        FontRegistry::Reset();
        FontRegistry::Register("sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        font = FontRegistry::Get("sans");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a font that cannot be
        // loaded is reported here and never dereferenced in a test.
        ASSERT_TRUE(font);
        settings.font = font;
        settings.fontSize = 20;
        // With both directions overflowing, nothing wraps unless a test asks for it. The pivot at
        // (0, 0) puts the rectangle's lower-left corner at the origin, so line starts can be
        // compared with plain pen positions.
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
    // Counts are in UTF-16 units after markup is removed. In "<bold>a<size=>" neither tag is
    // recognized, so all 6 + 1 + 7 = 14 units get quads.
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
        // Empty quads have four vertices too, so the quad of character i starts at vertex 4 * i
        // whatever the text holds.
        EXPECT_EQ(gen.vertexCount(), 4 * c.quads) << c.fault;
    }
    settings.font = nullptr;
    // A missing font makes Populate return false, whereas empty text succeeds and gives no quads.
    EXPECT_FALSE(gen.Populate(u"a", settings));
    EXPECT_EQ(gen.vertexCount(), 0);
}

TEST_F(TextGeneratorTest, QuadsFollowTheAdvancesInVertexOrder) {
    ASSERT_TRUE(gen.Populate(u"Ta b", settings));
    // Character i owns vertices 4i to 4i + 3: "T" has 0 to 3, the space 8 to 11 and "b" 12 to 15.
    const auto& v = gen.verts();
    const GlyphInfo& t = font->Glyph(U'T', 20, FontStyle::Normal);
    // upper-left, upper-right, lower-right, lower-left
    EXPECT_EQ(v[0].position.x, static_cast<float>(t.minX));
    EXPECT_EQ(v[1].position.x, static_cast<float>(t.maxX));
    // y grows upwards, so the upper edge has the larger value.
    EXPECT_GT(v[0].position.y, v[3].position.y);
    EXPECT_EQ(v[1].position.y, v[0].position.y);
    EXPECT_EQ(v[2].position.x, v[1].position.x);
    EXPECT_EQ(v[3].position.x, v[0].position.x);
    // The space's quad is empty, at the pen after "Ta".
    for (int k = 8; k < 12; ++k)
        EXPECT_EQ(v[k].position.x, static_cast<float>(Advance(U'T') + Advance(U'a')));
    // Opposite corners coincide, so the quad has no area.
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
    // The optional last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(gen.verts()[4].color.a, 128 / 255.0f, 1e-6);
    // Vertex 8 belongs to "c", after the closing tag, where the colour from the settings applies
    // again.
    EXPECT_EQ(gen.verts()[8].color, (Color{1, 1, 1, 1}));
}

TEST_F(TextGeneratorTest, WrapsAtTheLastSpaceAndBreaksLongWords) {
    settings.horizontalOverflow = HorizontalWrapMode::Wrap;
    const float word = static_cast<float>(Advance(U'a') * 3);
    // Room for "aaa", the space and 2 more pixels: the second word does not fit and must move down
    // as a whole.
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
    // Three advances fit exactly, so seven letters break into 3 + 3 + 1.
    EXPECT_EQ(gen.lineCount(), 3);
}

TEST_F(TextGeneratorTest, AnchorsPlaceTheLineInTheRectangle) {
    settings.generationExtents = {200, 100};
    const float width = static_cast<float>(Advance(U'a') * 2);
    const float minX = static_cast<float>(font->Glyph(U'a', 20, FontStyle::Normal).minX);
    // `penX` is where the line's pen starts, not where the glyph's left edge lies. If an advance
    // were 12, the line would be 24 wide and the pens would start at 0, 88 and 176. The centred
    // start is rounded to a whole pixel.
    struct Case {
        TextAnchor anchor;
        float penX;
    } cases[] = {{TextAnchor::UpperLeft, 0},
                 {TextAnchor::MiddleCenter, std::round((200 - width) / 2)},
                 {TextAnchor::LowerRight, 200 - width}};
    for (auto c : cases) {
        settings.textAnchor = c.anchor;
        ASSERT_TRUE(gen.Populate(u"aa", settings));
        // The first vertex is the glyph's left edge, so the glyph's own minX is added to the pen.
        EXPECT_EQ(gen.verts()[0].position.x, c.penX + minX) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextGeneratorTest, PreferredSizes) {
    const LineMetrics line = font->Line(20);
    // The widest line decides, here "abc"; the lines are not added up.
    EXPECT_EQ(gen.GetPreferredWidth(u"ab\nabc", settings),
              static_cast<float>(Advance(U'a') + Advance(U'b') + Advance(U'c')));
    EXPECT_EQ(gen.GetPreferredWidth(u"<b></b>ab", settings),
              static_cast<float>(Advance(U'a') + Advance(U'b')));
    // One line needs ascent plus descent, and each further line adds a line height.
    EXPECT_EQ(gen.GetPreferredHeight(u"a", settings), static_cast<float>(line.ascent + line.descent));
    EXPECT_EQ(gen.GetPreferredHeight(u"a\nb", settings),
              static_cast<float>(line.lineHeight + line.ascent + line.descent));
    // The scale factor scales the pixel sizes.
    settings.scaleFactor = 2;
    // Measured with the glyphs of size 20 * 2 = 40. Advances are whole numbers, so doubling those
    // of size 20 need not give the same result.
    EXPECT_EQ(gen.GetPreferredWidth(u"ab", settings),
              static_cast<float>(Advance(U'a', 40) + Advance(U'b', 40)));
}

TEST_F(TextGeneratorTest, LinkMarkupGivesNoQuadsAndLinksWithTheirCharacters) {
    // `first` and `count` are in characters as displayed, with the markup left out: in "go here or
    // there" the second link starts at 11.
    struct Link {
        std::u16string id, text;
        int first, count;
    };
    // An opening tag without quotes stays text while a closing tag is still taken as markup:
    // "<link=a>b</link>" gives 8 + 1 = 9 quads. With rich text off both tags count, so
    // "<link="a">b</link>" gives 10 + 1 + 7 = 18.
    struct Case {
        std::u16string text;
        bool rich;
        int quads;
        std::vector<Link> links;
        const char* fault;
    } cases[] = {
        {u"go <link=\"a\">here</link> or <link=\"b\">there</link>",
         true,
         16,
         {{u"a", u"here", 3, 4}, {u"b", u"there", 11, 5}},
         "two links in text order, their tags give no quads"},
        {u"<link=\"x y\">ab", true, 2, {{u"x y", u"ab", 0, 2}}, "a link left open ends with the text"},
        {u"<link=\"1\">a<link=\"2\">b</link>c", true, 3, {{u"1", u"a", 0, 1}, {u"2", u"b", 1, 1}},
         "a new link ends the open one; text after the end is in none"},
        {u"a</link>b", true, 2, {}, "an end without a link is markup and nothing else"},
        {u"<link=\"\">a</link>", true, 1, {{u"", u"a", 0, 1}}, "an empty identifier is an identifier"},
        {u"<link=a>b</link>", true, 9, {}, "a link tag without quotes is text"},
        {u"<link=\"a\">b</link>", false, 18, {}, "with rich text off link tags are text"},
        {u"<b><link=\"a\">b</link></b>", true, 1, {{u"a", u"b", 0, 1}}, "links nest in other styles"},
    };
    for (auto& c : cases) {
        settings.richText = c.rich;
        ASSERT_TRUE(gen.Populate(c.text, settings));
        EXPECT_EQ(gen.characterCount(), c.quads) << c.fault;
        // Fatal, because the loop below indexes both lists with the same i.
        ASSERT_EQ(gen.links().size(), c.links.size()) << c.fault;
        for (size_t i = 0; i < c.links.size(); ++i) {
            const TextLink& l = gen.links()[i];
            EXPECT_EQ(l.id, c.links[i].id) << c.fault;
            EXPECT_EQ(l.text, c.links[i].text) << c.fault;
            EXPECT_EQ(l.firstCharacter, c.links[i].first) << c.fault;
            EXPECT_EQ(l.characterCount, c.links[i].count) << c.fault;
            // One box for each character of the link.
            EXPECT_EQ(static_cast<int>(l.characterBoxes.size()), c.links[i].count) << c.fault;
        }
    }
}

TEST_F(TextGeneratorTest, LinkBoxesSpanEachCharactersAdvanceOnItsLine) {
    settings.horizontalOverflow = HorizontalWrapMode::Wrap;
    // Wide enough for "a bb" and the space after it, plus one pixel, so the line must break inside
    // the link.
    settings.generationExtents = {static_cast<float>(Advance('a') + 2 * Advance(' ') + 2 * Advance('b') + 1), 100};
    ASSERT_TRUE(gen.Populate(u"a <link=\"w\">bb cc</link>", settings));
    ASSERT_EQ(gen.links().size(), 1u);
    const auto& boxes = gen.links()[0].characterBoxes;
    // The link's text is "bb cc": boxes 0 and 1 are the b's, 2 is the space and 3 and 4 are the
    // c's.
    ASSERT_EQ(boxes.size(), 5u);
    // "a bb" fits the width; "cc" wraps onto the second line.
    const float x0 = static_cast<float>(Advance('a') + Advance(' '));
    EXPECT_FLOAT_EQ(boxes[0].xMin(), x0);
    // A box is as wide as the character's advance, not as its visible glyph, so neighbouring boxes
    // on a line touch without gaps.
    EXPECT_FLOAT_EQ(boxes[0].width, static_cast<float>(Advance('b')));
    EXPECT_FLOAT_EQ(boxes[1].xMin(), x0 + static_cast<float>(Advance('b')));
    EXPECT_FLOAT_EQ(boxes[3].xMin(), 0) << "the wrapped word starts its line";
    EXPECT_LT(boxes[3].yMax(), boxes[0].yMax()) << "the second line lies below the first";
    // The height is that of the line, the same for "b" and "c" although the glyphs differ in
    // height.
    EXPECT_FLOAT_EQ(boxes[0].height, boxes[3].height);
    // The box holds the glyph drawn for it.
    const auto& v = gen.verts();
    // The link starts at character 2, after "a" and the space, so its first glyph is at vertices 8
    // to 11.
    const int b = gen.links()[0].firstCharacter;
    for (int k = 0; k < 4; ++k) {
        Vector3 p = v[static_cast<size_t>(b * 4 + k)].position;
        // One pixel of tolerance on each side, since a glyph's outline may reach slightly beyond
        // its advance.
        EXPECT_GE(p.x, boxes[0].xMin() - 1);
        EXPECT_LE(p.x, boxes[0].xMax() + 1);
        EXPECT_GE(p.y, boxes[0].yMin() - 1);
        EXPECT_LE(p.y, boxes[0].yMax() + 1);
    }
}
