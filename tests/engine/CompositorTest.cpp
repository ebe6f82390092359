// The software compositor in a 64 x 32 screen: images (simple, filled, masked), text glyphs and
// an emoji quad through the text shader, the rasteriser's shared edges, cameras with sprites,
// lines and meshes, sorting, the stage of command lists, hooks, formats and the read-back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CommandList.h"
#include "engine/Compositor.h"
#include "engine/Engine.h"
#include "engine/FontRegistry.h"
#include "engine/Image.h"
#include "engine/LineRenderer.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/RectMask.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/ShaderLibrary.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "tests/testkit/LogCapture.h"
#include "tests/testkit/Pixels.h"

namespace VornEngine {
namespace {

using VornTest::ExpectColor;
using VornTest::MakeTexture;
using VornTest::Solid;
using VornTest::SpriteOf;
// The rasteriser test compares raw buffer values itself, so it borrows the tolerance the test kit
// defines for pixels.
constexpr float kTolerance = VornTest::kPixelTolerance;

class CompositorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pixel positions in the tests below are worked out for this 64 x 32 screen, whose
        // centre is pixel 32,16. The canvas is created after the reset so that it belongs to the
        // fresh engine state.
        VornTest::ResetDrawing(64, 32);
        canvasObject = SceneObject::Create("canvas");
        canvasObject->AddComponent<RectTransform>();
        canvas = canvasObject->AddComponent<Canvas>();
    }
    void TearDown() override {
        // One test registers a shader and another sets a global texture, and both are reached
        // through statics. The shader and font state is therefore reset along with the engine, or
        // a later test could find them.
        Engine::Reset();
        Shader::Reset();
        FontRegistry::Reset();
    }

    // An element of `size` whose centre is `centre` pixels from the screen's centre.
    template <class T>
    T* Element(SceneObject* parent, Vector2 size, Vector2 centre = {}) {
        // The RectTransform is added and placed before the component under test. With size 16 x 8
        // and centre {-16, 0}, the element's centre falls on pixel 32 - 16 = 16, so it spans x
        // 8..24 and y 12..20, with the upper bounds excluded.
        auto* o = SceneObject::Create("e", parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        return o->AddComponent<T>();
    }

    Camera* MakeCamera(Color background = {0, 0, 0, 1}) {
        auto* c = SceneObject::Create("camera")->AddComponent<Camera>();
        c->backgroundColor = background;
        // The value is half the height of the view in units: 32 pixels over 0.32 units. A position
        // of 0.04 is therefore 4 pixels from the centre, the scale behind the sprite, line and
        // mesh positions below.
        c->orthographicSize = 0.16f;  // 100 pixels per unit: sprites draw at their pixel size
        return c;
    }

    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(CompositorTest, ImagesSimpleFilledAndMasked) {
    Image* simple = Element<Image>(canvasObject, {16, 8}, {-16, 0});  // x 8..24, y 12..20
    simple->sprite = SpriteOf(Solid({1, 0, 0, 1}));
    Image* filled = Element<Image>(canvasObject, {16, 8}, {16, 0});  // x 40..56
    // The blue value rises by 1/16 per texel and the image is 16 pixels wide, so texel n lands on
    // pixel 40 + n. Pixel 47 shows texel 7, which is 8/16 = 0.5. A fill that squeezed the whole
    // texture into the filled half would give another value there.
    filled->sprite = SpriteOf(MakeTexture(16, 1, [](int x, int) { return Color{0, 0, (x + 1) / 16.0f, 1}; }));
    // Half of 16 pixels is 8, so the image covers pixels 40 to 47 and pixel 48 stays black.
    filled->SetFill(0.5f);
    Compositor::RenderFrame();
    const FrameBuffer& fb = Compositor::screen();
    ASSERT_EQ(fb.width(), 64);
    ASSERT_EQ(fb.height(), 32);
    // The probes sit on both sides of an edge where they can, because an error of one pixel in
    // rounding shows only there. The first covered pixel is 8,12 and the last is 23,19.
    struct Case {
        int x, y;
        Color want;
        const char* fault;
    } cases[] = {
        {8, 12, {1, 0, 0}, "simple image's first pixel missing"},
        {23, 19, {1, 0, 0}, "simple image's last pixel missing"},
        {7, 12, {0, 0, 0}, "simple image spills left"},
        {24, 16, {0, 0, 0}, "simple image spills right"},
        {16, 11, {0, 0, 0}, "simple image spills up"},
        {16, 20, {0, 0, 0}, "simple image spills down"},
        {40, 16, {0, 0, 1 / 16.0f}, "filled image's left edge is not the texture's left texel"},
        {47, 16, {0, 0, 0.5f}, "filled image does not reach its half"},
        {48, 16, {0, 0, 0}, "filled image draws past its fill"},
    };
    for (auto& c : cases) ExpectColor(fb, c.x, c.y, c.want, c.fault);

    // A mask above the image cuts it to the mask's rectangle.
    RectMask* mask = Element<RectMask>(canvasObject, {8, 32}, {-16, 0});  // x 12..20
    // The child is centred on the mask, so without clipping it would cover x 8..24. Pixels 11 and
    // 20 lie inside the image but just outside the mask's 12..20. The mask is as tall as the
    // screen, so it cuts sideways only.
    auto* masked = Element<Image>(mask->sceneObject(), {16, 8});
    masked->sprite = SpriteOf(Solid({0, 1, 0, 1}));
    // The red image covers the same pixels as the masked one. Left enabled, it would show at 11
    // and 20, where the checks expect black.
    simple->SetEnabled(false);
    Compositor::RenderFrame();
    ExpectColor(Compositor::screen(), 12, 16, {0, 1, 0}, "masked image missing inside the mask");
    ExpectColor(Compositor::screen(), 11, 16, {0, 0, 0}, "masked image drawn outside the mask");
    ExpectColor(Compositor::screen(), 20, 16, {0, 0, 0}, "masked image drawn outside the mask");
}

// An image with a material of its own draws with it; the others keep the shared default.
TEST_F(CompositorTest, AnImageDrawsWithItsOwnMaterial) {
    Image* tinted = Element<Image>(canvasObject, {16, 8}, {-16, 0});
    Image* plain = Element<Image>(canvasObject, {16, 8}, {16, 0});
    for (Image* i : {tinted, plain}) i->sprite = SpriteOf(Solid({1, 1, 1, 1}));
    // The colour is set on a copy, since the default material is shared by images that have none
    // of their own. Setting it on the default would turn the plain image green too.
    auto own = Image::defaultMaterial()->Copy();
    own->SetColor("_Color", {0, 1, 0, 1});
    tinted->SetMaterial(std::move(own));
    Compositor::RenderFrame();
    ExpectColor(Compositor::screen(), 16, 16, {0, 1, 0}, "the own material's colour not applied");
    ExpectColor(Compositor::screen(), 48, 16, {1, 1, 1}, "an image without a material of its own changed");
}

TEST_F(CompositorTest, RasteriserDrawsSharedEdgesOnce) {
    FrameBuffer fb(16, 16, false);
    fb.Clear({0, 0, 0, 1});
    const Shader flat("flat");
    ShadeState state;
    // White at half alpha over black makes the number of draws readable: one draw gives 0.5, two
    // give 0.75 and none gives 0.
    const Color half{1, 1, 1, 0.5f};
    // Two quads sharing a vertical edge at x = 7.5, each split along its diagonal.
    RasterVertex v[6] = {{1.25f, 1.5f, {}, {}, half},  {7.5f, 1.5f, {}, {}, half},
                         {7.5f, 14.25f, {}, {}, half}, {1.25f, 14.25f, {}, {}, half},
                         {14.75f, 1.5f, {}, {}, half}, {14.75f, 14.25f, {}, {}, half}};
    // Vertices 1 and 2 form the shared edge, used by a triangle of both quads. At x = 7.5 it runs
    // exactly through the centres of pixel column 7, so a tie rule must give these pixels to one
    // side only.
    const uint32_t idx[12] = {0, 1, 2, 2, 3, 0, 1, 4, 5, 5, 2, 1};
    Rasteriser::DrawTriangles(fb, v, 6, idx, 12, flat, state, true, ClipRect{});
    // The rows start at 2 because the quads' edge at y = 1.5 passes through the centres of row 1.
    // Row 13 is the last whose centre, 13.5, lies above the lower edge at 14.25. Columns 1 and 14
    // have their centres inside 1.25..14.75, while 0 and 15 do not.
    for (int y = 2; y < 14; ++y)
        for (int x = 1; x < 15; ++x)
            ASSERT_NEAR(fb.Get(x, y).r, 0.5f, kTolerance)
                << "pixel drawn twice or not at all: " << x << "," << y;
    EXPECT_NEAR(fb.Get(0, 8).r, 0, kTolerance);
    EXPECT_NEAR(fb.Get(15, 8).r, 0, kTolerance);

    // An index past the vertices skips its triangle instead of reading past the array.
    const uint32_t bad[3] = {0, 1, 99};
    FrameBuffer other(16, 16, false);
    Rasteriser::DrawTriangles(other, v, 6, bad, 3, flat, state, false, ClipRect{});
    // This buffer was not cleared, so its alpha starts at 0 and a drawn triangle would raise it.
    // Pixel 5,5 is inside the triangle that the first two vertices form with vertex 2.
    EXPECT_EQ(other.Get(5, 5).a, 0);
}

TEST_F(CompositorTest, TextGlyphsComeFromTheFontTexture) {
    Text* text = Element<Text>(canvasObject, {64, 32});
    text->SetFont(FontRegistry::Get("any"));
    text->fontSize = 24;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = {1, 0, 0, 1};
    text->text = "H";
    Compositor::RenderFrame();
    const FrameBuffer& fb = Compositor::screen();
    // The glyph's coverage drawn equals the coverage in the font texture under its quad.
    const auto& q = text->mesh().vertices();
    ASSERT_EQ(q.size(), 4u);
    const FontTexture& ft = text->font()->texture();
    // Corners 0 and 2 are opposite each other, so their minimum and maximum bound the glyph's
    // rectangle in the texture whichever way its coordinates run.
    const float u0 = std::min(q[0].uv0.x, q[2].uv0.x), u1 = std::max(q[0].uv0.x, q[2].uv0.x);
    const float v0 = std::min(q[0].uv0.y, q[2].uv0.y), v1 = std::max(q[0].uv0.y, q[2].uv0.y);
    double atlas = 0;
    for (int y = 0; y < ft.height(); ++y)
        for (int x = 0; x < ft.width(); ++x) {
            // Texel centres are compared with the quad's coordinates. Row 0 is the top row while v
            // grows upwards, hence the 1 minus; without it the sum would be taken from the
            // mirrored part of the texture.
            const float u = (x + 0.5f) / ft.width(), v = 1 - (y + 0.5f) / ft.height();
            if (u > u0 && u < u1 && v > v0 && v < v1)
                atlas += ft.pixels()[static_cast<size_t>(y * ft.width() + x)] / 255.0;
        }
    double drawn = 0, stray = 0, peak = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            Color c = fb.Get(x, y);
            // The text is pure red on black, so the red value of a pixel is its coverage. Summing
            // over the screen makes the comparison independent of how coverage is shared between
            // neighbouring pixels.
            drawn += c.r;
            stray += c.g + c.b;
            peak = std::max<double>(peak, c.r);
        }
    // Guards the comparison below: with an empty glyph both sums would be 0 and would agree
    // without anything having been drawn.
    ASSERT_GT(atlas, 10);
    EXPECT_NEAR(drawn, atlas, atlas * 0.05) << "glyph sampled from the wrong place of the font texture";
    EXPECT_EQ(stray, 0) << "glyph not drawn in the text's colour";
    // The sums could agree for a smeared glyph as well. A peak close to 1 shows that the stems
    // kept their full strength.
    EXPECT_GT(peak, 0.95) << "the glyph's stems are not fully covered";
}

// A text whose mesh is two quads: an emoji quad (second channel set) and a glyph-less one.
class EmojiQuadText : public Text {
protected:
    // The override replaces the text's own mesh, which is why the test sets no string. Only
    // position, colour and the second channel are filled in; the first channel keeps its default.
    void OnPopulateMesh(VertexBuilder& b) override {
        b.Clear();
        // The corners run upper left, upper right, lower right, lower left. `e0` holds the
        // lower-left atlas coordinates and `e1` the upper-right ones, so the vertices at y = 8
        // take `e1.y`.
        auto quad = [&](float x0, float x1, Vector4 e0, Vector4 e1) {
            UIVertex v[4];
            const float xs[4] = {x0, x1, x1, x0}, ys[4] = {8, 8, -8, -8};
            const float us[4] = {e0.x, e1.x, e1.x, e0.x}, vs[4] = {e1.y, e1.y, e0.y, e0.y};
            for (int i = 0; i < 4; ++i) {
                v[i].position = {xs[i], ys[i], 0};
                v[i].uv1 = {us[i], vs[i], 0, 0};
                v[i].color = {1, 1, 1, 1};
            }
            b.AddQuad(v);
        };
        // In an atlas of 4 texels, 0.625 and 0.875 are the centres of texels 2 and 3 (2.5/4 and
        // 3.5/4). Staying between these centres keeps bilinear filtering from mixing in a
        // neighbouring cell.
        quad(-24, -8, {0.625f, 0.625f, 0, 0}, {0.875f, 0.875f, 0, 0});  // inside the upper-right cell
        // Zero coordinates in the second channel mark a quad that is no emoji. Taken as atlas
        // coordinates they would point at the blue lower-left cell, so blue at pixel 48,16 would
        // betray the mistake.
        quad(8, 24, {}, {});
    }
};

TEST_F(CompositorTest, EmojiQuadIsDrawnFromTheAtlasThroughTheSecondChannel) {
    // Atlas 4 x 4 of 2 x 2 cells: upper-left red, upper-right green, lower row blue.
    Shader::SetGlobalTexture(
        "_EmojiTex", MakeTexture(4, 4, [](int x, int y) {
            return y < 2 ? (x < 2 ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1}) : Color{0, 0, 1, 1};
        }));
    auto* text = Element<EmojiQuadText>(canvasObject, {64, 32});
    text->SetFont(FontRegistry::Get("any"));
    Compositor::RenderFrame();
    const FrameBuffer& fb = Compositor::screen();
    // The quad covers pixels 8..24 both ways, and the two probes are near opposite corners. Green
    // at both shows that the whole quad stays within one cell.
    ExpectColor(fb, 10, 10, {0, 1, 0}, "emoji quad not drawn from its atlas cell");
    ExpectColor(fb, 22, 21, {0, 1, 0}, "emoji quad not drawn from its atlas cell");
    ExpectColor(fb, 48, 16, {0, 0, 0}, "a quad without emoji coordinates drew from the atlas");
}

TEST_F(CompositorTest, CameraDrawsSortedRenderersAndCopiesOntoTheScreen) {
    Camera* camera = MakeCamera({0.2f, 0.2f, 0.2f, 1});
    auto sprite = [&](Color c, int order, Vector3 at) {
        auto* r = SceneObject::Create("s")->AddComponent<SpriteRenderer>();
        r->sprite = SpriteOf(MakeTexture(8, 8, [c](int, int) { return c; }));
        r->sortingOrder = order;
        r->transform().SetPosition(at);
        return r;
    };
    // At 100 pixels per unit the blue sprite spans x 28..36 and the red one, 4 pixels to the
    // right, spans 32..40. Pixel 37 therefore belongs to red alone.
    sprite({0, 0, 1, 1}, 2, {0, 0, 0});
    sprite({1, 0, 0, 1}, 1, {0.04f, 0, 0});  // under the blue one though added later
    auto* flipped = sprite({1, 1, 1, 1}, 0, {-0.2f, 0, 0});
    flipped->sprite = SpriteOf(MakeTexture(8, 8, [](int x, int) {
        return x < 4 ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1};
    }));
    // The sprite is centred on 32 - 20 = 12 and spans x 8..16. Pixel 9 shows texel 1, red, when
    // unflipped and texel 6, green, when mirrored.
    flipped->flipX = true;
    auto* line = SceneObject::Create("l")->AddComponent<LineRenderer>();
    // The line lies 12 pixels below the centre, at y = 28, and a width of 0.02 is 2 pixels, so it
    // covers rows 27 and 28. Row 25 must keep the background.
    line->SetPositions({{-0.3f, -0.12f, 0}, {0.3f, -0.12f, 0}});
    line->startWidth = line->endWidth = 0.02f;
    line->startColor = line->endColor = {1, 1, 0, 1};

    Compositor::RenderFrame();
    const FrameBuffer& fb = Compositor::screen();
    struct Case {
        int x, y;
        Color want;
        const char* fault;
    } cases[] = {
        {2, 2, {0.2f, 0.2f, 0.2f}, "not cleared to the background"},
        {30, 16, {0, 0, 1}, "higher sorting order not on top"},
        {37, 16, {1, 0, 0}, "lower order sprite missing where uncovered"},
        {9, 16, {0, 1, 0}, "flipX does not mirror the sprite"},
        {32, 28, {1, 1, 0}, "line strip not drawn at its place"},
        {32, 25, {0.2f, 0.2f, 0.2f}, "line strip wider than its width"},
    };
    for (auto& c : cases) ExpectColor(fb, c.x, c.y, c.want, c.fault);
    ASSERT_NE(camera->renderTarget(), nullptr);
    EXPECT_FALSE(camera->renderTarget()->buffer().hdr());
}

TEST_F(CompositorTest, CommandListsRunBetweenOpaqueAndTransparentAndHooksCannotStopTheFrame) {
    Camera* camera = MakeCamera();
    Shader::Register(std::make_shared<Shader>("Test/Opaque", 2000));
    auto quad = [&](const char* shader, Color c) {
        auto* o = SceneObject::Create("m");
        auto mesh = std::make_shared<Mesh>();
        // The corners are 32 and 16 pixels from the centre, so both quads fill the whole screen
        // and any pixel tells which was drawn last.
        mesh->vertices = {{-0.32f, -0.16f, 0}, {-0.32f, 0.16f, 0}, {0.32f, 0.16f, 0}, {0.32f, -0.16f, 0}};
        mesh->triangles = {0, 1, 2, 2, 3, 0};
        o->AddComponent<MeshFilter>()->mesh = mesh;
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<Material>(Shader::Find(shader)));
        r->sharedMaterial()->SetColor(c);
        return r;
    };
    quad(ShaderLibrary::kMesh, {0, 0, 1, 1});  // transparent, added first
    quad("Test/Opaque", {1, 0, 0, 1});
    auto list = std::make_shared<CommandList>("grab");
    list->GetTemporaryRT("_Grab", 64, 32, 0, FilterMode::Bilinear, RenderTextureFormat::Default);
    // The copy is taken at the camera event, when the red opaque quad is down and the blue one is
    // not. What is drawn later does not reach the temporary, so its red pixel proves where the
    // list ran. The temporary has to be requested first to be the destination.
    list->Blit(RenderTargetId::CameraTarget(), RenderTargetId::Temporary("_Grab"));
    list->SetGlobalTexture("_Grabbed", RenderTargetId::Temporary("_Grab"));
    camera->AddCommandBuffer(CameraEvent::BeforeForwardAlpha, list);

    // The hook counts before it throws, so the test can tell a hook that was called and failed
    // from one that was not called.
    struct Throwing : Component, CameraHook {
        int calls = 0;
        void OnPreRender(Camera&) override {
            ++calls;
            throw std::runtime_error("hook failed");
        }
    };
    auto* hook = camera->sceneObject()->AddComponent<Throwing>();
    std::vector<std::string> errors;
    int sub = VornTest::CaptureLog(errors, {LogType::Exception});
    Compositor::RenderFrame();
    // The hook throws again in the second frame below. Leaving the log here keeps that out of
    // `errors`, which is a local the subscriber writes to.
    Log::Unsubscribe(sub);

    EXPECT_EQ(hook->calls, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "hook failed");
    auto grabbed = Compositor::temporary("_Grab");
    ASSERT_NE(grabbed, nullptr);
    EXPECT_EQ(Shader::GetGlobalTexture("_Grabbed"), grabbed);
    ExpectColor(grabbed->buffer(), 32, 16, {1, 0, 0},
                "the list did not see the opaque pass, or saw the transparent one");
    ExpectColor(Compositor::screen(), 32, 16, {0, 0, 1}, "transparent renderer not drawn after the list");

    // A property block scales the mesh shader's alpha without touching the material.
    auto* blue = Renderer::enabledRenderers()[0];
    MaterialPropertyBlock block;
    block.SetFloat("_AlphaScale", 0.5f);
    blue->SetPropertyBlock(&block);
    Compositor::RenderFrame();
    ExpectColor(Compositor::screen(), 32, 16, {0.5f, 0, 0.5f}, "_AlphaScale of the block not applied");
}

TEST_F(CompositorTest, TargetFormatFollowsTheCameraAndTheDevice) {
    // The target is HDR only when the camera allows it and the device supports it. Two of the rows
    // have just one of the conditions true and must get an ordinary target.
    struct Case {
        bool allow, supported, hdr;
    } cases[] = {{false, true, false}, {true, true, true}, {true, false, false}};
    for (auto& c : cases) {
        // The reset drops the previous row's camera. It destroys the fixture's canvas as well, so
        // `canvas` and `canvasObject` must not be used from here on.
        Engine::Reset();
        Camera* camera = MakeCamera();
        camera->allowHDR = c.allow;
        Camera::SetSupportsHdr(c.supported);
        Compositor::RenderFrame();
        ASSERT_NE(camera->renderTarget(), nullptr);
        EXPECT_EQ(camera->renderTarget()->buffer().hdr(), c.hdr) << c.allow << c.supported;
    }
    // The flag is static and the last row leaves it false, so it is put back for the tests that
    // follow.
    Camera::SetSupportsHdr(true);
}

TEST_F(CompositorTest, CameraWithATargetTextureDrawsThereAndNotOnTheScreen) {
    Camera* camera = MakeCamera({0, 1, 0, 1});
    auto texture = std::make_shared<RenderTexture>(8, 4);
    camera->targetTexture = texture;
    Compositor::RenderFrame();
    ExpectColor(texture->buffer(), 7, 3, {0, 1, 0}, "target texture not drawn");
    ExpectColor(Compositor::screen(), 32, 16, {0, 0, 0}, "a camera with a target texture drew on the screen");
    camera->targetTexture = nullptr;
    // The background changes along with the target. If the camera still drew into the old texture
    // it would turn red, so the green left there from the first frame is the proof.
    camera->backgroundColor = {1, 0, 0, 1};
    Compositor::RenderFrame();
    ExpectColor(texture->buffer(), 7, 3, {0, 1, 0}, "the former target texture is still drawn into");
    ExpectColor(Compositor::screen(), 32, 16, {1, 0, 0}, "camera not drawn on the screen");
}

TEST_F(CompositorTest, GeometryOffTheTargetOrNotANumberIsSkipped) {
    MakeCamera();
    // At 100 pixels per unit 1e30 is far beyond the range of an int, and converting such a float,
    // or a NaN, to an int is undefined in C++. Bounds must be checked before coordinates become
    // pixel numbers.
    const float nan = std::nanf(""), far = 1e30f;
    struct Case {
        Vector3 a, b;
    } cases[] = {{{nan, 0, 0}, {0, 0, 0}}, {{far, far, 0}, {far, -far, 0}}};
    for (auto& c : cases) {
        auto* o = SceneObject::Create("m");
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = {c.a, c.b, {far, 0, 0}};
        mesh->triangles = {0, 1, 2};
        o->AddComponent<MeshFilter>()->mesh = mesh;
        o->AddComponent<MeshRenderer>();
        // The same points go in as an overlay line too, because lines reach the pixels by a way of
        // their own. The frame is expected to use up the list of overlay lines even when it draws
        // none of them.
        Compositor::AddOverlayLine(c.a, c.b, {1, 1, 1, 1});
    }
    Compositor::RenderFrame();
    EXPECT_TRUE(Compositor::overlayLines().empty());
    for (int x = 0; x < 64; x += 9)
        for (int y = 0; y < 32; y += 5)
            ExpectColor(Compositor::screen(), x, y, {0, 0, 0}, "drawn from bad geometry");
}

TEST_F(CompositorTest, ActiveTargetReadsBackIntoATexture) {
    // The eight pixels all differ, so a row or column read in the wrong order changes the bytes.
    auto source = MakeTexture(4, 2, [](int x, int y) { return Color{x * 0.25f, y * 1.0f, 0, 1}; });
    auto target = std::make_shared<RenderTexture>(4, 2);
    // The blit leaves its destination as the active target, which is what ReadActive reads from
    // below.
    Compositor::Blit(source, target);
    EXPECT_EQ(RenderTexture::active(), target);
    auto whole = RenderTexture::ReadActive({0, 0, 4, 2});
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->pixels(), source->pixels());
    auto corner = RenderTexture::ReadActive({3, 1, 5, 5});  // cut to the target: the top-right pixel
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->width(), 1);
    EXPECT_EQ(corner->height(), 1);
    // The rectangle counts y from the bottom while the bytes start with the top row. Of the 5 x 5
    // asked for, 4 - 3 = 1 column and 2 - 1 = 1 row remain: pixel 3 of the first stored row, at
    // byte 12 with 4 bytes a pixel.
    EXPECT_EQ(corner->pixels(), source->pixels().substr(3 * 4, 4));
    EXPECT_EQ(RenderTexture::ReadActive({1, 1, 0, 0}), nullptr);
}

}  // namespace
}  // namespace VornEngine
