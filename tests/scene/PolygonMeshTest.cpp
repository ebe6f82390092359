// PolygonMesh: the fan of 0 to 4 markers (vertices, triangles, colours), the sorting layer
// handed to the renderer, a missing or destroyed marker keeping the mesh, and its Lua surface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Compositor.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/ShaderLibrary.h"
#include "engine/lua/EngineBindings.h"
#include "scene/PolygonMesh.h"
#include "scene/SceneBindings.h"
#include "tests/testkit/LuaFixture.h"
#include "tests/testkit/LogCapture.h"

using VornEngine::SceneObject;
using VornEngine::Vector3;

namespace {

// Sets up one object with a mesh filter, a renderer and the polygon, and lets Marker add child
// objects whose positions become the corners. Most tests call refresh_polygon directly and read
// the mesh back from the filter, while one lets an engine step build it and another renders a
// frame and checks pixels. The vertex order matters throughout: vertex 0 is the centre at the
// local origin and marker k is vertex k + 1. SetUp and TearDown both reset the engine, so a test
// may call them again to start over.
class PolygonMeshTest : public VornTest::LuaFixture {
protected:
    void SetUp() override {
        VornEngine::Engine::Reset();
        VornEngine::Log::SetEcho(false);
        VornTest::CaptureLog(logs);
        object = SceneObject::Create("polygon");
        object->transform().localPosition = {5, 5, 0};  // markers are read in local space
        filter = object->AddComponent<VornEngine::MeshFilter>();
        renderer = object->AddComponent<VornEngine::MeshRenderer>();
        polygon = object->AddComponent<PolygonMesh>();
    }
    void TearDown() override { VornEngine::Engine::Reset(); }

    // The name is taken before the marker is added, giving m0, m1 and so on. Child index and pos
    // index stay equal, which the clone test relies on.
    SceneObject* Marker(float x, float y) {
        SceneObject* m = SceneObject::Create("m" + std::to_string(polygon->pos.size()), object);
        m->transform().localPosition = {x, y, 0};
        polygon->pos.emplace_back(m);
        return m;
    }
    bool Logged(const std::string& text) const {
        for (auto& m : logs)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }

    SceneObject* object = nullptr;
    VornEngine::MeshFilter* filter = nullptr;
    VornEngine::MeshRenderer* renderer = nullptr;
    PolygonMesh* polygon = nullptr;
    std::vector<std::string> logs;
};

// A triangle is made for each marker k from the centre, marker k and the next one, and the last
// wraps round to vertex 1. With three markers that is 0 1 2, 0 2 3, 0 3 1; with two, the same
// triangle appears twice in opposite directions.
TEST_F(PolygonMeshTest, FanOfZeroToFourMarkers) {
    const std::vector<Vector3> corners{{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    struct Case {
        int markers;
        std::vector<int32_t> triangles;
    } cases[] = {
        {0, {}},
        {1, {0, 1, 1}},  // degenerate
        {2, {0, 1, 2, 0, 2, 1}},
        {3, {0, 1, 2, 0, 2, 3, 0, 3, 1}},
        {4, {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1}},
    };
    for (const Case& c : cases) {
        // Every case needs an object without markers, so the fixture is rebuilt here; the first
        // pass replaces the one the framework has just made.
        SetUp();
        polygon->color = {0.5f, 0.25f, 1, 0.75f};
        for (int k = 0; k < c.markers; ++k) Marker(corners[k].x, corners[k].y);
        polygon->refresh_polygon();
        ASSERT_TRUE(filter->mesh) << c.markers;
        const VornEngine::Mesh& mesh = *filter->mesh;
        std::vector<Vector3> vertices;
        // Without markers there is no centre vertex either, and the mesh is empty.
        if (c.markers > 0) vertices.push_back({0, 0, 0});
        for (int k = 0; k < c.markers; ++k) vertices.push_back(corners[k]);
        EXPECT_EQ(mesh.vertices, vertices) << c.markers << " markers";
        EXPECT_EQ(mesh.triangles, c.triangles) << c.markers << " markers";
        EXPECT_EQ(mesh.colors, std::vector<VornEngine::Color>(vertices.size(), polygon->color)) << c.markers;
        EXPECT_TRUE(mesh.TrianglesValid()) << c.markers;
        TearDown();
    }
}

TEST_F(PolygonMeshTest, BuiltWhenItStartsAndSortingOnlyWithALayerName) {
    Marker(1, 0);
    Marker(0, 1);
    Marker(-1, 0);
    renderer->sortingLayerName = "Ground";
    renderer->sortingOrder = 3;
    polygon->sortingOrder = 9;  // no layer name: the renderer keeps its own
    // No refresh_polygon call comes before this, so the mesh found afterwards was built by the
    // step: the centre and three markers, 4 vertices.
    VornEngine::Engine::Get().Step(0.02f);
    ASSERT_TRUE(filter->mesh);
    EXPECT_EQ(filter->mesh->vertices.size(), 4u);
    EXPECT_EQ(renderer->sortingLayerName, "Ground");
    EXPECT_EQ(renderer->sortingOrder, 3);
    polygon->sortingLayerName = "Front";
    polygon->refresh_polygon();
    EXPECT_EQ(renderer->sortingLayerName, "Front");
    // The order of 9 set earlier takes effect now, together with the layer name.
    EXPECT_EQ(renderer->sortingOrder, 9);
}

TEST_F(PolygonMeshTest, MissingOrDestroyedMarkerKeepsThePreviousMesh) {
    Marker(1, 0);
    SceneObject* doomed = Marker(0, 1);
    Marker(-1, 0);
    polygon->refresh_polygon();
    auto before = filter->mesh;
    ASSERT_TRUE(before);
    SceneObject::DestroyAtOnce(doomed);
    polygon->refresh_polygon();
    EXPECT_EQ(filter->mesh, before);
    EXPECT_TRUE(Logged("PolygonMesh on 'polygon': marker 1 is missing or destroyed"));
    // An entry that was never filled is treated like a destroyed marker: the mesh stays and the
    // index is logged.
    polygon->pos[1] = nullptr;
    // The earlier message also contains "marker 1 is missing", so it has to go or the last check
    // would pass without a new one.
    logs.clear();
    polygon->refresh_polygon();
    EXPECT_EQ(filter->mesh, before);
    EXPECT_TRUE(Logged("marker 1 is missing"));
}

TEST_F(PolygonMeshTest, ACloneTakesItsOwnMarkers) {
    Marker(1, 0);
    Marker(0, 1);
    Marker(-1, 0);
    polygon->sortingLayerName = "Front";
    SceneObject* copy = SceneObject::Clone(object, nullptr);
    auto* cloned = copy->GetComponent<PolygonMesh>();
    ASSERT_EQ(cloned->pos.size(), 3u);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(cloned->pos[k].get(), copy->children()[k].get()) << k;
    EXPECT_EQ(cloned->sortingLayerName, "Front");
    // Moving the copy's first child must show up at vertex 1 of the copy's mesh, as vertex 0 is
    // the centre.
    copy->children()[0]->transform().localPosition = {2, 0, 0};
    cloned->refresh_polygon();
    EXPECT_EQ(copy->GetComponent<VornEngine::MeshFilter>()->mesh->vertices[1], (Vector3{2, 0, 0}));
}

TEST_F(PolygonMeshTest, TheFillIsDrawnInItsColour) {
    VornEngine::Shader::Reset();
    VornEngine::ShaderLibrary::RegisterBuiltIns();
    VornEngine::Screen::SetWidth(64);
    VornEngine::Screen::SetHeight(32);
    auto* camera = SceneObject::Create("camera")->AddComponent<VornEngine::Camera>();
    camera->backgroundColor = {0, 0, 0, 1};
    // The size is half the view height: 16 pixels for 0.16 units gives 100 pixels per unit, so a
    // marker at 0.1 lies 10 pixels out.
    camera->orthographicSize = 0.16f;  // 100 pixels per unit, the origin at pixel (32, 16)
    // SetUp placed the object at (5, 5), far outside this small view.
    object->transform().localPosition = {};
    for (Vector3 c : {Vector3{0.1f, 0, 0}, Vector3{0, 0.1f, 0}, Vector3{-0.1f, 0, 0}, Vector3{0, -0.1f, 0}})
        Marker(c.x, c.y);  // a diamond 10 pixels from the centre to each corner
    polygon->color = {0, 1, 0, 1};
    polygon->refresh_polygon();
    VornEngine::Compositor::RenderFrame();
    const VornEngine::FrameBuffer& fb = VornEngine::Compositor::screen();
    // A pixel is inside the diamond when its distances from (32, 16) along x and y add up to less
    // than 10. The point (39, 9) gives 7 + 7 = 14 and is outside, though a square around the same
    // corners would cover it.
    struct Case {
        int x, y;
        float green;
        const char* what;
    } cases[] = {
        {32, 16, 1, "the centre"},
        {37, 16, 1, "towards the right corner"},
        {32, 9, 1, "towards the top corner"},
        {45, 16, 0, "beyond the right corner"},
        {39, 9, 0, "outside the edge between two corners"},
    };
    for (const Case& c : cases) EXPECT_NEAR(fb.Get(c.x, c.y).g, c.green, 0.01f) << c.what;
    // The registered shaders are static state, so they are cleared again for the tests that
    // follow.
    VornEngine::Shader::Reset();
}

TEST_F(PolygonMeshTest, WithoutAMeshFilterItIsLogged) {
    auto* bare = SceneObject::Create("bare")->AddComponent<PolygonMesh>();
    bare->refresh_polygon();
    EXPECT_TRUE(Logged("PolygonMesh on 'bare' has no MeshFilter"));
}

TEST_F(PolygonMeshTest, FromLua) {
    // SetUp registers no bindings, because the other tests work from C++ alone.
    VornEngine::Lua::RegisterEngineBindings(lua);
    RegisterSceneBindings(lua);
    Marker(1, 0);
    Marker(0, 1);
    lua.DoString(R"(
        E = host.VornEngine
        p = E.SceneObject.Find('polygon'):GetComponent('PolygonMesh')
        p.color = E.Color.New(1, 0, 0, 1)
        local extra = E.SceneObject.New('m2')
        extra.transform:SetParent(p.transform)
        extra.transform.localPosition = E.Vector3.New(-1, -1, 0)
        local list = p:GetPosList()
        list[#list + 1] = extra
        copyLength = #p:GetPosList()  -- a new list each time: pos is unchanged
        p.pos = list
        p:refresh_polygon()
    )");
    // Two, although the list from the first call had already grown to three: appending to it does
    // not reach pos until the list is assigned back.
    EXPECT_EQ(Eval("return copyLength"), "2");
    EXPECT_EQ(Eval("return #p.pos"), "3");
    EXPECT_EQ(filter->mesh->triangles, (std::vector<int32_t>{0, 1, 2, 0, 2, 3, 0, 3, 1}));
    // Index 3 is the vertex of the third marker, the one added from Lua.
    EXPECT_EQ(filter->mesh->colors[3], (VornEngine::Color{1, 0, 0, 1}));
}

}  // namespace
