// The render objects as the scripts see them: shaders, materials, property blocks, meshes and
// the renderers.
#include "engine/Camera.h"
#include "engine/LineRenderer.h"
#include "engine/Material.h"
#include "engine/MaterialPropertyBlock.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Shader.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"

namespace VornEngine::Lua {
namespace {

// Binds the shader with its global values, then the two holders of named values: materials and
// property blocks. Both offer the same setters and getters by name, so a kind of value added to
// one usually needs its counterpart in the other.
void BindShaderAndMaterial(lua_State* L) {
    // The global setters and getters are static functions that work by name and need no shader
    // object; name is the one member here that reads an instance.
    Class<Shader>(L, "VornEngine.Shader")
        .function("Find", [](std::string name) { return Shader::Find(name); })
        .function("SetGlobalVector", [](std::string name, Vector4 v) { Shader::SetGlobalVector(name, v); })
        .function("GetGlobalVector", [](std::string name) { return Shader::GetGlobalVector(name); })
        .function("SetGlobalTexture",
                  [](std::string name, std::shared_ptr<Texture> t) {
                      Shader::SetGlobalTexture(name, std::move(t));
                  })
        .function("GetGlobalTexture", [](std::string name) { return Shader::GetGlobalTexture(name); })
        .property("name", [](Shader* s) { return Self(s)->name(); });

    // New has two overloads chosen by the argument: a Shader makes a fresh material from it, a
    // Material returns the result of its Copy(). The color and mainTexture properties call the
    // forms without a name, while SetColor, SetTexture and their getters pass on the name the
    // script gives.
    Class<Material>(L, "VornEngine.Material")
        .base<Object>()
        .function("New", [](std::shared_ptr<Shader> s) { return std::make_shared<Material>(std::move(s)); })
        .function("New", [](Material* m) { return Self(m)->Copy(); })
        .property("name", [](Material* m) { return Self(m)->name(); })
        .property(
            "shader", [](Material* m) { return Self(m)->shader(); },
            [](Material* m, std::shared_ptr<Shader> s) { Self(m)->SetShader(std::move(s)); })
        .property(
            "color", [](Material* m) { return Self(m)->color(); },
            [](Material* m, Color c) { Self(m)->SetColor(c); })
        .property(
            "mainTexture", [](Material* m) { return Self(m)->mainTexture(); },
            [](Material* m, std::shared_ptr<Texture> t) { Self(m)->SetMainTexture(std::move(t)); })
        .method("SetColor", [](Material* m, std::string n, Color v) { Self(m)->SetColor(n, v); })
        .method("GetColor", [](Material* m, std::string n) { return Self(m)->GetColor(n); })
        .method("SetFloat", [](Material* m, std::string n, float v) { Self(m)->SetFloat(n, v); })
        .method("GetFloat", [](Material* m, std::string n) { return Self(m)->GetFloat(n); })
        .method("SetFloatArray", [](Material* m, std::string n,
                                    std::vector<float> v) { Self(m)->SetFloatArray(n, std::move(v)); })
        .method("GetFloatArray", [](Material* m, std::string n) { return Self(m)->GetFloatArray(n); })
        .method("SetVector", [](Material* m, std::string n, Vector4 v) { Self(m)->SetVector(n, v); })
        .method("GetVector", [](Material* m, std::string n) { return Self(m)->GetVector(n); })
        .method("SetTexture", [](Material* m, std::string n,
                                 std::shared_ptr<Texture> t) { Self(m)->SetTexture(n, std::move(t)); })
        .method("GetTexture", [](Material* m, std::string n) { return Self(m)->GetTexture(n); })
        .method("HasProperty", [](Material* m, std::string n) {
            // The name is looked for under each kind of value in turn. Float arrays are detected
            // by their content, so an array of three numbers counts as present, while one set to
            // an empty list counts as absent unless another kind has the same name.
            Material& mat = *Self(m);
            return mat.HasColor(n) || mat.HasFloat(n) || mat.HasVector(n) || mat.HasTexture(n) ||
                   !mat.GetFloatArray(n).empty();
        });

    using Block = MaterialPropertyBlock;
    // A block is created empty-handed, without a shader, and filled by name. It takes effect on a
    // renderer through SetPropertyBlock, and GetPropertyBlock needs an existing one to fill, so
    // New is the first step for both.
    Class<Block>(L, "VornEngine.MaterialPropertyBlock")
        .function("New", [] { return std::make_shared<Block>(); })
        .method("SetColor", [](Block* b, std::string n, Color v) { Self(b)->SetColor(n, v); })
        .method("GetColor", [](Block* b, std::string n) { return Self(b)->GetColor(n); })
        .method("SetFloat", [](Block* b, std::string n, float v) { Self(b)->SetFloat(n, v); })
        .method("GetFloat", [](Block* b, std::string n) { return Self(b)->GetFloat(n); })
        .method("SetFloatArray", [](Block* b, std::string n,
                                    std::vector<float> v) { Self(b)->SetFloatArray(n, std::move(v)); })
        .method("GetFloatArray", [](Block* b, std::string n) { return Self(b)->GetFloatArray(n); })
        .method("SetVector", [](Block* b, std::string n, Vector4 v) { Self(b)->SetVector(n, v); })
        .method("GetVector", [](Block* b, std::string n) { return Self(b)->GetVector(n); })
        .method("SetTexture", [](Block* b, std::string n,
                                 std::shared_ptr<Texture> t) { Self(b)->SetTexture(n, std::move(t)); })
        .method("GetTexture", [](Block* b, std::string n) { return Self(b)->GetTexture(n); })
        .method("Clear", [](Block* b) { Self(b)->Clear(); })
        .property("isEmpty", [](Block* b) { return Self(b)->isEmpty(); });
}

// Binds the mesh and then the component that holds one. Both offer vertexCount, but only the
// filter's has to allow for a missing mesh.
void BindMesh(lua_State* L) {
    // New without arguments makes an empty-constructed mesh; New with a mesh runs Mesh's copy
    // constructor into a new shared object. Triangles are written through Mesh::SetTriangles by
    // both the property and the method, so any rule kept there holds for both, whereas vertices,
    // uv, uv2 and colors are bound directly to the members. The count is cast to int64_t because
    // Lua integers are signed.
    Class<Mesh>(L, "VornEngine.Mesh")
        .function("New", [] { return std::make_shared<Mesh>(); })
        .function("New", [](Mesh* m) { return std::make_shared<Mesh>(*Self(m)); })
        .property("vertexCount", [](Mesh* m) { return static_cast<int64_t>(Self(m)->vertices.size()); })
        .field("vertices", &Mesh::vertices)
        .field("uv", &Mesh::uv)
        .field("uv2", &Mesh::uv2)
        .field("colors", &Mesh::colors)
        .property(
            "triangles", [](Mesh* m) { return Self(m)->triangles; },
            [](Mesh* m, std::vector<int32_t> t) { Self(m)->SetTriangles(std::move(t)); })
        .method("SetTriangles", [](Mesh* m, std::vector<int32_t> t) { Self(m)->SetTriangles(std::move(t)); })
        .method("Clear", [](Mesh* m) { Self(m)->Clear(); });
    Class<MeshFilter>(L, "VornEngine.MeshFilter")
        .base<Component>()
        .field("mesh", &MeshFilter::mesh)
        .property("vertexCount", [](MeshFilter* f) {
            // A filter may have no mesh yet, so the count is 0 in that case instead of a null
            // access. A mesh with four vertices gives 4.
            auto& mesh = Self(f)->mesh;
            return static_cast<int64_t>(mesh ? mesh->vertices.size() : 0);
        });
}

// Renderer is bound first because the three classes after it name it as their base and take over
// its material, sorting and property block members.
void BindRenderers(lua_State* L) {
    // material and sharedMaterial go to separate pairs of functions in Renderer and must not be
    // folded into one. SetPropertyBlock passes its pointer on unchanged, null included, so the
    // meaning of null is settled in Renderer::SetPropertyBlock; GetPropertyBlock cannot do the
    // same, as it passes a reference.
    Class<Renderer>(L, "VornEngine.Renderer")
        .base<Component>()
        .property(
            "material", [](Renderer* r) { return Self(r)->material(); },
            [](Renderer* r, std::shared_ptr<Material> m) { Self(r)->SetMaterial(std::move(m)); })
        .property(
            "sharedMaterial", [](Renderer* r) { return Self(r)->sharedMaterial(); },
            [](Renderer* r, std::shared_ptr<Material> m) { Self(r)->SetSharedMaterial(std::move(m)); })
        .field("sortingLayerName", &Renderer::sortingLayerName)
        .field("sortingOrder", &Renderer::sortingOrder)
        .method("SetPropertyBlock",
                [](Renderer* r, MaterialPropertyBlock* b) { Self(r)->SetPropertyBlock(b); })
        .method("GetPropertyBlock",
                [](Renderer* r, MaterialPropertyBlock* b) {
                    // The block is dereferenced on the next line, so a missing one is turned into
                    // an error first. The method returns nothing to the script: the result arrives
                    // in the block that was passed in.
                    if (!b) throw std::runtime_error("GetPropertyBlock needs a property block");
                    Self(r)->GetPropertyBlock(*b);
                })
        .method("HasPropertyBlock", [](Renderer* r) { return Self(r)->HasPropertyBlock(); });
    // GetFloat reads through material(), the same call as the material property, and not through
    // sharedMaterial(). It is a shortcut for asking the material itself, and does not look at a
    // property block.
    Class<MeshRenderer>(L, "VornEngine.MeshRenderer")
        .base<Renderer>()
        .method("GetFloat",
                [](MeshRenderer* r, std::string name) { return Self(r)->material()->GetFloat(name); });
    // The color here is the sprite renderer's own member, apart from the color of its material, so
    // setting one from a script does not write the other.
    Class<SpriteRenderer>(L, "VornEngine.SpriteRenderer")
        .base<Renderer>()
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY);
    // The positions property and the SetPositions and GetPositions methods are two spellings of
    // the same calls, so a change to one must be made to the other. Indexes in SetPosition and
    // GetPosition are passed on without a shift: a script's 0 reaches C++ as 0, unlike the usual
    // Lua count from 1.
    Class<LineRenderer>(L, "VornEngine.LineRenderer")
        .base<Renderer>()
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor)
        .property(
            "positionCount", [](LineRenderer* l) { return Self(l)->positionCount(); },
            [](LineRenderer* l, int n) { Self(l)->SetPositionCount(n); })
        .property(
            "positions", [](LineRenderer* l) { return Self(l)->positions(); },
            [](LineRenderer* l, std::vector<Vector3> p) { Self(l)->SetPositions(std::move(p)); })
        .method("SetPositions",
                [](LineRenderer* l, std::vector<Vector3> p) { Self(l)->SetPositions(std::move(p)); })
        .method("GetPositions", [](LineRenderer* l) { return Self(l)->positions(); })
        .method("SetPosition", [](LineRenderer* l, int i, Vector3 p) { Self(l)->SetPosition(i, p); })
        .method("GetPosition", [](LineRenderer* l, int i) { return Self(l)->GetPosition(i); });
}

// Binds the clear flags and the camera whose clearFlags field uses them. A flag added to the C++
// enumeration has no name in scripts until it is listed here too.
void BindCamera(lua_State* L) {
    Enum<CameraClearFlags>(L, "VornEngine.CameraClearFlags",
                           {{"SolidColor", CameraClearFlags::SolidColor},
                            {"Depth", CameraClearFlags::Depth},
                            {"Nothing", CameraClearFlags::Nothing}});
    // main is bound as a function, so a script calls it, and each call asks Camera::main() again
    // instead of keeping an earlier camera. The pixel sizes and the command buffer count have
    // getters alone.
    Class<Camera>(L, "VornEngine.Camera")
        .base<Component>()
        .function("main", [] { return Camera::main(); })
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("depth", &Camera::depth)
        .field("allowHDR", &Camera::allowHDR)
        .property("pixelWidth", [](Camera* c) { return Self(c)->pixelWidth(); })
        .property("pixelHeight", [](Camera* c) { return Self(c)->pixelHeight(); })
        .property("commandBufferCount", [](Camera* c) { return Self(c)->commandBufferCount(); });
}

}  // namespace

// Materials and property blocks are bound before the renderers that take and return them.
// Renderer, bound along the way, is also the base that BindTilemaps names for TilemapRenderer.
void BindRender(lua_State* L) {
    BindShaderAndMaterial(L);
    BindMesh(L);
    BindRenderers(L);
    BindCamera(L);
}

}  // namespace VornEngine::Lua
