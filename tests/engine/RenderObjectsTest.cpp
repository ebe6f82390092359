// Render objects: triangle checks of meshes, the shared and own material of a renderer, property
// blocks as copies, materials from bundle data, the shader registry and globals, and their Lua names.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/LineRenderer.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "engine/Shader.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture.h"
#include "engine/lua/EngineBindings.h"
#include "tests/testkit/LuaFixture.h"

namespace VornEngine {
namespace {

// A unit square whose two triangles share the diagonal from vertex 0 to vertex 2. Valid indices
// are 0 to 3.
Mesh Quad() {
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    m.triangles = {0, 1, 2, 0, 2, 3};
    return m;
}

// A list is taken whole or not at all. Index 4 is the first one past the four vertices, and -1
// would slip through a check that looked at the upper end alone.
TEST(MeshTest, SetTrianglesChecksIndicesAndKeepsTheOldOnes) {
    struct Case {
        std::vector<int32_t> indices;
        bool accepted;
        const char* fault;
    } cases[] = {
        {{0, 1, 2, 2, 3, 0}, true, "valid quad refused"},
        {{}, true, "empty list refused"},
        {{0, 1}, false, "count not a multiple of three accepted"},
        {{0, 1, 4}, false, "index equal to the vertex count accepted"},
        {{0, -1, 2}, false, "negative index accepted"},
    };
    for (auto& c : cases) {
        Mesh m = Quad();
        if (c.accepted) {
            EXPECT_NO_THROW(m.SetTriangles(c.indices)) << c.fault;
            EXPECT_EQ(m.triangles, c.indices) << c.fault;
        } else {
            EXPECT_THROW(m.SetTriangles(c.indices), std::invalid_argument) << c.fault;
            // Compared with a freshly built quad, so a list that was partly written before the
            // throw would show.
            EXPECT_EQ(m.triangles, Quad().triangles) << c.fault;
        }
    }
    Mesh shrunk = Quad();
    shrunk.vertices.resize(2);
    // The vertices are a plain field, so removing some triggers no check of the triangles. With
    // two vertices left, the stored indices 2 and 3 point at nothing until someone asks this
    // question.
    EXPECT_FALSE(shrunk.TrianglesValid()) << "indices past removed vertices pass";
}

// Each test gets a renderer with a shared material on a registered shader. The registry is static
// and is cleared before and after, so no shader leaks into another test.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        Shader::Reset();
        shader = std::make_shared<Shader>("Test/Flat");
        Shader::Register(shader);
        shared = std::make_shared<Material>(shader);
        // A known starting value, against which the copy test shows that a write to the own
        // material does not come through.
        shared->SetFloat("_Alpha", 1);
        object = SceneObject::Create("r");
        renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(shared);
    }
    void TearDown() override { Shader::Reset(); }

    std::shared_ptr<Shader> shader;
    std::shared_ptr<Material> shared;
    SceneObject* object = nullptr;
    MeshRenderer* renderer = nullptr;
};

TEST_F(RendererTest, OwnMaterialIsACopyMadeOnceOnFirstUse) {
    // The shared material must be read before the first call of material(), because that call
    // makes the copy and changes the answer.
    EXPECT_EQ(renderer->sharedMaterial(), shared) << "reading the shared material made a copy";
    EXPECT_FALSE(renderer->hasInstance());
    auto own = renderer->material();
    ASSERT_NE(own, shared);
    EXPECT_EQ(renderer->material(), own) << "a second read made another copy";
    // Once the copy exists, the renderer reports it as its shared material too. The original is
    // reachable only through the pointer the test holds.
    EXPECT_EQ(renderer->sharedMaterial(), own);
    own->SetFloat("_Alpha", 0.5f);
    EXPECT_EQ(shared->GetFloat("_Alpha"), 1) << "the instance writes through to the shared material";
    // The copy has its own values but refers to the same shader object.
    EXPECT_EQ(own->shader(), shader);

    // Setting a shared material discards the renderer's copy, and the next read makes a new one.
    // The test still holds the old copy, so the new one cannot happen to get the same address.
    renderer->SetSharedMaterial(shared);
    EXPECT_NE(renderer->material(), own) << "a new shared material is not copied again";

    // A renderer that was never given a material hands out one without a shader, not null, so
    // callers can set values on it.
    auto* bare = SceneObject::Create("bare")->AddComponent<SpriteRenderer>();
    ASSERT_NE(bare->material(), nullptr);
    EXPECT_EQ(bare->material()->shader(), nullptr);
}

TEST_F(RendererTest, PropertyBlockIsKeptAsACopy) {
    MaterialPropertyBlock block;
    block.SetColor("_Color", {1, 0, 0, 1});
    renderer->SetPropertyBlock(&block);
    // Changed from red to green after it was handed over. The block read back must still be red.
    block.SetColor("_Color", {0, 1, 0, 1});
    MaterialPropertyBlock out;
    renderer->GetPropertyBlock(out);
    EXPECT_EQ(out.GetColor("_Color"), (Color{1, 0, 0, 1})) << "the renderer shares the caller's block";
    // Null takes the block away and does not stand for an empty one.
    renderer->SetPropertyBlock(nullptr);
    EXPECT_FALSE(renderer->HasPropertyBlock());
}

TEST_F(RendererTest, OwnMaterialGoesWithTheObjectAndClonesAreApart) {
    // Held weakly so that the test itself does not keep the material alive. The pointer returned
    // by material() is gone at the end of this line.
    std::weak_ptr<Material> own = renderer->material();
    renderer->sortingOrder = 7;
    auto* copy = SceneObject::Clone(object, nullptr)->GetComponent<MeshRenderer>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->sortingOrder, 7);
    // The clone must have a material of its own, or a change to one renderer would show on both.
    EXPECT_NE(copy->sharedMaterial(), own.lock()) << "a clone shares the original's own material";
    Object::DestroyAtOnce(object);
    // The clone is still alive here, so this would also fail if it held on to the original's
    // material. The material goes at once, with no engine step in between.
    EXPECT_TRUE(own.expired()) << "the own material outlives its renderer";
}

TEST(MaterialTest, BundleDataReadsNumbersAndColoursAndCopiesApart) {
    // Property values arrive as text. A number reads as a float and a list in brackets as a
    // vector, with or without spaces, and three parts get an alpha of 1. "palette" stays plain
    // text, and the single word in "_Bad" makes the whole list unreadable.
    Material m("button", MaterialData{"UI/Default",
                                      {{"_Alpha", "0.5"},
                                       {"_Color", "[1, 0.5, 0, 0.25]"},
                                       {"_Tint", "[0.5,0.5,0.5]"},
                                       {"_MainTex", "palette"},
                                       {"_Bad", "[1, x, 0]"}}});
    EXPECT_EQ(m.shaderName(), "UI/Default");
    EXPECT_EQ(m.GetFloat("_Alpha"), 0.5f);
    EXPECT_EQ(m.color(), (Color{1, 0.5f, 0, 0.25f}));
    EXPECT_EQ(m.GetColor("_Tint"), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FALSE(m.HasFloat("_MainTex"));
    EXPECT_FALSE(m.HasVector("_Bad")) << "an array with a word read as a vector";
    // Text that is neither number nor vector remains available as it came.
    EXPECT_EQ(*m.GetProperty("_MainTex"), "palette");

    auto copy = m.Copy();
    copy->SetFloat("_Alpha", 1);
    EXPECT_EQ(m.GetFloat("_Alpha"), 0.5f);
    EXPECT_EQ(copy->name(), "button");
    // Setting a float on the copy leaves the text from the bundle as it was: the copy's float is
    // 1, while its text still says "0.5".
    EXPECT_EQ(*copy->GetProperty("_Alpha"), "0.5");
}

TEST(ShaderTest, RegistryAndGlobals) {
    Shader::Reset();
    EXPECT_EQ(Shader::Find("A"), nullptr);
    // The registry goes by name: before the registration the name finds nothing, and afterwards it
    // finds this very object.
    auto a = std::make_shared<Shader>("A");
    Shader::Register(a);
    EXPECT_EQ(Shader::Find("A"), a);
    // A second object under the same name, so that comparing pointers tells which of the two is
    // found.
    auto a2 = std::make_shared<Shader>("A");
    Shader::Register(a2);
    EXPECT_EQ(Shader::Find("A"), a2) << "a later registration does not replace";
    Shader::SetGlobalVector("offsets", {2, 0, 0, 0});
    EXPECT_EQ(Shader::GetGlobalVector("offsets"), (Vector4{2, 0, 0, 0}));
    // A global that was never set reads as a zero vector, not as an error.
    EXPECT_EQ(Shader::GetGlobalVector("none"), Vector4{});
    auto t = std::make_shared<Texture>("t", TextureData{1, 1, std::string(4, '\0')});
    Shader::SetGlobalTexture("_T", t);
    EXPECT_EQ(Shader::GetGlobalTexture("_T"), t);
    // Clears the registered shaders and the global textures together.
    Shader::Reset();
    EXPECT_EQ(Shader::GetGlobalTexture("_T"), nullptr);
    EXPECT_EQ(Shader::Find("A"), nullptr);
}

// Puts one object with five components into Lua globals. A new Lua state for the test is filled
// here once, so the scripts of a test share these globals.
class RenderLuaTest : public VornTest::LuaFixture {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        Shader::Reset();
        Shader::Register(std::make_shared<Shader>("Test/Flat"));
        // The bindings have to be in place before the script below looks up its first engine name.
        Lua::RegisterEngineBindings(lua);
        lua.DoString(R"(
            V = host.VornEngine
            o = V.SceneObject.New('o')
            r = o:AddComponent('VornEngine.MeshRenderer')
            s = o:AddComponent('VornEngine.SpriteRenderer')
            l = o:AddComponent('VornEngine.LineRenderer')
            f = o:AddComponent('VornEngine.MeshFilter')
            cam = o:AddComponent('VornEngine.Camera')
        )");
    }
    void TearDown() override { Shader::Reset(); }
};

// The scripts run in order on the same objects, so what one sets on r, s, l, f or cam is still
// there for the next. Expected texts follow Lua's formatting: a float keeps its ".0" and an
// integer has none, so "2.0Test/Flat" is the float 2 joined to a name. In the line case, "2(1, 2,
// 3)2.0" is two points, the second of them at index 1, and the width.
TEST_F(RenderLuaTest, BoundNamesWork) {
    struct Case {
        const char* code;
        const char* expected;
    } cases[] = {
        {"return V.Shader.Find('Test/Flat').name", "Test/Flat"},
        {"return V.Shader.Find('none') == nil", "true"},
        {"local m = V.Material.New(V.Shader.Find('Test/Flat')) m:SetFloat('_A', 2) local c = "
         "V.Material.New(m) "
         "c:SetFloat('_A', 3) return m:GetFloat('_A') .. c.shader.name",
         "2.0Test/Flat"},
        {"local m = V.Material.New(V.Shader.Find('Test/Flat')) m.color = V.Color.New(1, 0, 0, 1) "
         "return m:GetColor('_Color').g",
         "0.0"},
        {"local m = V.Material.New(V.Shader.Find('Test/Flat')) m:SetFloatArray('_W', {1, 4, 6}) "
         "return #m:GetFloatArray('_W')",
         "3"},
        {"r.sharedMaterial = V.Material.New(V.Shader.Find('Test/Flat')) local sh = r.sharedMaterial "
         "r.material:SetFloat('_A', 1) return sh:GetFloat('_A')",
         "0.0"},
        {"r.sortingLayerName = 'UI' r.sortingOrder = 3 return r.sortingLayerName .. r.sortingOrder", "UI3"},
        {"local b = V.MaterialPropertyBlock.New() b:SetFloat('_A', 5) r:SetPropertyBlock(b) b:SetFloat('_A', "
         "6) "
         "local out = V.MaterialPropertyBlock.New() r:GetPropertyBlock(out) return out:GetFloat('_A')",
         "5.0"},
        {"r.enabled = false return r.enabled", "false"},
        {"return r:GetFloat('_None')", "0.0"},
        {"s.flipX = true s.color = V.Color.New(0, 1, 0, 1) return tostring(s.flipX) .. s.color.g", "true1.0"},
        {"l.positions = {V.Vector3.New(0, 0, 0), V.Vector3.New(1, 2, 3)} l.startWidth = 2 "
         "return l.positionCount .. tostring(l:GetPosition(1)) .. l.startWidth",
         "2(1, 2, 3)2.0"},
        {"local m = V.Mesh.New() m.vertices = {V.Vector3.New(0, 0, 0), V.Vector3.New(1, 0, 0), "
         "V.Vector3.New(0, 1, 0)} m.triangles = {0, 1, 2} f.mesh = m return f.vertexCount .. "
         "#f.mesh.triangles",
         "33"},
        {"cam.allowHDR = true cam.orthographicSize = 2 return tostring(cam.allowHDR) .. cam.orthographicSize "
         ".. "
         "tostring(V.Camera.main() == cam)",
         "true2.0true"},
        {"cam.clearFlags = V.CameraClearFlags.Depth return cam.clearFlags", "3"},
        {"V.Shader.SetGlobalVector('offsets', V.Vector4.New(1, 2, 3, 4)) return "
         "V.Shader.GetGlobalVector('offsets').w",
         "4.0"},
    };
    for (auto& c : cases) EXPECT_EQ(Run(c.code), c.expected) << c.code;
    // A new mesh has no vertices, so even index 0 is out of range. The engine's exception has to
    // reach the script as an error that carries its message.
    EXPECT_NE(Run("local m = V.Mesh.New() m.triangles = {0, 1, 2}").find("outside the 0 vertices"),
              std::string::npos);
    // The line still has the two points an earlier script gave it, so 0 and 1 are the valid
    // indices. A leading '!' in the result marks a script that failed.
    EXPECT_EQ(Run("l:SetPosition(5, V.Vector3.New(0, 0, 0))")[0], '!')
        << "an index past the points is accepted";
}

}  // namespace
}  // namespace VornEngine
