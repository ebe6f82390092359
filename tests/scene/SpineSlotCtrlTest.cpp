// SpineSlotCtrl dressing a skeleton: each kind of request (missing region, unknown slot, a copy
// remapped from a region and from a mesh attachment, a new region attachment, inherit off), the
// requests kept in key order, and the cases that store the requests and apply nothing.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Mesh.h"
#include "engine/SceneObject.h"
#include "engine/SkeletonPlayer.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "scene/SceneBindings.h"
#include "scene/SpineSlotCtrl.h"
#include "tests/engine/SkeletonFixture.h"

using namespace VornEngine;

namespace {

// Checks a component that takes pairs of slot and region names and gives the skeleton's slots new
// attachments from its own atlas asset. It sits on the same object as an initialized skeleton
// player. Refresh stores the requests and, if everything it needs is there, applies them at once;
// the tests read the result through Shown() or from the mesh after a step. The last test makes the
// same call from Lua.
class SpineSlotCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        hero = SceneObject::Create("hero");
        player = hero->AddComponent<SkeletonPlayer>();
        player->Initialize(f.data);
        ctrl = hero->AddComponent<SpineSlotCtrl>();
        ctrl->atlasAsset = f.dressAtlas;
    }
    void TearDown() override { Engine::Reset(); }
    SkeletonAttachment* Shown(const char* slot) {
        // The slot must exist, because the result of FindSlot is used unchecked. The "tail" case
        // therefore asks only about the skeleton's other slots.
        return player->skeleton()->FindSlot(slot)->attachment().get();
    }

    SkeletonFixture f;
    SceneObject* hero = nullptr;
    SkeletonPlayer* player = nullptr;
    SpineSlotCtrl* ctrl = nullptr;
};

TEST_F(SpineSlotCtrlTest, EachRequestDressesItsSlot) {
    enum Kind { Cleared, Unchanged, RegionCopy, LinkedMesh, NewRegion };
    struct Case {
        const char* what;
        bool inherit;
        const char* slot;
        const char* region;
        Kind kind;
        const char* name;  // of the attachment shown after
        // With inherit on, the size is that of the attachment being replaced: the axe on the torso
        // stays 16 x 8. A new region attachment takes the size of its region, 32 x 16 for the axe
        // and 8 x 4 for the cap.
        float width, height;
    } cases[] = {
        {"a region the atlas lacks clears the slot", true, "weapon", "shield", Cleared, "", 0, 0},
        {"a slot the skeleton lacks is skipped", true, "tail", "axe", Unchanged, "", 0, 0},
        {"inherit on a region attachment: a copy with its size", true, "body", "axe", RegionCopy, "torso", 16,
         8},
        {"inherit on a mesh attachment: a linked mesh with its size", true, "weapon", "axe", LinkedMesh,
         "sword", 16, 16},
        {"an empty slot gets a new region attachment", true, "hat", "cap", NewRegion, "cap", 8, 4},
        {"inherit off on a mesh attachment: a new region attachment", false, "weapon", "axe", NewRegion,
         "axe", 32, 16},
    };
    for (auto& c : cases) {
        // Brings back the torso, the sword and the empty hat. Without it a case would start from
        // what the one before left, such as a cleared weapon slot instead of the sword's mesh.
        player->skeleton()->SetToSetupPose();
        ctrl->inheritProperties = c.inherit;
        ctrl->Refresh({{c.slot, c.region}});
        ASSERT_EQ(ctrl->requests().size(), 1u) << c.what;
        if (c.kind == Unchanged) {
            EXPECT_EQ(Shown("body")->name, "torso") << c.what;
            EXPECT_EQ(Shown("weapon"), f.sword.get()) << c.what;
            EXPECT_EQ(Shown("hat"), nullptr) << c.what;
            continue;
        }
        SkeletonAttachment* a = Shown(c.slot);
        if (c.kind == Cleared) {
            EXPECT_EQ(a, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(a, nullptr) << c.what;
        EXPECT_EQ(a->name, c.name) << c.what;
        // Compared by pointer: the attachment must refer to the atlas's own region, not to one
        // that looks the same.
        EXPECT_EQ(a->region, f.dressAtlas->GetAtlas()->FindRegion(c.region)) << c.what;
        if (c.kind == LinkedMesh) {
            auto* mesh = dynamic_cast<SkeletonMeshAttachment*>(a);
            ASSERT_NE(mesh, nullptr) << c.what;
            // The linked mesh points back to the sword it was made from and keeps its 16 x 16,
            // although the axe region is 32 x 16.
            EXPECT_EQ(mesh->parentMesh(), f.sword) << c.what;
            EXPECT_EQ(mesh->width, c.width) << c.what;
            EXPECT_EQ(mesh->height, c.height) << c.what;
            continue;
        }
        auto* region = dynamic_cast<SkeletonRegionAttachment*>(a);
        ASSERT_NE(region, nullptr) << c.what;
        EXPECT_EQ(region->width, c.width) << c.what;
        EXPECT_EQ(region->height, c.height) << c.what;
        EXPECT_EQ(region->rotation, 0) << c.what;
    }
}

TEST_F(SpineSlotCtrlTest, TheNextFrameDrawsTheNewRegion) {
    ctrl->Refresh({{"body", "axe"}, {"weapon", "shield"}});
    Engine::Get().Step(0.125f);
    const Mesh& m = *player->mesh();
    // Four vertices are the single quad of the body.
    ASSERT_EQ(m.vertices.size(), 4u) << "the weapon is cleared";
    EXPECT_EQ(m.uv[2].x, 0.5f) << "the axe's right edge on the 128-pixel page";
    EXPECT_EQ(m.uv[2].y, 0);
    EXPECT_EQ(m.uv[0].y, 0.25f);
}

TEST_F(SpineSlotCtrlTest, RequestsAreKeptInKeyOrder) {
    // Given as weapon, body, hat, the requests must come back as body, hat, weapon, so both ends
    // of the list differ from the order of the call.
    ctrl->Refresh({{"weapon", "axe"}, {"body", "cap"}, {"hat", "axe"}});
    ASSERT_EQ(ctrl->requests().size(), 3u);
    EXPECT_EQ(ctrl->requests()[0].slot, "body");
    EXPECT_EQ(ctrl->requests()[0].region, "cap");
    EXPECT_EQ(ctrl->requests()[2].slot, "weapon");
    ctrl->Refresh({});
    EXPECT_TRUE(ctrl->requests().empty()) << "each Refresh replaces the requests";
}

TEST_F(SpineSlotCtrlTest, WithoutWhatItNeedsTheRequestsAreStoredAndNothingApplied) {
    struct Case {
        const char* what;
        // Takes away one thing that applying needs and returns the component to call. It runs
        // after the SetUp of its own round, so it works on the new hero and not on the one from
        // the case before.
        std::function<SpineSlotCtrl*()> make;
    } cases[] = {
        {"no atlas asset",
         [&] {
             ctrl->atlasAsset = nullptr;
             return ctrl;
         }},
        {"an atlas asset without an atlas",
         [&] {
             ctrl->atlasAsset = std::make_shared<SkeletonAtlasAsset>("broken");
             return ctrl;
         }},
        {"disabled",
         [&] {
             ctrl->SetEnabled(false);
             return ctrl;
         }},
        {"a skeleton renderer without a skeleton",
         [&] {
             player->Initialize(nullptr);
             return ctrl;
         }},
        {"no skeleton renderer on the object",
         [&] {
             auto* lone = SceneObject::Create("lone")->AddComponent<SpineSlotCtrl>();
             lone->atlasAsset = f.dressAtlas;
             return lone;
         }},
    };
    for (auto& c : cases) {
        SetUp();
        SpineSlotCtrl* target = c.make();
        target->Refresh({{"body", "axe"}, {"weapon", "shield"}});
        EXPECT_EQ(target->requests().size(), 2u) << c.what;
        // A player initialized with null has no skeleton, and Shown() would have no slot to look
        // in.
        if (player->valid()) {
            EXPECT_EQ(Shown("body")->name, "torso") << c.what;
            // The name alone would not show that a request was applied: an inherited copy is still
            // called "torso" while its region is already the axe.
            EXPECT_EQ(Shown("body")->region->name, "torso") << c.what;
            EXPECT_EQ(Shown("weapon"), f.sword.get()) << c.what;
        }
        // Nothing is compared after this frame; it only has to run with requests that are stored
        // but not applied.
        Engine::Get().Step(0.125f);
        TearDown();
    }
}

TEST_F(SpineSlotCtrlTest, ScriptsRefreshWithATable) {
    Lua::LuaState lua;
    Lua::RegisterEngineBindings(lua);
    RegisterSceneBindings(lua);
    // The table maps slot names to region names, like the map given to Refresh in C++. `pairText`
    // is global because the locals end with this chunk.
    lua.DoString(R"(
        local ctrl = host.VornEngine.SceneObject.Find('hero'):GetComponent('SpineSlotCtrl')
        ctrl:Refresh({hat = 'cap', weapon = 'shield'})
        local pair = host.SpineSlotCtrl.SlotRegionPair.New('hat', 'cap')
        pairText = pair.slot .. '=' .. pair.region
    )");
    EXPECT_EQ(Shown("hat")->name, "cap");
    // The atlas has no "shield", so the request clears the slot, just as it does from C++.
    EXPECT_EQ(Shown("weapon"), nullptr);
    lua_getglobal(lua, "pairText");
    EXPECT_STREQ(lua_tostring(lua, -1), "hat=cap");
    lua_pop(lua, 1);
}

}  // namespace
