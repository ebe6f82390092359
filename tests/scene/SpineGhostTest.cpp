// After-images of a moving skeleton: how many a generator makes at 1/16 and at 1/60, where they
// go, how they are drawn, how they fade and when they go, and that their mesh is the pose of the
// moment they were made.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Compositor.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/ShaderLibrary.h"
#include "engine/SkeletonPlayer.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "scene/SceneBindings.h"
#include "scene/SpineGhost.h"
#include "scene/SpineGhostGenerate.h"
#include "tests/engine/SkeletonFixture.h"
#include "tests/testkit/LogCapture.h"

using namespace VornEngine;
using Qel::UI::SpineGhost;
using Qel::UI::SpineGhostGenerate;

namespace {

// Checks a generator component that leaves fading copies of a skeleton's mesh behind it, each made
// from a template object. The fixture builds the template and, apart from it, a hero under a
// shifted "world" object. While isGenerate is on, stepping the engine makes the generator create
// after-images under its parent, where Ghosts() finds them. The tests step whole frames and look
// at number, place, mesh, colour and lifetime, and one reads rendered pixels. Two table tests call
// SetUp and TearDown themselves, so that each case begins with a fresh engine.
class SpineGhostTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        VornTest::CaptureLog(errors, {LogType::Error, LogType::Exception});
        // The template waits under an inactive holder, so its own ghost never runs.
        SceneObject* prefabs = SceneObject::Create("prefabs");
        prefabs->SetActive(false);
        ghost = SceneObject::Create("ghost", prefabs);
        // Neither the hero nor the world is rotated, so 30 degrees on an after-image can only come
        // from the template.
        ghost->transform().SetEulerAngles({0, 0, 30});
        templateMaterial = std::make_shared<Material>(nullptr);
        templateMaterial->SetColor("_Color", {1, 1, 1, 1});
        ghost->AddComponent<MeshRenderer>()->SetSharedMaterial(templateMaterial);
        ghost->AddComponent<MeshFilter>();
        ghost->AddComponent<SpineGhost>();

        world = SceneObject::Create("world");
        // The offsets add up to a world x of 100 + 5 = 105, which tells a world position from the
        // hero's local one.
        world->transform().localPosition = {100, 0, 0};
        hero = SceneObject::Create("hero", world);
        hero->transform().localPosition = {5, 6, 0};
        player = hero->AddComponent<SkeletonPlayer>();
        player->Initialize(f.data);
        // No renderer is added here: the SkeletonPlayer has already brought one to the hero.
        auto* renderer = hero->GetComponent<MeshRenderer>();
        renderer->sortingLayerName = "Units";
        renderer->sortingOrder = 5;
        gen = hero->AddComponent<SpineGhostGenerate>();
        gen->ghost = ghost;
        gen->color = {0.2f, 0.4f, 0.6f, 1};
        gen->scale = {2, 2, 1};
    }
    void TearDown() override { Engine::Reset(); }

    // The live after-images under `under`, oldest first.
    static std::vector<SpineGhost*> Ghosts(SceneObject* under) {
        std::vector<SpineGhost*> out;
        // A destroyed child can still be in the parent's list, hence the second check. The
        // returned pointers are good only while their objects live, so tests fetch the list again
        // after stepping.
        for (auto& child : under->children())
            if (auto* g = child->GetComponent<SpineGhost>(); g && !child->IsDestroyed()) out.push_back(g);
        return out;
    }

    // Built once per test and not by SetUp, so a test that calls SetUp again keeps whatever it has
    // changed in here.
    SkeletonFixture f;
    std::vector<std::string> errors;
    SceneObject *ghost = nullptr, *world = nullptr, *hero = nullptr;
    std::shared_ptr<Material> templateMaterial;
    SkeletonPlayer* player = nullptr;
    SpineGhostGenerate* gen = nullptr;
};

// The countdown restarts at the full interval and does not carry over what it overshot. At 1/16 s,
// frame 3 ends at 0.1 - 2/16 = -0.025; if that were carried into the next countdown, frame 6 would
// make an after-image too, and the list would not be the odd frames alone.
TEST_F(SpineGhostTest, OneAfterImageEachIntervalFromTheFirstFrame) {
    struct Case {
        const char* what;
        float frame;
        int frames;
        std::vector<int> madeIn;  // frames (from 1) that make an after-image
    } cases[] = {
        // 0.1 s is two frames of 1/16; each lives 8 frames, so 4 are alive at once.
        {"1/16", 1.0f / 16, 16, {1, 3, 5, 7, 9, 11, 13, 15}},
        // In float, 0.1 less six frames of 1/60 stays above 0: every seventh frame, 9 in the first second.
        {"1/60", 1.0f / 60, 60, {1, 8, 15, 22, 29, 36, 43, 50, 57}},
    };
    for (auto& c : cases) {
        SetUp();
        gen->isGenerate = true;
        std::vector<int> made;
        size_t most = 0;
        for (int frame = 1; frame <= c.frames; ++frame) {
            int total = 0;
            Engine::Get().Step(c.frame);
            std::vector<SpineGhost*> now = Ghosts(world);
            // An after-image's startTime() is still 0 in the frame that makes it and not later, so
            // this counts the new ones only.
            for (SpineGhost* g : now) total += g->startTime() == 0;
            if (total > 0) made.push_back(frame);
            EXPECT_LE(total, 1) << c.what << ": at most one a frame";
            most = std::max(most, now.size());
        }
        EXPECT_EQ(made, c.madeIn) << c.what;
        // A life of 0.5 s is 8 frames of 1/16 with one made every 2, so ages 0, 2, 4 and 6 are
        // alive together. At 1/60 it is about 30 frames with one made every 7: ages 0, 7, 14, 21
        // and 28, which makes 5.
        EXPECT_EQ(most, c.what == std::string("1/16") ? 4u : 5u) << c.what << ": live at once";
        TearDown();
    }
}

TEST_F(SpineGhostTest, AnAfterImageStaysWhereItWasMadeBehindTheSkeleton) {
    gen->isGenerate = true;
    Engine::Get().Step(1.0f / 16);
    std::vector<SpineGhost*> made = Ghosts(world);
    ASSERT_EQ(made.size(), 1u) << "under the generator's parent";
    // The fixture leaves this field unset; the generator fills it with the hero's parent.
    EXPECT_EQ(gen->parent.get(), world) << "and the parent is stored";
    EXPECT_TRUE(Ghosts(hero).empty());
    SceneObject* g = made[0]->sceneObject();
    Vector3 at = g->transform().position();
    EXPECT_NEAR(at.x, 105, 1e-4);
    EXPECT_NEAR(at.y, 6, 1e-4);
    EXPECT_EQ(g->transform().localScale, (Vector3{2, 2, 1}));
    EXPECT_NEAR(g->transform().eulerAngles().z, 30, 1e-3) << "the template's rotation is kept";
    auto* r = g->GetComponent<MeshRenderer>();
    EXPECT_EQ(r->sortingLayerName, "Units");
    EXPECT_EQ(r->sortingOrder, 4);
    EXPECT_EQ(made[0]->durationTime, 0.5f);
    EXPECT_EQ(made[0]->texture, f.bodyTexture);
    EXPECT_FALSE(hero->GetComponent<MeshRenderer>()->hasInstance()) << "the skeleton's material stays shared";

    // The skeleton moves on; the after-image stays.
    hero->transform().localPosition = {50, 0, 0};
    // This frame makes no new after-image: 0.1 - 1/16 leaves 0.0375 s to wait.
    Engine::Get().Step(1.0f / 16);
    at = g->transform().position();
    EXPECT_NEAR(at.x, 105, 1e-4);

    // A generator at the root puts its after-images at the root; a set parent is used as it is.
    SceneObject* holder = SceneObject::Create("holder");
    // Frame 3 is the next one to make an after-image, so a parent set now is used for it.
    gen->parent = holder;
    Engine::Get().Step(1.0f / 16);
    EXPECT_EQ(Ghosts(holder).size(), 1u);
}

TEST_F(SpineGhostTest, TheMeshIsThePoseOfTheMomentItWasMade) {
    gen->isGenerate = true;
    Engine::Get().Step(1.0f / 16);
    auto* filter = Ghosts(world)[0]->sceneObject()->GetComponent<MeshFilter>();
    ASSERT_NE(filter->mesh, nullptr);
    EXPECT_NE(filter->mesh, player->mesh()) << "a copy";
    std::vector<Vector3> made = filter->mesh->vertices;
    EXPECT_EQ(made, player->mesh()->vertices);
    // Moving a bone changes the player's own mesh in the next step. A filter that shared that mesh
    // would move along with it.
    player->skeleton()->FindBone("root")->x = 40;
    Engine::Get().Step(1.0f / 16);
    EXPECT_NE(player->mesh()->vertices, made) << "the pose moved";
    EXPECT_EQ(filter->mesh->vertices, made) << "the copy did not";
}

TEST_F(SpineGhostTest, ItFadesOverItsLifeAndGoes) {
    gen->isGenerate = true;
    Engine::Get().Step(1.0f / 16);
    // Switched off after one frame, so that the world holds a single after-image for the rest of
    // the test.
    gen->isGenerate = false;
    SpineGhost* g = Ghosts(world)[0];
    auto* r = g->sceneObject()->GetComponent<MeshRenderer>();
    // Weak pointers watch the mesh and the material without keeping them alive; with a shared_ptr
    // held here, expired() could never become true.
    std::weak_ptr<Mesh> mesh = g->sceneObject()->GetComponent<MeshFilter>()->mesh;
    Engine::Get().Step(1.0f / 16);
    Engine::Get().Step(1.0f / 16);  // a quarter of 0.5 s
    std::weak_ptr<Material> instance = r->material();
    // Alpha is 1 - 0.125 / 0.5 = 0.75. Frame time and life are exact in binary, so the colour can
    // be compared for equality.
    EXPECT_EQ(r->material()->GetColor("_Color"), (Color{0.2f, 0.4f, 0.6f, 0.75f}));
    EXPECT_EQ(r->material()->mainTexture(), f.bodyTexture);
    EXPECT_EQ(templateMaterial->GetColor("_Color"), (Color{1, 1, 1, 1})) << "its own instance";
    for (int i = 0; i < 5; ++i) Engine::Get().Step(1.0f / 16);
    ASSERT_EQ(Ghosts(world).size(), 1u) << "alive after 7 of its 8 frames";
    Engine::Get().Step(1.0f / 16);
    EXPECT_TRUE(Ghosts(world).empty());
    EXPECT_TRUE(mesh.expired()) << "the mesh copy goes with it";
    EXPECT_TRUE(instance.expired()) << "so does the material instance";
    EXPECT_TRUE(errors.empty());
}

// Alpha is not simply 1 - elapsed / life. A 1 s frame on a life of 0.5 s would give -1, and a life
// of -1 would give 1.0625 after one frame of 1/16; the table asks for 0 in both. A life of 0 would
// divide by zero, and it must end at 0 as well.
TEST_F(SpineGhostTest, ColourAndLifetimeEdges) {
    struct Case {
        const char* what;
        bool withColor;
        float duration;
        float frame;
        int framesAlive;  // frames after the one that made it before it is gone
        float alphaAfterFirst;
    } cases[] = {
        {"no _Color: its colour is kept, and it still goes", false, 0.5f, 0.25f, 2, 1},
        {"a frame longer than its life: alpha 0, not below", true, 0.5f, 1.0f, 1, 0},
        {"a life of 0 goes in its first frame", true, 0, 1.0f / 16, 1, 0},
        {"a negative life goes in its first frame", true, -1, 1.0f / 16, 1, 0},
    };
    for (auto& c : cases) {
        SetUp();
        if (!c.withColor) {
            auto plain = std::make_shared<Material>(nullptr);
            ghost->GetComponent<MeshRenderer>()->SetSharedMaterial(plain);
        }
        gen->durationTime = c.duration;
        gen->isGenerate = true;
        Engine::Get().Step(c.frame);
        gen->isGenerate = false;
        ASSERT_EQ(Ghosts(world).size(), 1u) << c.what;
        SpineGhost* g = Ghosts(world)[0];
        // Held here: the ghost and its renderer may be gone after the first frame.
        std::shared_ptr<Material> instance = g->sceneObject()->GetComponent<MeshRenderer>()->material();
        for (int i = 1; i <= c.framesAlive; ++i) {
            Engine::Get().Step(c.frame);
            if (i == 1) {
                EXPECT_EQ(instance->HasColor("_Color"), c.withColor) << c.what;
                // `g` may be read only in the case without _Color, which lives two frames. In the
                // other cases the after-image is already gone after this first frame.
                if (c.withColor)
                    EXPECT_EQ(instance->GetColor("_Color").a, c.alphaAfterFirst) << c.what;
                else
                    EXPECT_EQ(g->color.a, 1) << c.what;
                EXPECT_EQ(instance->mainTexture(), f.bodyTexture) << c.what;
            }
            // Checked in every frame, so an after-image that goes too early fails as well as one
            // that stays too long.
            EXPECT_EQ(Ghosts(world).empty(), i == c.framesAlive) << c.what << ", frame " << i;
        }
        TearDown();
    }
}

TEST_F(SpineGhostTest, SwitchedOffTheCountdownWaits) {
    gen->intervalTime = 0.25f;
    // The test runs for 8 x 0.125 = 1 s, so with a life of 10 s none expires and the count is the
    // number made.
    gen->durationTime = 10;
    gen->isGenerate = true;
    Engine::Get().Step(0.125f);  // one made, 0.25 to go
    Engine::Get().Step(0.125f);  // 0.125 to go
    gen->isGenerate = false;
    for (int i = 0; i < 4; ++i) Engine::Get().Step(0.125f);
    // The 0.125 s left over is kept through the four frames switched off, so the next frame uses
    // it up and makes the second after-image. Had switching off restarted the countdown, the count
    // would still be 1.
    gen->isGenerate = true;
    Engine::Get().Step(0.125f);
    EXPECT_EQ(Ghosts(world).size(), 2u);
    Engine::Get().Step(0.125f);
    EXPECT_EQ(Ghosts(world).size(), 2u);
}

// Drawn: the skeleton (white, its torso alone) moves 8 pixels right of its green after-image,
// which fades behind it.
TEST_F(SpineGhostTest, TheAfterImagesPixelsFadeBehindTheSkeleton) {
    Shader::Reset();
    ShaderLibrary::RegisterBuiltIns();
    Screen::SetWidth(64);
    Screen::SetHeight(32);
    auto* camera = SceneObject::Create("camera")->AddComponent<Camera>();
    // The size is half the view's height: 0.32 units over 32 pixels.
    camera->orthographicSize = 0.16f;  // 100 pixels per unit
    auto white = std::make_shared<Texture>("white", TextureData{2, 2, std::string(16, '\xff')});
    f.bodyMaterial->SetShader(Shader::Find(ShaderLibrary::kMesh));
    f.bodyMaterial->SetMainTexture(white);
    templateMaterial->SetShader(Shader::Find(ShaderLibrary::kMesh));
    ghost->transform().SetEulerAngles({0, 0, 0});
    world->transform().localPosition = {};
    hero->transform().localPosition = {};
    hero->transform().localScale = {0.01f, 0.01f, 1};  // the 16 x 8 torso is 16 x 8 pixels
    // The weapon is taken off and the mesh rebuilt before the step below, so that the copy holds
    // the torso alone.
    player->skeleton()->FindSlot("weapon")->SetAttachment(nullptr);
    player->Rebuild();
    gen->scale = {0.01f, 0.01f, 1};
    gen->color = {0, 1, 0, 1};
    gen->isGenerate = true;
    Engine::Get().Step(1.0f / 16);
    gen->isGenerate = false;
    // Moved only after the after-image was made, so the skeleton shifts by 0.08 x 100 = 8 pixels
    // and the copy stays.
    hero->transform().localPosition = {0.08f, 0, 0};

    auto expect = [](int x, Color want, const char* fault) {
        Color got = Compositor::screen().Get(x, 16);
        EXPECT_NEAR(got.r, want.r, 2.5f / 255) << fault << " at x " << x;
        EXPECT_NEAR(got.g, want.g, 2.5f / 255) << fault << " at x " << x;
        EXPECT_NEAR(got.b, want.b, 2.5f / 255) << fault << " at x " << x;
    };
    // The frames add up from case to case: 2, then 6, then 8 of the 8 frames of life, which gives
    // alpha 1 - 2/8, 1 - 6/8 and nothing left.
    struct Case {
        int frames;  // stepped before the render
        float alpha;
        const char* fault;
    } cases[] = {
        {2, 0.75f, "a quarter of its life"},
        {4, 0.25f, "three quarters of its life"},
        {2, 0, "gone after its life"},
    };
    for (auto& c : cases) {
        for (int i = 0; i < c.frames; ++i) Engine::Get().Step(1.0f / 16);
        Compositor::RenderFrame();
        // The after-image covers x 24 to 40 and the skeleton 32 to 48. So 28 shows the after-image
        // alone, 36 the overlap, 44 the skeleton alone and 20 neither. On the black background,
        // green with alpha 0.75 reads as 0.75.
        expect(28, {0, c.alpha, 0}, c.fault);
        expect(36, {1, 1, 1}, "the skeleton is not drawn over its after-image");
        expect(44, {1, 1, 1}, "the skeleton is not drawn at its place");
        expect(20, {0, 0, 0}, "drawn outside the after-image");
    }
    // TearDown calls only Engine::Reset, so the test itself resets the compositor and shaders it
    // has used.
    Compositor::Reset();
    Shader::Reset();
}

TEST_F(SpineGhostTest, ScriptsSeeTheFieldsAndDefaults) {
    Lua::LuaState lua;
    Lua::RegisterEngineBindings(lua);
    RegisterSceneBindings(lua);
    // `defaults` stays global so that lua_getglobal can fetch it. %g prints six digits, which
    // hides that the float 0.1 is not exactly 0.1 as a double.
    lua.DoString(R"(
        local o = host.VornEngine.SceneObject.New('other')
        local g = o:AddComponent('Qel.UI.SpineGhostGenerate')
        local s = o:AddComponent('Qel.UI.SpineGhost')
        defaults = string.format('%s %g %g %g %s', tostring(g.isGenerate), g.durationTime, g.intervalTime,
                                 s.durationTime, tostring(g.parent))
        local h = host.VornEngine.SceneObject.Find('hero'):GetComponent('Qel.UI.SpineGhostGenerate')
        h.intervalTime = 0.25
        h.durationTime = 2
        h.parent = host.VornEngine.SceneObject.Find('hero').transform.parent.sceneObject
        h.isGenerate = true
    )");
    lua_getglobal(lua, "defaults");
    EXPECT_STREQ(lua_tostring(lua, -1), "false 0.5 0.1 1 nil");
    lua_pop(lua, 1);
    EXPECT_TRUE(gen->isGenerate);
    EXPECT_EQ(gen->intervalTime, 0.25f);
    EXPECT_EQ(gen->parent.get(), world);
}

}  // namespace
