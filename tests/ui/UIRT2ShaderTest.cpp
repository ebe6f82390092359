// The screen blur: the recorded list (its 44 steps, level sizes and offsets, on even and odd
// screens and on a 4 x 4 one), the texture format, one list after disable and enable, a new list
// after a turn and none while the size stays, the missing shader, and the blurred pixels against
// a blur computed here.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/CommandList.h"
#include "engine/Compositor.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/ShaderLibrary.h"
#include "engine/SpriteRenderer.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaState.h"
#include "tests/testkit/LogCapture.h"
#include "tests/testkit/LuaFixture.h"
#include "tests/testkit/Pixels.h"
#include "ui/UIRT2Shader.h"
#include "ui/UiBindings.h"

namespace VornEngine {
namespace {

using Type = RenderCommand::Type;

// Screen size, shader registry, HDR support and scene objects are static state that outlives a
// single test, so the fixture clears or sets what a test depends on before it runs and puts back
// what it changed afterwards.
class UIRT2ShaderTest : public ::testing::Test {
protected:
    // The shader registry is emptied first and filled with the built-ins after that, so a shader
    // removed or added by one test doesn't carry over into the next.
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        Shader::Reset();
        ShaderLibrary::RegisterBuiltIns();
        Camera::SetSupportsHdr(true);
    }
    void TearDown() override {
        Engine::Reset();
        Shader::Reset();
        Camera::SetSupportsHdr(true);
    }

    // Adding the component already records the list, so the screen size and allowHDR have to be
    // set before the last line; values set later would only count at a later recording. Each call
    // also points `camera` at the new camera, and after Engine::Reset the old pointer must not be
    // used until MakeBlur has run again.
    UIRT2Shader* MakeBlur(int w, int h, bool allowHdr = false) {
        Screen::SetWidth(w);
        Screen::SetHeight(h);
        auto* o = SceneObject::Create("camera");
        camera = o->AddComponent<Camera>();
        camera->allowHDR = allowHdr;
        // The size is half the view height in units: h = 16 gives 0.08, so the full 0.16 units
        // span 16 pixels.
        camera->orthographicSize = static_cast<float>(h) / 200;  // 100 pixels per unit
        return o->AddComponent<UIRT2Shader>();
    }

    Camera* camera = nullptr;
};

TEST_F(UIRT2ShaderTest, RecordsFourLevelsOfElevenSteps) {
    struct Case {
        int w, h;
        // Level i is the screen size divided by 2^i and rounded down, so 1081 gives 540, 270 and
        // 135. For 4 x 4 the last division would give 0, which is raised to 1.
        int levels[4][2];
    } cases[] = {
        {1080, 1920, {{1080, 1920}, {540, 960}, {270, 480}, {135, 240}}},
        {1081, 1921, {{1081, 1921}, {540, 960}, {270, 480}, {135, 240}}},
        {4, 4, {{4, 4}, {2, 2}, {1, 1}, {1, 1}}},  // no level below 1 x 1
    };
    // One level in order: take a screen copy, fill it, take two targets of the level's size,
    // shrink the copy into the first, release the copy, blur across, blur down, publish the
    // result. The types are compared on their own first, because the fields checked below only
    // mean something for the right type.
    const Type steps[11] = {Type::GetTemporary,
                            Type::Blit,
                            Type::GetTemporary,
                            Type::GetTemporary,
                            Type::Blit,
                            Type::ReleaseTemporary,
                            Type::SetGlobalVector,
                            Type::Blit,
                            Type::SetGlobalVector,
                            Type::Blit,
                            Type::SetGlobalTexture};
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Drops the camera and blur of the previous case, so the count of one list on the camera
        // below holds for this case alone.
        Engine::Reset();
        UIRT2Shader* blur = MakeBlur(c.w, c.h);
        ASSERT_TRUE(blur->Initialized());
        const CommandList& list = *blur->commandBuffer();
        EXPECT_EQ(list.name, "Blur screen");
        // Has to stop the test on failure, since the loop below indexes the list up to command 43.
        ASSERT_EQ(list.size(), 44u);
        EXPECT_EQ(camera->GetCommandBuffers(CameraEvent::BeforeForwardAlpha).size(), 1u);
        EXPECT_EQ(blur->screenResolution(), (Vector2{static_cast<float>(c.w), static_cast<float>(c.h)}));
        for (int i = 0; i < 4; ++i) {
            // First command of level i; level 2, for example, starts at command 22.
            const RenderCommand* s = &list.commands()[static_cast<size_t>(11 * i)];
            for (int k = 0; k < 11; ++k) ASSERT_EQ(s[k].type, steps[k]) << "level " << i << " step " << k;
            // The level number in the names keeps the four pairs of targets apart. They must stay
            // alive together, because the list releases only the screen copy while each first
            // target is still read through its global texture.
            const std::string t1 = "_Grab" + std::to_string(i) + "_Temp1",
                              t2 = "_Grab" + std::to_string(i) + "_Temp2";
            const int lw = c.levels[i][0], lh = c.levels[i][1];
            EXPECT_EQ(s[0].name, "_ScreenCopyTexture");
            // The copy has the full screen size at every level, so each level is shrunk straight
            // from the screen and not from the level before it.
            EXPECT_EQ(s[0].width, c.w);
            EXPECT_EQ(s[0].height, c.h);
            EXPECT_EQ(s[0].depth, 0);
            EXPECT_EQ(s[0].filter, FilterMode::Bilinear);
            EXPECT_EQ(s[1].source, RenderTargetId::CameraTarget());
            EXPECT_EQ(s[1].destination, RenderTargetId::Temporary("_ScreenCopyTexture"));
            EXPECT_EQ(s[2].name, t1);
            EXPECT_EQ(s[3].name, t2);
            for (const RenderCommand* g : {&s[2], &s[3]}) {
                EXPECT_EQ(g->width, lw) << "level " << i;
                EXPECT_EQ(g->height, lh) << "level " << i;
            }
            EXPECT_EQ(s[4].source, RenderTargetId::Temporary("_ScreenCopyTexture"));
            EXPECT_EQ(s[4].destination, RenderTargetId::Temporary(t1));
            // No material means a plain copy; this step only changes the size and the blur comes
            // after it.
            EXPECT_EQ(s[4].material, nullptr);
            EXPECT_EQ(s[5].name, "_ScreenCopyTexture");
            EXPECT_EQ(s[6].name, "offsets");
            // The offset is two texels of the level itself, not of the screen, in texture
            // coordinates: a level 270 wide gets 2 / 270. The blur therefore reaches further
            // across the screen at the smaller levels.
            EXPECT_EQ(s[6].vector, (Vector4{2.0f / lw, 0, 0, 0}));
            // The two passes swap targets, first to second and back again, so no pass reads the
            // target it writes and the finished blur ends up in the first one.
            EXPECT_EQ(s[7].destination, RenderTargetId::Temporary(t2));
            EXPECT_EQ(s[7].material, blur->material());
            EXPECT_EQ(s[8].vector, (Vector4{0, 2.0f / lh, 0, 0}));
            EXPECT_EQ(s[9].source, RenderTargetId::Temporary(t2));
            EXPECT_EQ(s[9].destination, RenderTargetId::Temporary(t1));
            EXPECT_EQ(s[10].name, "_GrabBlurTexture_" + std::to_string(i));
            EXPECT_EQ(s[10].source, RenderTargetId::Temporary(t1));
        }
        EXPECT_EQ(blur->material()->shader()->name(), "UI/UIRT2Shader");
    }
}

TEST_F(UIRT2ShaderTest, FormatIsHdrOnlyWhenTheCameraAllowsAndTheDeviceSupports) {
    struct Case {
        bool allow, supported;
        RenderTextureFormat want;
    } cases[] = {{false, false, RenderTextureFormat::Default},
                 {false, true, RenderTextureFormat::Default},
                 {true, false, RenderTextureFormat::Default},
                 {true, true, RenderTextureFormat::DefaultHDR}};
    for (auto& c : cases) {
        Engine::Reset();
        // Must come before MakeBlur, because the format is chosen while the component is being
        // enabled.
        Camera::SetSupportsHdr(c.supported);
        UIRT2Shader* blur = MakeBlur(8, 8, c.allow);
        EXPECT_EQ(blur->textureFormat(), c.want) << c.allow << c.supported;
        // Covers the screen copy as well as both level targets, 12 requests in all, so no step on
        // the way falls back to another format.
        for (auto& cmd : blur->commandBuffer()->commands())
            if (cmd.type == Type::GetTemporary) {
                EXPECT_EQ(cmd.format, c.want);
            }
    }
}

TEST_F(UIRT2ShaderTest, EnableDisableAndTurnsKeepExactlyOneCurrentList) {
    UIRT2Shader* blur = MakeBlur(1080, 1920);
    blur->SetEnabled(false);
    EXPECT_FALSE(blur->Initialized());
    EXPECT_EQ(camera->commandBufferCount(), 0);
    EXPECT_EQ(blur->material(), nullptr) << "Cleanup keeps the material";
    blur->SetEnabled(true);
    EXPECT_EQ(camera->commandBufferCount(), 1);
    // The second call finds nothing left to remove and must leave the count at 0, not fail or take
    // off another list.
    blur->Cleanup();
    blur->Cleanup();
    EXPECT_EQ(camera->commandBufferCount(), 0);

    // Cleanup left the component enabled, so the next frame sets it up again, now at 8 x 16.
    Screen::SetWidth(8);
    Screen::SetHeight(16);
    Compositor::RenderFrame();
    auto first = blur->commandBuffer();
    ASSERT_NE(first, nullptr);
    Compositor::RenderFrame();
    EXPECT_EQ(blur->commandBuffer(), first) << "recorded again while the size stayed";

    Screen::SetWidth(16);  // turned to landscape
    // Both sides change before the frame is rendered, so the blur sees a single new size.
    Screen::SetHeight(8);
    Compositor::RenderFrame();
    ASSERT_NE(blur->commandBuffer(), first) << "no new recording after a turn";
    EXPECT_EQ(camera->commandBufferCount(), 1);
    // Command 2 requests the first target of level 0, which has the full screen width.
    EXPECT_EQ(blur->commandBuffer()->commands()[2].width, 16);
    EXPECT_EQ(blur->screenResolution(), (Vector2{16, 8}));
}

TEST_F(UIRT2ShaderTest, LuaNames) {
    MakeBlur(8, 8);
    Lua::LuaState lua;
    Lua::RegisterEngineBindings(lua);
    RegisterUiBindings(lua);
    // `was` is read before Cleanup and the property again after it, so the joined text shows the
    // change from true to false.
    EXPECT_EQ(VornTest::LuaEval(
                  lua,
                  "local b = host.VornEngine.SceneObject.Find('camera'):GetComponent('UIRT2Shader') "
                  "local was = b.Initialized b:Cleanup() return tostring(was) .. tostring(b.Initialized)"),
              "truefalse");
    // Checked from C++ to show that the Lua call reached the real component and took its list off
    // the camera.
    EXPECT_EQ(camera->commandBufferCount(), 0);
}

TEST_F(UIRT2ShaderTest, MissingShaderFailsBeforeEveryRenderAndRecordsNothing) {
    // Comes before MakeBlur, since enabling the component already looks the shader up.
    Shader::Unregister("UI/UIRT2Shader");
    std::vector<std::string> errors;
    int sub = VornTest::CaptureLog(errors, {LogType::Exception});
    UIRT2Shader* blur = MakeBlur(8, 8);
    Compositor::RenderFrame();
    Compositor::RenderFrame();
    Log::Unsubscribe(sub);
    EXPECT_FALSE(blur->Initialized());
    EXPECT_EQ(camera->commandBufferCount(), 0);
    ASSERT_EQ(errors.size(), 3u) << "enable and each of two renders";
    for (auto& e : errors) EXPECT_EQ(e, "Unable to find required shader \"UI/UIRT2Shader\"");
}

// The screen drawn by an opaque sprite of `colour(x, y)` covering it.
template <class Fn>
void Paint(int w, int h, Fn colour) {
    // The picture has to be on the camera target before the blur's list runs at
    // BeforeForwardAlpha, hence an opaque shader in place of the sprite's own material.
    Shader::Register(std::make_shared<Shader>("Test/Opaque", 2000));
    auto* r = SceneObject::Create("picture")->AddComponent<SpriteRenderer>();
    r->sprite = VornTest::SpriteOf(VornTest::MakeTexture(w, h, colour, "screen"));
    r->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Test/Opaque")));
}

// One 8-bit pass of the kernel 1, 4, 6, 4, 1 over 16, taps two pixels apart, clamped at the edges.
std::vector<float> ReferencePass(const std::vector<float>& src, int w, int h, bool horizontal) {
    static const float kW[5] = {1, 4, 6, 4, 1};
    std::vector<float> out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                float sum = 0;
                for (int k = -2; k <= 2; ++k) {
                    // Taps outside the image repeat the edge pixel: with w = 24 and x = 1 the
                    // columns -3, -1, 1, 3, 5 become 0, 0, 1, 3, 5.
                    const int sx = horizontal ? std::clamp(x + 2 * k, 0, w - 1) : x;
                    const int sy = horizontal ? y : std::clamp(y + 2 * k, 0, h - 1);
                    sum += kW[k + 2] * src[(static_cast<size_t>(sy) * w + sx) * 4 + c];
                }
                // Rounds to a whole byte step after each pass, as an 8-bit target would store it:
                // a sum of 8 gives 127.5, kept as 128 / 255.
                out[(static_cast<size_t>(y) * w + x) * 4 + c] = std::round(sum / 16 * 255) / 255;
            }
    return out;
}

TEST_F(UIRT2ShaderTest, LevelZeroOfACheckerboardEqualsAReferenceBlur) {
    const int w = 24, h = 16;
    // Cells are three pixels wide, so taps two pixels apart land in cells of both colours. With
    // one-pixel cells the inner taps would all hit the same colour and the blur would hardly show.
    auto board = [](int x, int y) { return (x / 3 + y / 3) % 2 ? Color{1, 0.5f, 0, 1} : Color{0, 0, 1, 1}; };
    MakeBlur(w, h);
    Paint(w, h, board);
    Compositor::RenderFrame();
    auto level0 = Shader::GetGlobalTexture("_GrabBlurTexture_0");
    // The raw pointer is valid only as long as `level0` holds the texture.
    auto* rt = dynamic_cast<RenderTexture*>(level0.get());
    ASSERT_NE(rt, nullptr);
    ASSERT_EQ(rt->width(), w);
    ASSERT_EQ(rt->height(), h);
    EXPECT_EQ(Compositor::temporary("_ScreenCopyTexture"), nullptr) << "the screen copy is not released";
    Compositor::RenderFrame();
    EXPECT_EQ(Shader::GetGlobalTexture("_GrabBlurTexture_0"), level0) << "a replay made new targets";

    std::vector<float> screen;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = board(x, y);
            // The camera doesn't allow HDR here, so the reference also starts from colours cut to
            // bytes.
            for (float v : {c.r, c.g, c.b, c.a}) screen.push_back(FrameBuffer::ToByte(v) / 255.0f);
        }
    // Across first and then down, as in the recorded list; the order can matter because each pass
    // rounds its result.
    const std::vector<float> want = ReferencePass(ReferencePass(screen, w, h, true), w, h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color got = rt->buffer().Get(x, y);
            const float* e = &want[(static_cast<size_t>(y) * w + x) * 4];
            // Lets a channel be off by one byte step but not by two.
            ASSERT_NEAR(got.r, e[0], 1.5f / 255) << x << "," << y;
            ASSERT_NEAR(got.g, e[1], 1.5f / 255) << x << "," << y;
            ASSERT_NEAR(got.b, e[2], 1.5f / 255) << x << "," << y;
        }
}

TEST_F(UIRT2ShaderTest, UniformScreenStaysUniformAtEveryLevel) {
    // The channels fall on whole bytes, 51, 153 and 102 of 255, so storing them in 8 bits loses
    // nothing. The kernel weights add up to one, so blurring or shrinking an even colour must give
    // it back whatever the offsets are.
    const Color colour{0.2f, 0.6f, 0.4f, 1};
    for (bool hdr : {false, true}) {
        Engine::Reset();
        MakeBlur(40, 24, hdr);
        Paint(40, 24, [&](int, int) { return colour; });
        Compositor::RenderFrame();
        // The levels are 40 x 24, 20 x 12, 10 x 6 and 5 x 3. On the smallest, many taps fall
        // outside the image, so a wrong edge would show up here.
        for (int i = 0; i < 4; ++i) {
            auto t = Shader::GetGlobalTexture("_GrabBlurTexture_" + std::to_string(i));
            auto* rt = dynamic_cast<RenderTexture*>(t.get());
            ASSERT_NE(rt, nullptr) << i;
            EXPECT_EQ(rt->buffer().hdr(), hdr);
            for (int y = 0; y < rt->height(); ++y)
                for (int x = 0; x < rt->width(); ++x) {
                    Color c = rt->buffer().Get(x, y);
                    ASSERT_NEAR(c.r, FrameBuffer::ToByte(colour.r) / 255.0f, 1.0f / 255)
                        << i << ":" << x << "," << y;
                    ASSERT_NEAR(c.g, FrameBuffer::ToByte(colour.g) / 255.0f, 1.0f / 255)
                        << i << ":" << x << "," << y;
                    ASSERT_NEAR(c.b, FrameBuffer::ToByte(colour.b) / 255.0f, 1.0f / 255)
                        << i << ":" << x << "," << y;
                }
        }
    }
}

}  // namespace
}  // namespace VornEngine
