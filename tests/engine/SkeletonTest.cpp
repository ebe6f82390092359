// The skeletal stand-in: the pose and the mesh built from it, linked meshes, remapped copies,
// lookups and data that names what it lacks, the track entries' events (also with Lua
// functions), and the player that rebuilds its mesh and picks its material every frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonPlayer.h"
#include "engine/SkinnedMeshRenderer.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "tests/engine/SkeletonFixture.h"
#include "tests/testkit/LogCapture.h"

using namespace VornEngine;

namespace {

// Compares one vertex, position to within 1e-4 and texture coordinate to within 1e-6; z is not
// looked at. A fatal assertion leaves only this helper, so an index past the vertices is reported
// and the calling test goes on. The uv array is read without a check of its own and must be as
// long as the vertices.
void ExpectAt(const Mesh& m, size_t i, float x, float y, float u, float v, const char* what) {
    ASSERT_LT(i, m.vertices.size()) << what;
    EXPECT_NEAR(m.vertices[i].x, x, 1e-4) << what << " vertex " << i;
    EXPECT_NEAR(m.vertices[i].y, y, 1e-4) << what << " vertex " << i;
    EXPECT_NEAR(m.uv[i].x, u, 1e-6) << what << " u " << i;
    EXPECT_NEAR(m.uv[i].y, v, 1e-6) << what << " v " << i;
}

// GoogleTest builds a new object of this class for each test, so each one gets its own skeleton
// data and may change the shared sword or the bones without affecting the next test.
class SkeletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        // Only errors and exceptions are collected, so a test can require either an empty list or
        // the one message it provoked.
        VornTest::CaptureLog(errors, {LogType::Error, LogType::Exception});
    }
    void TearDown() override { Engine::Reset(); }
    SkeletonFixture f;
    std::vector<std::string> errors;
};

TEST_F(SkeletonTest, TheMeshFollowsThePoseInDrawOrder) {
    Skeleton s(f.data);
    Mesh m;
    s.BuildMesh(m);
    // Four vertices for the torso and four for the sword. World transforms were not updated by
    // hand here, so a freshly constructed skeleton must be ready to build in its setup pose.
    ASSERT_EQ(m.vertices.size(), 8u);
    ASSERT_EQ(m.colors.size(), 8u);
    EXPECT_TRUE(m.TrianglesValid());
    // torso: 16 x 8 about the root; its region is the page's upper-left 32 x 16.
    ExpectAt(m, 0, -8, -4, 0, 0.25f, "torso");
    // Corners run lower-left, upper-left, upper-right, lower-right. v grows downwards from the
    // page's top: the region is 16 of 64 pixels high, so the upper edge has v 0 and the lower edge
    // 16 / 64 = 0.25; u ends at 32 / 64 = 0.5.
    ExpectAt(m, 1, -8, 4, 0, 0, "torso");
    ExpectAt(m, 2, 8, 4, 0.5f, 0, "torso");
    ExpectAt(m, 3, 8, -4, 0.5f, 0.25f, "torso");
    // sword: the arm is at (10, 0) turned 90 degrees, so bone x runs up and bone y to the left.
    ExpectAt(m, 4, 10, 0, 0.5f, 0.5f, "sword");
    // Bone-space (10, 0) turned by 90 degrees is (0, 10), and the arm's offset makes it (10, 10).
    // Its region coordinate (1, 1) maps into the sword's region at (32, 0, 32, 32): u = (32 + 32)
    // / 64 = 1, v = 32 / 64 = 0.5.
    ExpectAt(m, 5, 10, 10, 1, 0.5f, "sword");
    ExpectAt(m, 6, -10, 10, 1, 0, "sword");
    ExpectAt(m, 7, -10, 0, 0.5f, 0, "sword");
    // Attachment triangles count from their own first vertex. The sword's 0, 1, 2, 2, 3, 0 are
    // shifted by the 4 torso vertices before them.
    EXPECT_EQ(m.triangles, (std::vector<int32_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
    EXPECT_EQ(m.colors[0], (Color{1, 1, 1, 1}));
    EXPECT_EQ(m.colors[4], (Color{1, 0.5f, 0.5f, 1})) << "slot colour times attachment colour";

    // A moved parent carries its child; a changed draw order puts the sword first.
    s.FindBone("root")->x = 5;
    s.FindBone("arm")->rotation = 0;
    s.FindSlot("weapon")->color = {0.5f, 1, 1, 1};
    // Only the draw order is swapped; the bones the slots follow stay the same, so positions must
    // not depend on the order.
    std::swap(s.drawOrder()[0], s.drawOrder()[1]);
    // Bone values were edited directly, so the world transforms are refreshed before the rebuild.
    // The same Mesh is passed again, and the count of 8 shows that the earlier vertices were
    // replaced, not added to.
    s.UpdateWorldTransform();
    s.BuildMesh(m);
    ASSERT_EQ(m.vertices.size(), 8u);
    // The root at 5 plus the arm's offset of 10 plus the vertex's own 10 gives x = 25.
    ExpectAt(m, 1, 25, 0, 1, 0.5f, "sword, arm unturned under the moved root");
    ExpectAt(m, 4, -3, -4, 0, 0.25f, "torso after the sword");
    // Channel by channel: slot (0.5, 1, 1) times attachment (1, 0.5, 0.5) is 0.5 in each colour
    // channel.
    EXPECT_EQ(m.colors[0], (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(m.triangles[0], 0);
    // The index offset follows the draw order: whatever is drawn second starts at vertex 4, here
    // the torso.
    EXPECT_EQ(m.triangles[6], 4);

    s.SetToSetupPose();
    // Cleared after the return to the setup pose, because the setup data names "torso" for this
    // slot. The sword's four vertices are all that remains.
    s.FindSlot("body")->SetAttachment(nullptr);
    s.UpdateWorldTransform();
    s.BuildMesh(m);
    EXPECT_EQ(m.vertices.size(), 4u) << "an empty slot draws nothing";
}

TEST_F(SkeletonTest, ALinkedMeshSharesItsParentsGeometryUnderAnotherRegion) {
    auto torso = f.bodyAtlas->GetAtlas()->FindRegion("torso");
    auto linked = SkeletonMeshAttachment::LinkedTo(f.sword, "sword_torso", torso);
    // Links do not form chains: linking to a linked mesh goes straight to the mesh that owns the
    // geometry.
    auto twice = SkeletonMeshAttachment::LinkedTo(linked, "again", torso);
    EXPECT_EQ(linked->parentMesh(), f.sword);
    EXPECT_EQ(twice->parentMesh(), f.sword) << "a link to a linked mesh links to its parent";
    // The size comes from the parent's 16, not from the torso region, which is 32 wide.
    EXPECT_EQ(linked->width, 16);

    f.sword->vertices[1] = {20, 0};  // the parent's geometry changes: the linked mesh shows it
    Skeleton s(f.data);
    s.FindSlot("weapon")->SetAttachment(linked);
    // With the body emptied, the linked mesh is the only thing drawn and its vertices start at
    // index 0.
    s.FindSlot("body")->SetAttachment(nullptr);
    s.FindBone("arm")->rotation = 0;
    s.UpdateWorldTransform();
    Mesh m;
    s.BuildMesh(m);
    ASSERT_EQ(m.vertices.size(), 4u);
    // The edited vertex (20, 0) on the unturned arm at x 10 lands at 30. Region coordinate (1, 1)
    // now means the lower-right corner of the torso region: 32 / 64 = 0.5 and 16 / 64 = 0.25.
    ExpectAt(m, 1, 30, 0, 0.5f, 0.25f, "the linked mesh, on the torso region");
    EXPECT_EQ(m.triangles, (std::vector<int32_t>{0, 1, 2, 2, 3, 0}));
}

TEST_F(SkeletonTest, RemappedCopiesAndRegionAttachmentsFromRegions) {
    auto axe = f.dressAtlas->GetAtlas()->FindRegion("axe");  // 64 x 32
    auto torso = f.data->GetAttachment(0, "torso");
    // With the size kept, the copy has the width and height of its source. Otherwise they are the
    // new region's pixels times the scale passed in: 64 x 32 at 0.5 gives 32 x 16. `linked` marks
    // the cases where the copy must be a mesh linked to the sword.
    struct Case {
        const char* what;
        std::shared_ptr<SkeletonAttachment> from;
        bool keepSize;
        float width, height;
        bool linked;
    } cases[] = {
        {"region, size kept", torso, true, 16, 8, false},
        {"region, the region's size at the scale", torso, false, 32, 16, false},
        {"mesh, size kept", f.sword, true, 16, 16, true},
        {"mesh, the region's size at the scale", f.sword, false, 32, 16, true},
    };
    for (auto& c : cases) {
        auto copy = c.from->RemappedCopy(axe, c.keepSize, 0.5f);
        ASSERT_NE(copy, c.from) << c.what;
        EXPECT_EQ(copy->region, axe) << c.what;
        EXPECT_EQ(copy->name, c.from->name) << c.what;
        EXPECT_EQ(c.from->region->name, c.linked ? "sword" : "torso")
            << c.what << ": the original is unchanged";
        // The copy's actual type picks the branch, and each branch also checks `linked`, so a copy
        // of the wrong kind fails instead of passing unnoticed.
        if (auto* r = dynamic_cast<SkeletonRegionAttachment*>(copy.get())) {
            EXPECT_FALSE(c.linked) << c.what;
            EXPECT_EQ(r->width, c.width) << c.what;
            EXPECT_EQ(r->height, c.height) << c.what;
        } else {
            auto* mesh = dynamic_cast<SkeletonMeshAttachment*>(copy.get());
            ASSERT_NE(mesh, nullptr) << c.what;
            EXPECT_TRUE(c.linked) << c.what;
            EXPECT_EQ(mesh->parentMesh(), f.sword) << c.what;
            EXPECT_EQ(mesh->width, c.width) << c.what;
            EXPECT_EQ(mesh->height, c.height) << c.what;
            EXPECT_EQ(mesh->color, f.sword->color) << c.what;
        }
    }

    auto made = SkeletonRegionAttachment::FromRegion(axe, "axe", 0.25f, 0);
    EXPECT_EQ(made->name, "axe");
    // 64 x 32 at a scale of 0.25 is 16 x 8.
    EXPECT_EQ(made->width, 16);
    EXPECT_EQ(made->height, 8);
    EXPECT_EQ(made->rotation, 0);
    EXPECT_EQ(made->x, 0);
    EXPECT_EQ(made->region, axe);
}

TEST_F(SkeletonTest, LookupsAndDataThatNamesWhatItLacks) {
    EXPECT_EQ(f.bodyAtlas->GetAtlas()->FindRegion("cap"), nullptr);
    EXPECT_EQ(f.dressAtlas->GetAtlas()->FindRegion("cap")->name, "cap");
    SkeletonAtlasAsset empty("broken");
    // An asset made with a name alone has no atlas, and asking for its materials gives an empty
    // list.
    EXPECT_EQ(empty.GetAtlas(), nullptr);
    EXPECT_TRUE(empty.materials().empty());
    // The materials are those of the atlas assets listed in the data; the dress atlas is not among
    // them.
    EXPECT_EQ(f.data->materials(), (std::vector<std::shared_ptr<Material>>{f.bodyMaterial}));
    // Slots are found by their index in the data, with -1 for an unknown name.
    EXPECT_EQ(f.data->FindSlot("hat"), 2);
    EXPECT_EQ(f.data->FindSlot("tail"), -1);
    EXPECT_EQ(f.data->GetAttachment(1, "torso"), nullptr) << "attachments belong to their slot";

    // A slot on a bone the data lacks follows the first bone; data without bones gets a root;
    // mesh triangles outside the vertices and missing texture coordinates are dropped or zero.
    auto bare = std::make_shared<SkeletonData>();
    // Bone index 7 does not exist, as this data has no bones at all.
    bare->slots = {{"lost", 7, {}, "bad"}};
    auto bad = std::make_shared<SkeletonMeshAttachment>("bad");
    bad->vertices = {{0, 0}, {1, 0}, {0, 1}};
    // One texture coordinate for three vertices; the mesh must still get a uv for the others.
    bad->regionUVs = {{1, 1}};
    // Eight indices: the first three form a valid triangle, the next three name vertex 9 of 3 and
    // are dropped, and the last two are no complete triangle.
    bad->triangles = {0, 1, 2, 0, 1, 9, 2, 1};
    bare->AddAttachment(0, bad);
    Skeleton s(bare);
    ASSERT_EQ(s.bones().size(), 1u);
    EXPECT_EQ(&s.FindSlot("lost")->bone(), s.bones()[0].get());
    EXPECT_EQ(s.FindSlot("nothing"), nullptr);
    Mesh m;
    s.BuildMesh(m);
    EXPECT_EQ(m.vertices.size(), 3u);
    EXPECT_EQ(m.triangles, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(m.TrianglesValid());
    EXPECT_EQ(m.uv[2].x, 0);
}

TEST_F(SkeletonTest, TrackEntriesRaiseStartOnceThenCompleteAndEvents) {
    SkeletonTrackState state;
    std::vector<std::string> got;
    // The handlers are attached after SetAnimation has returned, yet "start run" is recorded.
    // Start is therefore raised by the first Update and not by SetAnimation, which leaves callers
    // time to subscribe; the second Update does not raise it again.
    auto entry = state.SetAnimation(0, "run", true);
    entry->Start.Subscribe([&](SkeletonTrack& e) { got.push_back("start " + e.animationName); });
    entry->Complete.Subscribe(
        [&](SkeletonTrack& e) { got.push_back("entry complete " + std::to_string(e.completions)); });
    entry->EventFired.Subscribe([&](SkeletonTrack&, const SkeletonEvent& ev) {
        got.push_back("event " + ev.name + " " + std::to_string(ev.intValue) + " " + ev.stringValue);
    });
    state.Complete.Subscribe([&](SkeletonTrack& e) { got.push_back("state complete " + e.animationName); });
    state.Update();
    state.Update();
    state.FireEvent(0, {"hit", 3, 0.5f, "left", 0.25f});
    SkeletonEvent nobody;
    nobody.name = "nobody";
    // Tracks 1 and 2 play nothing, so an event or a completion sent to them is ignored.
    state.FireEvent(1, nobody);
    state.CompleteTrack(0);
    state.CompleteTrack(2);
    // The order matters: the entry's own Complete handlers run before the state's, and the
    // completion count already reads 1 inside the handler.
    EXPECT_EQ(got, (std::vector<std::string>{"start run", "event hit 3 left", "entry complete 1",
                                             "state complete run"}));
}

TEST_F(SkeletonTest, LuaFunctionsTakeTheTrackEntryCallbacks) {
    Lua::LuaState lua;
    Lua::RegisterEngineBindings(lua);
    SceneObject* o = SceneObject::Create("hero");
    auto* player = o->AddComponent<SkeletonPlayer>();
    // Initialized before the script runs, since the script reads `valid` and sets an animation.
    player->Initialize(f.data);
    lua.DoString(R"(
        log = {}
        local p = host.VornEngine.SceneObject.Find('hero'):GetComponent('VornEngine.SkeletonPlayer')
        valid = p.valid
        local e = p:SetAnimation(0, 'run', false)
        e:AddStart(function(entry) log[#log + 1] = 'start ' .. entry.animationName .. ' ' .. entry.trackIndex end)
        e:AddComplete(function(entry) error('boom') end)
        e:AddComplete(function(entry) log[#log + 1] = 'complete ' .. entry.completions end)
        e:AddEvent(function(entry, ev)
            log[#log + 1] = string.format('event %s %d %g %s', ev.name, ev.intValue, ev.floatValue, ev.stringValue)
        end)
        same = rawequal(p:GetCurrent(0), p:GetCurrent(0)) or p:GetCurrent(0).animationName == 'run'
    )");
    // The player updates its animation state during the engine's step, and that raises Start.
    Engine::Get().Step(0.125f);
    player->animationState().FireEvent(0, {"hit", 2, 0.5f, "x"});
    player->animationState().CompleteTrack(0);
    lua.DoString("joined = table.concat(log, '; ')");
    lua_getglobal(lua, "joined");
    // The string belongs to Lua and is read while its value is still on the stack; both globals
    // are popped together further down.
    EXPECT_STREQ(lua_tostring(lua, -1), "start run 0; event hit 2 0.5 x; complete 1");
    lua_getglobal(lua, "valid");
    EXPECT_TRUE(lua_toboolean(lua, -1));
    lua_pop(lua, 2);
    // The first Complete handler throws on purpose. Its message reaches the log, and "complete 1"
    // above proves that the second handler still ran.
    ASSERT_EQ(errors.size(), 1u) << "the failing callback is logged and the next one runs";
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(SkeletonTest, ThePlayerRebuildsItsMeshEveryFrameAndDrawsTheOverride) {
    SceneObject* o = SceneObject::Create("hero");
    auto* player = o->AddComponent<SkeletonPlayer>();
    EXPECT_FALSE(player->valid());
    // Adding the player alone also provides the filter and the renderer.
    auto* filter = o->GetComponent<MeshFilter>();
    auto* renderer = o->GetComponent<MeshRenderer>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(filter->mesh, player->mesh());
    // A step without a skeleton must leave the mesh empty.
    Engine::Get().Step(0.125f);
    EXPECT_TRUE(player->mesh()->vertices.empty());

    player->Initialize(f.data);
    EXPECT_TRUE(player->valid());
    EXPECT_EQ(player->mesh()->vertices.size(), 8u) << "built at once";
    EXPECT_EQ(renderer->sharedMaterial(), f.bodyMaterial);

    // The address is kept to show that a frame refills the mesh in place, so the filter's
    // reference stays current.
    Mesh* before = player->mesh().get();
    player->skeleton()->FindBone("root")->x = 100;
    Engine::Get().Step(0.125f);
    EXPECT_EQ(player->mesh().get(), before) << "the same mesh, filled again";
    // The root at 100 minus half the torso's width of 16 gives 92. The test only moved the bone;
    // the player refreshed the world transforms itself.
    EXPECT_NEAR(player->mesh()->vertices[0].x, 92, 1e-4);

    auto replacement = f.bodyMaterial->Copy();
    // The override is keyed by the original material and looked up each frame, so adding or
    // clearing an entry shows after the next step.
    player->customMaterialOverride[f.bodyMaterial] = replacement;
    Engine::Get().Step(0.125f);
    EXPECT_EQ(renderer->sharedMaterial(), replacement);
    player->customMaterialOverride.clear();
    Engine::Get().Step(0.125f);
    EXPECT_EQ(renderer->sharedMaterial(), f.bodyMaterial);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SkeletonTest, ACopiedPlayerHasASkeletonAndAMeshOfItsOwn) {
    SceneObject* o = SceneObject::Create("hero");
    auto* player = o->AddComponent<SkeletonPlayer>();
    player->Initialize(f.data);
    // The original leaves its setup pose before it is cloned; otherwise a copied pose and a fresh
    // one would look alike.
    player->skeleton()->FindBone("root")->x = 100;
    Engine::Get().Step(0.125f);
    SceneObject* copy = SceneObject::Clone(o, nullptr);
    auto* copied = copy->GetComponent<SkeletonPlayer>();
    ASSERT_TRUE(copied->valid());
    EXPECT_NE(copied->skeleton(), player->skeleton());
    EXPECT_NE(copied->mesh(), player->mesh());
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->mesh, copied->mesh())
        << "the copy's filter holds the copy's mesh";
    ASSERT_EQ(copied->mesh()->vertices.size(), 8u);
    EXPECT_NEAR(copied->mesh()->vertices[0].x, -8, 1e-4) << "in the setup pose";
    EXPECT_NEAR(player->mesh()->vertices[0].x, 92, 1e-4);
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial(), f.bodyMaterial);
}

TEST_F(SkeletonTest, ASkinnedMeshRendererBakesACopyOfItsMesh) {
    SceneObject* o = SceneObject::Create("skin");
    auto* r = o->AddComponent<SkinnedMeshRenderer>();
    Mesh out;
    // Filled beforehand so that the check can tell a cleared mesh from an untouched one.
    out.vertices = {{1, 1, 1}};
    r->BakeMesh(out);
    EXPECT_TRUE(out.vertices.empty()) << "no mesh bakes an empty one";
    r->sharedMesh = std::make_shared<Mesh>();
    r->sharedMesh->vertices = {{1, 2, 3}};
    r->BakeMesh(out);
    // Changed after baking: a baked mesh that shared its vertices with the source would now read
    // 9.
    r->sharedMesh->vertices[0].x = 9;
    ASSERT_EQ(out.vertices.size(), 1u);
    EXPECT_EQ(out.vertices[0].x, 1);

    // What it draws: the mesh placed by the transform; triangles outside the vertices draw nothing.
    RendererGeometry g;
    r->sharedMesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    r->sharedMesh->triangles = {0, 1, 2};
    o->transform().localPosition = {10, 0, 0};
    ASSERT_TRUE(r->BuildGeometry(g));
    // The local vertex x of 1 plus the transform's 10.
    EXPECT_EQ(g.positions[1], (Vector3{11, 0, 0}));
    EXPECT_EQ(g.indices, (std::vector<uint32_t>{0, 1, 2}));
    // Three vertices allow the indices 0 to 2, so 3 is out of range and no geometry is reported.
    r->sharedMesh->triangles = {0, 1, 3};
    EXPECT_FALSE(r->BuildGeometry(g));
    r->sharedMesh.reset();
    EXPECT_FALSE(r->BuildGeometry(g));
}

}  // namespace
