// EmojiText: where emoji land among the generated quads, the emoji quad's geometry and atlas
// coordinates, the table's parsing, the measurements, and the guarded regular expressions;
// GetStrWidth's three measures.
#include <chrono>

#include "engine/FontRegistry.h"
#include "engine/Text.h"
#include "engine/TextResources.h"
#include "tests/ui/UiLuaFixture.h"
#include "ui/EmojiText.h"
#include "ui/GetStrWidth.h"

using namespace VornEngine;

namespace {

// Columns are separated by tabs, with the tag in the second and the atlas cell's x, y and size in
// the last three. The smile cell has different x and y values, so a swap of the two would fail the
// coordinate checks.
constexpr const char* kTable =
    "id\ttag\tname\tx\ty\tsize\n"
    "1\t[a=smile]\tsmile\t0.25\t0.5\t0.125\n"
    "2\t[a=x1]\tx\t0\t0\t0.125\n"
    "3\t[a=y2]\ty\t0.125\t0\t0.125\n";

class EmojiTextTest : public UiLuaFixture {
protected:
    // The table is shared by all EmojiText instances, so it is reset after the resource is set.
    // The next build with a font then reads kTable and not a table left by an earlier test. The
    // box is 2000 wide and overflow is on, so none of the test strings wraps and quads map to
    // characters in order.
    void SetUp() override {
        UiLuaFixture::SetUp();
        FontRegistry::Reset();
        FontRegistry::Register("sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        TextResources::Reset();
        TextResources::Set("emoji_data", kTable);
        EmojiText::ResetTable();
        auto* rt = Box("emoji", canvas, 0, 0, 2000, 100);
        text = rt->sceneObject()->AddComponent<EmojiText>();
        text->SetFont(FontRegistry::Get("sans"));
        text->fontSize = 20;
        text->horizontalOverflow = HorizontalWrapMode::Overflow;
    }
    void TearDown() override {
        EmojiText::ResetTable();
        TextResources::Reset();
        FontRegistry::Reset();
        UiLuaFixture::TearDown();
    }
    // The quads of the mesh as "c" (a character) or "E" (an emoji: a second channel set).
    std::string Quads(const std::string& t) {
        // UpdateGeometry is called directly, so the mesh is rebuilt at once and no frame has to
        // pass. Several tests call Quads only for this rebuild and ignore the string.
        text->text = t;
        text->UpdateGeometry();
        std::string r;
        const auto& v = text->mesh().vertices();
        // Each quad has four vertices. The cell at 0, 0 is still recognised as an emoji, because
        // the half-pixel inset moves its first coordinate off zero; the second vertex covers a
        // cell without inset, whose right edge is not zero.
        for (size_t i = 0; i < v.size(); i += 4)
            r += v[i].uv1.x != 0 || v[i].uv1.y != 0 || v[i + 1].uv1.x != 0 ? 'E' : 'c';
        return r;
    }
    // Size 20 matches the fontSize given in SetUp; the measurement tests rely on the two being
    // equal.
    int Advance(char32_t c) { return text->font()->Glyph(c, 20, FontStyle::Normal).advance; }

    EmojiText* text = nullptr;
};

}  // namespace

TEST_F(EmojiTextTest, EmojiReplaceTheQuadPairOfTheirTag) {
    struct Case {
        const char* text;
        const char* quads;
        const char* fault;
    } cases[] = {
        {"ab[a=smile]c", "ccEc", "the emoji takes characters 2 and 3"},
        {"[a=x1][a=y2]", "EE", "two emoji in a row at positions 0 and 2"},
        {"[a=zz][a=smile]", "ccE", "an unknown tag before a known one still counts"},
        {"[a=zzzz]a[a=smile]", "cccE", "an unknown tag of another length still counts"},
        {"<color=#ff0000>a</color>[a=smile]", "cE", "markup the generator consumes is not counted"},
        {"<b>a</b><size=30>b</size>[a=smile]", "ccE", "bold and size tags are not counted"},
        {"[a=smile", "cccccccc", "an unclosed tag is text"},
    };
    // A tag is laid out as two "%" characters, and a known one then collapses to a single quad. So
    // "ab[a=smile]c" becomes "ab%%c", and its five character quads end as c, c, E, c. An unknown
    // tag keeps both "%" quads, which is why "[a=zz]" contributes "cc" and the emoji after it
    // starts at position 2. Without the closing bracket nothing is replaced, and the eight
    // characters of "[a=smile" give eight quads.
    for (auto& c : cases) EXPECT_EQ(Quads(c.text), c.quads) << c.fault;
    text->supportRichText = false;
    EXPECT_EQ(Quads("a[a=smile]"), "ccc") << "without rich text the tag shows as %%";
}

TEST_F(EmojiTextTest, EmojiQuadGeometryAndAtlasCoordinates) {
    TextGenerator plain;
    // The extents repeat the size of the box made in SetUp, so the reference "%%" lands exactly
    // where the component lays out its own pair.
    auto settings = text->GetGenerationSettings({2000, 100});
    ASSERT_TRUE(plain.Populate(u"%%", settings));
    const auto& g = plain.verts();
    Quads("[a=smile]");
    const auto& v = text->mesh().vertices();
    ASSERT_EQ(v.size(), 4u);
    // The generator's quad runs from the top left (0) by the right side to the bottom left (3),
    // and the mesh quad is built in the reverse order, so v[0] comes from g[3] and v[3] from g[0].
    // With w = 16 the side s is 24 and the left margin r is 6. The height grows by h above and
    // below, giving h0 + 2h = s, so the square stays centred on the glyph vertically.
    const float w = g[1].position.x - g[0].position.x, h0 = g[1].position.y - g[2].position.y;
    const float s = 2 * w * 0.75f, r = s / 4, h = (s - h0) / 2;
    EXPECT_FLOAT_EQ(v[0].position.x, g[3].position.x + r);
    EXPECT_FLOAT_EQ(v[0].position.y, g[3].position.y - h);
    EXPECT_FLOAT_EQ(v[1].position.x, g[2].position.x + s + r - w);
    EXPECT_FLOAT_EQ(v[2].position.y, g[1].position.y + h);
    EXPECT_FLOAT_EQ(v[3].position.x, g[0].position.x + r);
    // The square's side is 1.5 "%" widths.
    EXPECT_FLOAT_EQ(v[1].position.x - v[0].position.x, s);
    EXPECT_FLOAT_EQ(v[2].position.y - v[1].position.y, s);
    // Half an atlas pixel inside the cell (0.25, 0.5, 0.125) with 32-pixel cells: 1/512.
    const float p = 1.0f / 512;
    // The cell's 0.125 spans 32 pixels, so one pixel is 1/256 and half of one is 1/512. The far
    // corner is 0.25 + 0.125 less the same inset, which keeps sampling from reaching the
    // neighbouring cell.
    EXPECT_FLOAT_EQ(v[0].uv1.x, 0.25f + p);
    EXPECT_FLOAT_EQ(v[0].uv1.y, 0.5f + p);
    EXPECT_FLOAT_EQ(v[2].uv1.x, 0.375f - p);
    EXPECT_FLOAT_EQ(v[2].uv1.y, 0.625f - p);
    // The other attributes are the "%" glyph's.
    EXPECT_EQ(v[0].uv0, g[3].uv0);
    EXPECT_EQ(v[3].color, g[0].color);
    // A cell width of zero or less gives no inset rather than a division by zero.
    text->EmojiWidth = 0;
    Quads("[a=smile]");
    EXPECT_FLOAT_EQ(text->mesh().vertices()[0].uv1.x, 0.25f);
    EXPECT_FLOAT_EQ(text->mesh().vertices()[2].uv1.y, 0.625f);
}

TEST_F(EmojiTextTest, ARoundingOffsetDrawsEveryQuadAsACharacter) {
    // A pixel-perfect canvas together with a position off the whole pixels makes the rounding
    // offset nonzero. In that case the "%%" of the tag stays as two character quads.
    canvas->GetComponent<Canvas>()->pixelPerfect = true;
    RectTransform::Of(text->sceneObject())->SetAnchoredPosition({0.3f, 0.2f});
    EXPECT_EQ(Quads("a[a=smile]"), "ccc");
}

TEST_F(EmojiTextTest, WithoutAFontNothingIsTouched) {
    // This leaves two character quads in the mesh. If the later build without a font did anything,
    // the single tag would replace them with one emoji quad.
    Quads("ab");
    // The build above has already loaded the table, so it must be dropped here for the null check
    // below to mean anything.
    EmojiText::ResetTable();
    text->SetFont(nullptr);
    EXPECT_EQ(Quads("[a=smile]"), "cc");
    EXPECT_EQ(EmojiText::table(), nullptr) << "the table is loaded only by a build with a font";
    int32_t arg = 7;
    EXPECT_EQ(text->CalculateLengthOfText(arg), 0);
    EXPECT_EQ(arg, 7);
}

TEST_F(EmojiTextTest, TableSkipsBadRowsKeepsGoodOnesAndReadsCrlf) {
    // Besides the good rows, the data holds a row without its size column, a blank line, a decimal
    // comma, a repeated tag, and a last row with an exponent and no line end.
    TextResources::Set("emoji_data",
                       "header\r\n"
                       "1\t[a=good]\tg\t0.5\t0.25\t0.125\r\n"
                       "2\t[a=short]\ts\t0.5\t0.25\r\n"
                       "\r\n"
                       "3\t[a=comma]\tc\t0,5\t0.25\t0.125\r\n"
                       "4\t[a=good]\tg\t0.75\t0.75\t0.125\r\n"
                       "5\t[a=late]\tl\t1e-1\t0.5\t0.125");
    Quads("a");
    auto table = EmojiText::table();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->size(), 2u);
    EXPECT_FLOAT_EQ(table->at("[a=good]").x, 0.5f) << "the first of a repeated tag stays";
    EXPECT_FLOAT_EQ(table->at("[a=late]").x, 0.1f)
        << "rows after a bad one are read; CR is not part of a number";
    EXPECT_EQ(text->emojinamedata_str, "[a=good];[a=late];");
    EXPECT_EQ(CountLogged("line 3 skipped"), 1);
    EXPECT_EQ(CountLogged("line 5 skipped"), 1);
    EXPECT_EQ(CountLogged("line 6 skipped: repeats the tag [a=good]"), 1);
    // Loaded once: another instance neither reloads nor lists the tags.
    auto* other = Box("other", canvas, 0, 0, 100, 100)->sceneObject()->AddComponent<EmojiText>();
    other->SetFont(text->font());
    // The resource changes before the second instance builds, so a reload would show as a
    // different table.
    TextResources::Set("emoji_data", kTable);
    other->text = "x";
    other->UpdateGeometry();
    EXPECT_EQ(EmojiText::table(), table);
    EXPECT_EQ(other->emojinamedata_str, "");
}

TEST_F(EmojiTextTest, AMissingTableIsEmpty) {
    TextResources::Remove("emoji_data");
    EXPECT_EQ(Quads("[a=smile]"), "cc");
    // A table that is present but empty differs from the null of one not yet loaded. With no tags
    // known, the emoji above fell back to its two "%" quads.
    ASSERT_TRUE(EmojiText::table());
    EXPECT_TRUE(EmojiText::table()->empty());
}

// Two widths are involved. The returned length uses the font's real advances, while the running
// width adds a fixed 36 for each "%". Five emoji make ten "%" and exactly 360, which is not past
// the limit, so the argument stays -1. With six, the eleventh "%" gives 396, which is written; ten
// emoji still report 396 because later characters do not overwrite it.
TEST_F(EmojiTextTest, CalculateLengthOfTextWritesTheRunningWidthPast360Once) {
    const int percent = Advance(U'%');
    struct Case {
        int emoji;
        int32_t written;
    } cases[] = {{5, -1}, {6, 396}, {10, 396}};
    for (auto c : cases) {
        std::string t;
        for (int k = 0; k < c.emoji; ++k) t += "[a=smile]";
        // The color and size tags must not add to the length, and the size of 30 must not change
        // the advances, which stay those of size 20.
        text->text = "<color=#ff0000><size=30>" + t + "</size></color>";
        int32_t arg = -1;
        EXPECT_EQ(text->CalculateLengthOfText(arg), 2 * c.emoji * percent) << c.emoji;
        EXPECT_EQ(arg, c.written) << c.emoji;
    }
    // Other characters add their advance to the running width.
    ASSERT_GT(30 * Advance(U'a') + 36, 360);
    text->text = std::string(30, 'a') + "[a=smile]";
    int32_t arg = 0;
    text->CalculateLengthOfText(arg);
    EXPECT_EQ(arg, 30 * Advance(U'a') + 36);
}

TEST_F(EmojiTextTest, TextLengthCountsEmojiAndChatElementsAsTwo) {
    struct Case {
        const char* text;
        int length;
    } cases[] = {
        {"[a=abc]hi", 4},
        {"<redpacket id=3>any text at all</redpacket>", 2},
        {"a<assistance>x</assistance>b<system_tip k=v>tip</system_tip>", 6},
        {"<size=20>ab</size>", 2},
        {"<redpacket>a\nb</redpacket>", 26},
        {"<redpacket>open", 15},
    };
    // The sum "a" + element + "b" + element is 1 + 2 + 1 + 2 = 6. An element whose content holds a
    // line break is not recognised, so its characters count one by one: 11 + 3 + 12 = 26. The same
    // goes for an unclosed one, 11 + 4 = 15.
    for (auto& c : cases) {
        text->text = c.text;
        EXPECT_EQ(text->GetTextLength(), c.length) << c.text;
    }
}

TEST_F(EmojiTextTest, StrReplaceIsGuardedAndErrorsReachLua) {
    Global("t", static_cast<Text*>(text));
    EXPECT_EQ(Eval("t:Str_Replace('a1b22c', '[0-9]+', '#')"), "a#b#c");
    lua.DoString("ok, err = pcall(function() return t:Str_Replace('abc', '(', 'x') end)");
    EXPECT_EQ(Eval("ok"), "false");
    EXPECT_NE(Eval("err").find("missing closing parenthesis"), std::string::npos) << Eval("err");
    // A pattern that backtracks catastrophically over 100,000 characters ends in an error.
    auto start = std::chrono::steady_clock::now();
    // The final "b" keeps "$" from matching after the run of "a", so the nested repeats try ever
    // more ways to split the run.
    lua.DoString(
        "ok, err = pcall(function() return t:Str_Replace(string.rep('a', 100000) .. 'b', '(a+)+$', '') end)");
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(Eval("ok"), "false");
    // The message is checked too, so that an unrelated script error cannot pass for the guard.
    EXPECT_NE(Eval("err").find("limit"), std::string::npos) << Eval("err");
    EXPECT_LT(took, std::chrono::seconds(5));
}

TEST_F(EmojiTextTest, LuaNamesAndPreferredSizes) {
    Global("t", static_cast<Text*>(text));
    // Lua has no reference arguments, so the int32_t& comes back as a second result. One emoji
    // adds only 72 to the running width, below 360, so the 5 passed in returns unchanged.
    lua.DoString("t.text = '[a=smile]' t.EmojiWidth = 64 w, arg = t:CalculateLengthOfText(5)");
    EXPECT_EQ(Eval("w"), std::to_string(2 * Advance(U'%')));
    EXPECT_EQ(Eval("arg"), "5");
    EXPECT_EQ(text->EmojiWidth, 64);
    EXPECT_EQ(Eval("t:GetTextLength()"), "2");
    EXPECT_EQ(text->preferredWidth(), static_cast<float>(2 * Advance(U'%')));
    EXPECT_GT(text->preferredHeight(), 0);
}

TEST(GetStrWidthTest, Measures) {
    FontRegistry::Reset();
    auto font = FontRegistry::Get("HarmonyOS_Sans_SC_Bold");
    ASSERT_TRUE(font);
    auto adv = [&](char32_t c, int size) { return font->Glyph(c, size, FontStyle::Normal).advance; };
    // The tag counts as "%%" here, at size 20.
    EXPECT_EQ(GetStrWidth::getStrWidth("ab[a=x]"), adv(U'a', 20) + adv(U'b', 20) + 2 * adv(U'%', 20));
    // get_Str_Width does not replace tags and lays out at size 25.
    int expected = 0;
    // Iterating over the literal also visits its terminating zero, which must add nothing.
    for (char32_t c : U"[a=x]") expected += c ? adv(c, 25) : 0;
    EXPECT_EQ(GetStrWidth::get_Str_Width("[a=x]"), expected);
    struct Case {
        const char* text;
        int length;
    } cases[] = {{"你好ab", 3}, {"你a", 2}, {"a", 1}, {"", 0}, {"[a=x]", 1}, {"\xF0\x9F\x98\x80", 1}};
    // The expected values fit one unit for a wide character and half for a narrow one, rounded up:
    // "你a" is 1.5 and gives 2, "a" is 0.5 and gives 1. The tag counts as "%%", two halves, so 1.
    for (auto& c : cases) EXPECT_EQ(GetStrWidth::get_str_length(c.text), c.length) << c.text;
    FontRegistry::Reset();
}

TEST_F(EmojiTextTest, ScriptsReachTheTextClassesByName) {
    auto* object = SceneObject::Create("o", canvas);
    Global("o", object);
    // Comparing the two results shows that both calls resolve the name to the same component; one
    // of the names includes its namespace.
    for (const char* name : {"EmojiText", "Qel.UI.FontNum", "FontNumEx"})
        EXPECT_EQ(Eval(std::string("o:AddComponent('") + name + "') == o:GetComponent('" + name + "')"), "true")
            << name;
    EXPECT_EQ(Eval("host.GetStrWidth.get_str_length('你好ab')"), "3");
    EXPECT_EQ(Eval("host.GetStrWidth.getStrWidth('') + host.GetStrWidth.get_Str_Width('')"), "0");
    EXPECT_EQ(Eval("host.FontNumEx.HorizontalAlignType.Center"), "1");
}
