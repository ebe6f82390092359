// The text widget: its mesh scaled to canvas units, preferred sizes, the suppressed reaction to
// font-texture rebuilds while it builds, the canvas's pixel snap, and its Lua names.
#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/FontRegistry.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/UiScaler.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "tests/testkit/LuaFixture.h"

namespace VornEngine {
namespace {

// Checks a text widget against a real font, from C++ and from Lua. The fixture builds one 300 x 50
// label under a canvas on a 1000 x 800 screen, and the tests share it through the rt, text and
// canvas pointers. Tests set fields, call UpdateGeometry to build the mesh, then read the mesh,
// the sizes or the dirty flag. Adding a scaler to the canvas part way through changes the pixels
// per unit under the same text.
class TextWidgetTest : public VornTest::LuaFixture {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        FontRegistry::Reset();
        FontRegistry::Register("sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        Lua::RegisterEngineBindings(lua);
        Screen::SetWidth(1000);
        Screen::SetHeight(800);
        canvasObject = SceneObject::Create("canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        auto* o = SceneObject::Create("label", canvasObject);
        rt = o->AddComponent<RectTransform>();
        rt->SetSizeDelta({300, 50});
        text = o->AddComponent<Text>();
        text->SetFont(FontRegistry::Get("sans"));
        text->fontSize = 20;
    }
    void TearDown() override {
        Engine::Reset();
        FontRegistry::Reset();
    }

    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    RectTransform* rt = nullptr;
    Text* text = nullptr;
};

TEST_F(TextWidgetTest, MeshIsTheGeneratorsQuadsInCanvasUnits) {
    text->text = "ab";
    text->UpdateGeometry();
    // Four vertices and six indices per character, so "ab" gives 8 and 12. The assertion stops the
    // test before vertex 1 is read from a mesh that is too short.
    ASSERT_EQ(text->mesh().currentVertCount(), 8);
    EXPECT_EQ(text->mesh().indices().size(), 12u);
    const float x1 = text->mesh().vertices()[1].position.x;
    // A canvas scale of 2 doubles the pixels per unit: the same text in units is unchanged in size.
    auto* scaler = canvasObject->AddComponent<UiScaler>();
    // The screen is 1000 x 800, so both axes give the same ratio, 1000 / 500 = 800 / 400 = 2.
    scaler->designResolution = {500, 400};
    ASSERT_EQ(text->pixelsPerUnit(), 2.0f);
    text->UpdateGeometry();
    // One unit of slack, because glyph measures taken at the doubled pixel size need not be
    // exactly twice those at 20.
    EXPECT_NEAR(text->mesh().vertices()[1].position.x, x1, 1.0f);
    EXPECT_EQ(text->cachedTextGenerator().vertexCount(), 8);
}

TEST_F(TextWidgetTest, PreferredSizesAreInUnits) {
    text->text = "abc";
    auto font = text->font();
    float w = 0;
    // With no scaler yet, units and pixels agree, so the width must equal the plain sum of the
    // advances at size 20.
    for (char32_t c : U"abc") w += font->Glyph(c, 20, FontStyle::Normal).advance;
    EXPECT_EQ(text->preferredWidth(), w);
    canvasObject->AddComponent<UiScaler>()->designResolution = {500, 400};
    EXPECT_NEAR(text->preferredWidth(), w, 1.0f);
    EXPECT_GT(text->preferredHeight(), 0);
}

TEST_F(TextWidgetTest, FontTextureRebuildsDirtyTheGeometryOutsideABuildOnly) {
    text->text = "a";
    text->UpdateGeometry();
    EXPECT_FALSE(text->geometryDirty());
    // A build that rebuilds the texture itself stays clean.
    std::string many;
    for (char c = 'A'; c <= 'Z'; ++c) many += c;
    text->text = many;
    text->fontSize = 200;
    // Twenty-six letters at size 200 are far wider than the 300-unit box; overflow keeps them on
    // one line instead of wrapping.
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->UpdateGeometry();
    EXPECT_FALSE(text->geometryDirty());
    // Another user's request that rebuilds it dirties this text.
    for (int size = 150; size < 260; size += 10)
        text->font()->RequestCharactersInTexture(u"WMQ@", size, FontStyle::Normal);
    // The loop asks for eleven sizes, 150 to 250, straight from the font and not through the
    // widget, so the flag can only come from the widget's reaction to the rebuild.
    EXPECT_TRUE(text->geometryDirty());
}

TEST_F(TextWidgetTest, CanvasSnapsPointsToPixelsWhenPixelPerfect) {
    // A quarter-unit offset puts the label off the pixel grid, so rounding the local point alone
    // would not land on a whole pixel.
    rt->SetAnchoredPosition({0.25f, 0});
    EXPECT_EQ(text->PixelAdjustPoint({10.3f, 4.6f}), (Vector2{10.3f, 4.6f}));
    canvas->pixelPerfect = true;
    Vector2 p = text->PixelAdjustPoint({10.3f, 4.6f});
    Vector3 world = text->transform().TransformPoint({p.x, p.y, 0});
    EXPECT_NEAR(world.x, std::round(world.x), 1e-3);
    EXPECT_NEAR(world.y, std::round(world.y), 1e-3);
    // Snapping goes to the nearest pixel, so at one pixel per unit the point moves by half a unit
    // at most.
    EXPECT_NEAR(p.x, 10.3f, 0.5f);
}

TEST_F(TextWidgetTest, LuaNames) {
    Lua::Push(lua, text);
    lua_setglobal(lua, "t");
    // The script drives the same widget that C++ holds; "abc" gives 3 x 4 = 12 vertices.
    EXPECT_EQ(Run("t.font = host.VornEngine.Font.Get('sans') t.text = 'abc' t.fontSize = 30 "
                  "t.alignment = host.VornEngine.TextAnchor.MiddleCenter t.supportRichText = false "
                  "t:UpdateGeometry() return t.font.name .. ' ' .. t.vertexCount .. ' ' .. "
                  "tostring(t.preferredWidth > 0)"),
              "sans 12 true");
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(text->supportRichText);
    EXPECT_EQ(text->fontSize, 30);
}

}  // namespace
}  // namespace VornEngine
