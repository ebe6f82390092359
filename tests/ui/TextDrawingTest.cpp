// The UI texts drawn by the compositor in a 64 x 32 screen: an EmojiText's emoji quad from its
// atlas cell, FontNumEx's glyphs faded by SetAlpha, and FontNumEx's overlay lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Compositor.h"
#include "engine/Engine.h"
#include "engine/FontRegistry.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/ShaderLibrary.h"
#include "ui/EmojiText.h"
#include "ui/FontNumEx.h"
#include "tests/testkit/Pixels.h"

namespace VornEngine {
namespace {

using VornTest::MakeTexture;

class TextDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        VornTest::ResetDrawing(64, 32);
    }
    void TearDown() override {
        Engine::Reset();
        Shader::Reset();
        FontRegistry::Reset();
        EmojiText::ResetTable();
    }

    // A strip of ten 4 x 4 glyph cells, cell k coloured (k / 10, 1, 0) at alpha 0.8, drawn by a
    // FontNumEx of 8 x 16 units through a camera of one pixel per unit.
    FontNumEx* MakeStrip(const std::string& text) {
        auto* camera = SceneObject::Create("camera")->AddComponent<Camera>();
        camera->orthographicSize = 16;
        auto* o = SceneObject::Create("strip");
        o->SetActive(false);
        o->AddComponent<MeshFilter>();
        auto* r = o->AddComponent<MeshRenderer>();
        auto material = std::make_shared<Material>(Shader::Find(ShaderLibrary::kMesh));
        material->SetMainTexture(MakeTexture(40, 4, [](int x, int) {
            return Color{(x / 4) / 10.0f, 1, 0, 0.8f};
        }));
        r->SetSharedMaterial(material);
        auto* f = o->AddComponent<FontNumEx>();
        f->indexKey = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        f->width = 8;
        f->height = 16;
        f->SetText(text);
        o->SetActive(true);
        return f;
    }
};

TEST_F(TextDrawingTest, EmojiQuadShowsItsAtlasCell) {
    // 64 x 64 atlas of 8 x 8 cells: the cell of "[a=smile]" (0, 0.875, size 0.125) green, the rest red.
    Shader::SetGlobalTexture("_EmojiTex", MakeTexture(64, 64, [](int x, int y) {
                                 return x < 8 && y < 8 ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
                             }));
    auto* canvasObject = SceneObject::Create("canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    auto* o = SceneObject::Create("chat", canvasObject);
    o->AddComponent<RectTransform>()->SetSizeDelta({64, 32});
    auto* text = o->AddComponent<EmojiText>();
    text->SetFont(FontRegistry::Get("any"));
    text->fontSize = 16;
    text->EmojiWidth = 8;  // half an atlas pixel of inset
    text->alignment = TextAnchor::MiddleCenter;
    text->text = "[a=smile]";
    Compositor::RenderFrame();

    const auto& v = text->mesh().vertices();
    ASSERT_EQ(v.size(), 4u) << "one emoji quad";
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (auto& p : v) {
        const Vector3 w = o->transform().TransformPoint(p.position);
        x0 = std::min(x0, w.x);
        x1 = std::max(x1, w.x);
        y0 = std::min(y0, 32 - w.y);
        y1 = std::max(y1, 32 - w.y);
    }
    const FrameBuffer& fb = Compositor::screen();
    const Color centre = fb.Get(static_cast<int>((x0 + x1) / 2), static_cast<int>((y0 + y1) / 2));
    EXPECT_NEAR(centre.g, 1, 0.01f);
    EXPECT_NEAR(centre.r, 0, 0.01f);
    int green = 0, red = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            green += fb.Get(x, y).g > 0.5f;
            red += fb.Get(x, y).r > 0.01f;
        }
    EXPECT_GT(green, 20) << "emoji quad not drawn";
    EXPECT_EQ(red, 0) << "emoji sampled outside its cell";
}

TEST_F(TextDrawingTest, FontNumExSetAlphaHalvesTheGlyphsAlpha) {
    FontNumEx* f = MakeStrip("1");
    Compositor::RenderFrame();
    // The quad covers x 32..40 and rows 8..24; over black a glyph of alpha a shows a * colour.
    Color full = Compositor::screen().Get(36, 16);
    EXPECT_NEAR(full.g, 0.8f, 0.01f);
    EXPECT_NEAR(full.r, 0.08f, 0.01f) << "not cell 1 of the strip";
    EXPECT_NEAR(Compositor::screen().Get(31, 16).g, 0, 0.01f);
    f->SetAlpha(0.5f);
    Compositor::RenderFrame();
    Color half = Compositor::screen().Get(36, 16);
    EXPECT_NEAR(half.g, 0.4f, 0.01f);
    EXPECT_NEAR(half.r, 0.04f, 0.01f);
}

TEST_F(TextDrawingTest, FontNumExEdgesGoOnTheOverlayOnlyWhileNotPlaying) {
    FontNumEx* f = MakeStrip("12");
    const Color grey{0.5f, 0.5f, 0.5f, 1}, green{0, 1, 0, 1};

    f->OnDrawOverlay();
    ASSERT_EQ(Compositor::overlayLines().size(), 12u) << "three edges of each of four triangles";
    for (auto& line : Compositor::overlayLines()) EXPECT_EQ(line.color, grey);
    EXPECT_EQ(Compositor::overlayLines()[0].from, (Vector3{0, 8, 0}));

    // Selected: grey from the mesh as it is, then green from a mesh regenerated first.
    Compositor::RenderFrame();  // draws and empties the list
    f->width = 4;
    Compositor::SetSelected(f->sceneObject());
    f->OnDrawOverlay();
    const auto& lines = Compositor::overlayLines();
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[0].color, grey);
    EXPECT_EQ(lines[12].color, green);
    float greyRight = 0, greenRight = 0;
    for (size_t i = 0; i < 24; ++i)
        (i < 12 ? greyRight : greenRight) = std::max(i < 12 ? greyRight : greenRight, lines[i].from.x);
    EXPECT_EQ(greyRight, 16);
    EXPECT_EQ(greenRight, 8) << "the selected mesh was not regenerated first";
    Compositor::SetSelected(nullptr);
    Compositor::RenderFrame();

    struct Case {
        bool playing;
        bool drawn;
    } cases[] = {{true, false}, {false, true}};
    for (auto& c : cases) {
        Application::SetPlaying(c.playing);
        Compositor::RenderFrame();
        // The quads' top edge runs along world y = 8, screen row 8.
        const Color edge = Compositor::screen().Get(34, 8);
        EXPECT_EQ(edge.r > 0.3f && edge.b > 0.3f, c.drawn) << "playing " << c.playing;
        EXPECT_TRUE(Compositor::overlayLines().empty());
    }
    Application::SetPlaying(true);
}

}  // namespace
}  // namespace VornEngine
