// Qel.UI.FontNum (glyph choice, the pool, the one layout per text with its fitter, AutoSize,
// clear, the editor mode) and FontNumEx (the mesh's vertices, coordinates and triangles,
// alignment, the icon, the name map, the fade).
#include <cmath>

#include "engine/Application.h"
#include "engine/ContentSizeFitter.h"
#include "engine/HorizontalLayoutGroup.h"
#include "engine/Image.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "tests/ui/UiLuaFixture.h"
#include "ui/FontNum.h"
#include "ui/FontNumEx.h"

using namespace VornEngine;
using Qel::UI::FontNum;

namespace {

// The name identifies the glyph when Shown reads the result back, and the width and height feed
// the layout sums in the tests.
std::shared_ptr<Sprite> Glyph(const std::string& name, int w = 20, int h = 30) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->width = w;
    sprite->height = h;
    return sprite;
}

class FontNumTest : public UiLuaFixture {
protected:
    // A FontNum whose fields are set before it is created, as the editor does.
    FontNum* Make(bool withFitter = false, int digits = 10) {
        element = Box("num", canvas, 0, 0, 300, 40)->sceneObject();
        // The element stays inactive while the fields are filled, so the component first starts
        // with its sprites in place when SetActive(true) runs at the end.
        element->SetActive(false);
        if (withFitter)
            element->AddComponent<ContentSizeFitter>()->horizontalFit =
                ContentSizeFitter::FitMode::PreferredSize;
        auto* f = element->AddComponent<FontNum>();
        // A digit's value is its index in the array, so a smaller count leaves the higher digits
        // without a sprite. Letters work the same way, with A at index 0 and Z at 25.
        for (int d = 0; d < digits; ++d) f->sprites.push_back(Glyph(std::to_string(d)));
        for (char c = 'A'; c <= 'Z'; ++c) f->letter_sprites.push_back(Glyph(std::string(1, c)));
        f->add_sprite = Glyph("+");
        f->sub_sprite = Glyph("-");
        // The point is narrower than the other glyphs, so a layout that assumes equal widths gives
        // a wrong total.
        f->point_sprite = Glyph(".", 8);
        f->slash_sprite = Glyph("/");
        f->parenthesis_l = Glyph("(");
        f->parenthesis_r = Glyph(")");
        f->parenthesis_b = Glyph("b");
        f->parenthesis_m = Glyph("m");
        f->parenthesis_k = Glyph("k");
        f->interval = 2;
        element->SetActive(true);
        return f;
    }
    // The sprite names of the active glyph objects under the element, in child order.
    std::string Shown() const {
        // The name prefix leaves out the holder and children made by others, and the active check
        // leaves out spare glyphs.
        std::string r;
        for (auto& c : element->children())
            if (c->activeSelf() && c->name().rfind("font_num_", 0) == 0)
                r += c->GetComponent<Image>()->sprite->name;
        return r;
    }
    SceneObject* Holder() const {
        // A destroyed holder may still be in the child list after clear, so it must not be taken
        // for the new one.
        for (auto& c : element->children())
            if (c->name() == "font_cache" && !c->IsDestroyed()) return c.get();
        return nullptr;
    }

    SceneObject* element = nullptr;
};

}  // namespace

TEST_F(FontNumTest, GlyphsFollowTheTextAndSkipWhatHasNone) {
    FontNum* f = Make(false, 5);
    struct Case {
        const char* text;
        const char* shown;
        const char* fault;
    } cases[] = {
        {"12.5k", "12.k", "a digit beyond the sprites array is skipped"},
        {"1 2", "12", "a space takes no slot"},
        {"(+3)/4-b", "(+3)/4-b", "signs by their fields"},
        {"AZm", "AZm", "letters by their distance from A"},
        {"x?", "", "characters outside the vocabulary are skipped"},
    };
    // With five digit sprites, 0 to 4, the "5" in "12.5k" is dropped and the glyphs after it move
    // up. GetString still returns the whole text, skipped characters included.
    for (auto& c : cases) {
        f->SetString(c.text);
        EXPECT_EQ(Shown(), c.shown) << c.fault;
        EXPECT_EQ(f->GetString(), c.text);
    }
    // A letter array shorter than 26 (or missing) counts as none for the letters beyond it.
    f->letter_sprites.resize(2);
    f->SetString("ABC");
    EXPECT_EQ(Shown(), "AB");
    f->letter_sprites.clear();
    f->SetString("A1");
    EXPECT_EQ(Shown(), "1");
}

TEST_F(FontNumTest, ThePoolOnlyGrowsAndServesGlyphsInOrder) {
    FontNum* f = Make();
    f->SetString("12.5k");
    EXPECT_EQ(Shown(), "12.5k");
    f->SetString("123");
    f->SetString("7");
    // The pool is copied here so that it can be compared with the later one. The longest text so
    // far had five glyphs, so five objects remain although "7" needs one; the other four wait
    // inactive under the holder.
    auto pool = f->pool();
    ASSERT_EQ(pool.size(), 5u);
    EXPECT_EQ(Shown(), "7");
    EXPECT_EQ(pool[0]->parent(), element);
    EXPECT_EQ(pool[0]->name(), "font_num_0");
    for (size_t k = 1; k < pool.size(); ++k) {
        EXPECT_EQ(pool[k]->parent(), Holder()) << k;
        EXPECT_FALSE(pool[k]->activeSelf()) << k;
    }
    EXPECT_FALSE(pool[0]->GetComponent<Image>()->raycastTarget);
    EXPECT_EQ(RectTransform::Of(pool[0])->sizeDelta(), (Vector2{20, 30}));
    // Two glyphs are needed, so the second comes back out of the holder.
    f->SetString("99");
    EXPECT_EQ(f->pool(), pool) << "no glyph object is made while the pool has enough";
}

TEST_F(FontNumTest, EveryTextIsLaidOutOnceWithTheFitterTheFirstIncluded) {
    FontNum* f = Make(true);
    f->num = "";
    f->SetString("12");
    // The fitter sized the element on the first text: two glyphs and one interval.
    auto* rt = RectTransform::Of(element);
    // 20 + 2 + 20 = 42.
    EXPECT_EQ(rt->sizeDelta().x, 42);
    auto* group = element->GetComponent<HorizontalLayoutGroup>();
    ASSERT_TRUE(group);
    // The group and the fitter are needed only for the one pass that SetString makes. Both must be
    // off afterwards, or they would keep rearranging the glyphs.
    EXPECT_FALSE(group->enabled());
    EXPECT_FALSE(element->GetComponent<ContentSizeFitter>()->enabled());
    EXPECT_EQ(group->spacing, 2);
    EXPECT_EQ(group->childAlignment, TextAnchor::MiddleCenter);
    auto pool = f->pool();
    EXPECT_EQ(
        RectTransform::Of(pool[1])->anchoredPosition().x - RectTransform::Of(pool[0])->anchoredPosition().x,
        22);
    f->SetString("1.");
    // 20 + 2 + 8 = 30, so the fitter took part again for the second text although it was found
    // disabled before it.
    EXPECT_EQ(rt->sizeDelta().x, 30);
    // The layout stays off: later frames do not move the glyphs.
    Vector2 at = RectTransform::Of(pool[0])->anchoredPosition();
    // The group centres its children, so if it were still running, the width of 500 would shift
    // the glyphs in the next frame.
    rt->SetSizeDelta({500, 40});
    Step(0.016f);
    EXPECT_EQ(RectTransform::Of(pool[0])->anchoredPosition(), at);
}

TEST_F(FontNumTest, AutoSizeSumsActiveGlyphsWithTheInterval) {
    FontNum* f = Make();
    f->sprites[1] = Glyph("1", 20, 30);
    f->sprites[2] = Glyph("2", 20, 40);
    // Four glyphs are shown first so that the fourth is in the pool and inactive when AutoSize
    // runs. The width is 3 * 20 + 2 * 2 = 64; counting the spare one would give 86. The height is
    // that of the tallest glyph, 40.
    f->SetString("1212");
    f->SetString("121");
    f->AutoSize();
    EXPECT_EQ(RectTransform::Of(element)->rect().size(), (Vector2{64, 40}));
}

TEST_F(FontNumTest, ClearDestroysEveryChildAndTheNextTextMakesTheHolderAgain) {
    FontNum* f = Make();
    // This child does not come from FontNum, and clear removes it all the same.
    SceneObject::Create("designer", element);
    f->SetString("12");
    f->clear();
    // Destroyed children may either have left the list or still be in it and marked, so both
    // states are accepted.
    EXPECT_TRUE(element->children().empty() ||
                std::all_of(element->children().begin(), element->children().end(),
                            [](auto& c) { return c->IsDestroyed(); }));
    EXPECT_TRUE(f->pool().empty());
    f->SetString("34");
    EXPECT_EQ(Shown(), "34");
    ASSERT_TRUE(Holder());
    // The shorter text pushes the second glyph back into storage, which works only if a new holder
    // was made.
    f->SetString("5");
    EXPECT_EQ(f->pool()[1]->parent(), Holder());
}

TEST_F(FontNumTest, OutsidePlayEveryTextInitialisesInFullAndEnablingRedraws) {
    FontNum* f = Make();
    f->SetString("12");
    // Outside play, each SetString clears the pool and builds it again, so the first glyph object
    // must differ from the copy taken below.
    Application::SetPlaying(false);
    auto before = f->pool();
    f->SetString("34");
    EXPECT_EQ(Shown(), "34");
    EXPECT_NE(f->pool()[0], before[0]) << "the pool was cleared and made again";
    // Play mode is switched back on before the last part, and since the flag is global, later
    // tests need it on as well.
    Application::SetPlaying(true);
    f->SetString("56");
    // The field is written without SetString, so it is up to enabling the element to draw the new
    // text.
    f->num = "78";
    element->SetActive(false);
    element->SetActive(true);
    EXPECT_EQ(Shown(), "78");
}

TEST_F(FontNumTest, LuaNames) {
    FontNum* f = Make();
    Global("f", f);
    // The first entry of the Lua array serves digit 0 and the second digit 1, so "0110" shows z,
    // o, o, z. AutoSize then gives 10 + 12 + 12 + 10 and three intervals of 1, which is 47.
    lua.DoString(
        "local S = host.VornEngine.Sprite.New "
        "f.sprites = {S('z', 10, 10), S('o', 12, 10)} f.interval = 1 f:SetString('0110') "
        "f:AutoSize() rec(f:GetString()) rec(#f.sprites) f.add_sprite = S('p', 5, 5)");
    EXPECT_EQ(Recorded(), "0110 2");
    EXPECT_EQ(Shown(), "zooz");
    EXPECT_EQ(RectTransform::Of(element)->rect().width, 47);
    EXPECT_EQ(f->add_sprite->name, "p");
}

namespace {

class FontNumExTest : public UiLuaFixture {
protected:
    // As in FontNumTest, the object is inactive until its fields are set. The members point to the
    // latest object made, so after a second call the mesh checks read the new one.
    FontNumEx* Make(const std::string& text = "",
                    std::vector<std::string> keys = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}) {
        object = SceneObject::Create("strip", canvas);
        object->SetActive(false);
        filter = object->AddComponent<MeshFilter>();
        renderer = object->AddComponent<MeshRenderer>();
        auto* f = object->AddComponent<FontNumEx>();
        f->indexKey = std::move(keys);
        f->SetText(text);
        object->SetActive(true);
        return f;
    }
    std::string Xs() const {
        std::string r;
        // Vertices come in pairs of top and bottom with the same x, so one of each pair is enough.
        for (size_t i = 0; i < filter->mesh->vertices.size(); i += 2) {
            if (!r.empty()) r += ' ';
            auto& v = filter->mesh->vertices[i];
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", v.x);
            r += buf;
        }
        return r;
    }

    SceneObject* object = nullptr;
    MeshFilter* filter = nullptr;
    MeshRenderer* renderer = nullptr;
};

}  // namespace

TEST_F(FontNumExTest, VerticesCoordinatesAndTriangles) {
    FontNumEx* f = Make("12");
    ASSERT_TRUE(filter->mesh);
    const auto& m = *filter->mesh;
    // Each glyph is 29 wide and reaches 15 above and below the origin. Its four vertices run top
    // left, bottom left, top right, bottom right. The second glyph repeats the edge at 29 instead
    // of sharing it, because its texture coordinates there differ.
    std::vector<Vector3> expected = {{0, 15, 0},  {0, -15, 0},  {29, 15, 0}, {29, -15, 0},
                                     {29, 15, 0}, {29, -15, 0}, {58, 15, 0}, {58, -15, 0}};
    EXPECT_EQ(m.vertices, expected);
    EXPECT_EQ(m.triangles, (std::vector<int32_t>{0, 3, 1, 0, 2, 3, 4, 7, 5, 4, 6, 7}));
    // The strip is divided evenly by the number of keys. With ten keys, "1" has index 1 and covers
    // 0.1 to 0.2.
    EXPECT_FLOAT_EQ(m.uv[0].x, 0.1f);
    EXPECT_FLOAT_EQ(m.uv[2].x, 0.2f);
    EXPECT_EQ(m.uv[0].y, 1);
    EXPECT_EQ(m.uv[1].y, 0);
    f->Text();
    f->SetText("3");
    EXPECT_FLOAT_EQ(filter->mesh->uv[0].x, 0.3f);
    EXPECT_FLOAT_EQ(filter->mesh->uv[3].x, 0.4f);
    // The interval goes between glyphs, so the second starts at 29 + 3 = 32 and ends at 61.
    f->interval = 3;
    f->SetString("12");
    EXPECT_EQ(Xs(), "0 29 32 61");
    f->SetText("");
    // An empty text empties the existing mesh; it does not remove it.
    EXPECT_TRUE(filter->mesh->vertices.empty());
    EXPECT_TRUE(filter->mesh->triangles.empty());
}

TEST_F(FontNumExTest, AlignmentAndTheLeadingIcon) {
    FontNumEx* f = Make();
    f->interval = 3;
    struct Case {
        FontNumEx::HorizontalAlignType align;
        const char* xs;
    } cases[] = {{FontNumEx::HorizontalAlignType::Left, "0 29 32 61 64 93"},
                 {FontNumEx::HorizontalAlignType::Center, "-46.5 -17.5 -14.5 14.5 17.5 46.5"},
                 {FontNumEx::HorizontalAlignType::Right, "-93 -64 -61 -32 -29 0"}};
    // Three glyphs and two intervals are 3 * 29 + 2 * 3 = 93 wide. Left starts at 0, Center at -93
    // / 2 = -46.5, and Right ends at 0.
    for (auto c : cases) {
        f->HAlignType = c.align;
        f->SetText("123");
        EXPECT_EQ(Xs(), c.xs) << static_cast<int>(c.align);
    }
    auto* iconRt = Box("icon", object, 0, 0, 1, 1);
    auto* icon = iconRt->sceneObject()->AddComponent<Image>();
    icon->sprite = Glyph("coin", 40, 40);
    f->sp = icon;
    f->HAlignType = FontNumEx::HorizontalAlignType::Left;
    f->SetText("1");
    // The offset is half the sprite's width of 40, not half of the 1-wide box. Aligned left, the
    // digits start at 20 and the icon stays at 0. Aligned right, the icon moves by the text width
    // to -29 and the digits run from -29 + 20 = -9 to 20.
    EXPECT_EQ(f->offx, 20);
    EXPECT_EQ(Xs(), "20 49");
    EXPECT_EQ(icon->transform().localPosition, (Vector3{0, 0, 0}));
    f->HAlignType = FontNumEx::HorizontalAlignType::Right;
    f->SetText("1");
    EXPECT_EQ(Xs(), "-9 20");
    EXPECT_EQ(icon->transform().localPosition, (Vector3{-29, 0, 0}));
}

TEST_F(FontNumExTest, NameMapMissingDuplicateAndEmptyKeys) {
    FontNumEx* f = Make("", {"a", "b", "a"});
    EXPECT_EQ(f->s2i("a"), 2) << "the later entry of a repeated name wins";
    EXPECT_EQ(f->s2i("b"), 1);
    // A name without an entry gets this large index instead of an error. SetText still builds a
    // quad for it, whose left coordinate is 999999 / 3 = 333333 with three keys.
    EXPECT_EQ(f->s2i("z"), 999999);
    f->SetText("z");
    EXPECT_FLOAT_EQ(filter->mesh->uv[0].x, 333333.0f);
    FontNumEx* g = Make("12", {});
    // The filter now belongs to the second object. With no keys there is no strip to divide, and
    // every x coordinate must be 0.
    for (auto& uv : filter->mesh->uv) EXPECT_EQ(uv.x, 0) << "no division by an empty key list";
    EXPECT_EQ(g->s2i("1"), 999999);
}

TEST_F(FontNumExTest, FadeOnlyWithAMeshAndLuaNames) {
    FontNumEx* f = Make();
    // Make was given an empty text, so the filter has no mesh yet and the fade must leave the
    // material alone.
    f->SetAlpha(0.5f);
    EXPECT_FALSE(renderer->material()->HasFloat("_AlphaScale")) << "no mesh yet";
    Global("f", f);
    // Setting Text from Lua builds the mesh, so the second SetAlpha reaches the material. Two
    // glyphs with four vertices each give the vertex count of 8.
    lua.DoString(
        "f.Text = '12' f:SetAlpha(0.25) rec(f.Text) rec(f:s2i('9')) "
        "f.HAlignType = host.FontNumEx.HorizontalAlignType.Right f:GenerateFilter() "
        "rec(f.meshFilter.vertexCount)");
    EXPECT_EQ(Recorded(), "12 9 8");
    EXPECT_EQ(renderer->material()->GetFloat("_AlphaScale"), 0.25f);
    EXPECT_EQ(f->HAlignType, FontNumEx::HorizontalAlignType::Right);
}
