/*
 * Exposes the shader controller to Lua: the one function here registers the type on the given Lua
 * state, with its component base, its sprite field and its methods. SetMaterial is registered
 * twice, as a method that takes a material and as a plain function that takes an object and a
 * shader path.
 */
#include "ui/ShaderCtrl.h"
#include "engine/SceneObject.h"
#include "engine/SkeletonPlayer.h"
#include "engine/lua/LuaBinding.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindShaderCtrl(lua_State* L) {
    using VornEngine::SceneObject;
    Class<ShaderCtrl>(L, "ShaderCtrl")
        .base<VornEngine::Component>()
        .field("sprite", &ShaderCtrl::sprite)
        .method("SetColor", &ShaderCtrl::SetColor)
        .method("CtrlShader", &ShaderCtrl::CtrlShader)
        .method("SetObjColor", &ShaderCtrl::SetObjColor)
        .method("SetMaterial",
                [](ShaderCtrl* c, std::shared_ptr<VornEngine::Material> m) {
                    // The lambda's argument types choose the overload; &ShaderCtrl::SetMaterial
                    // alone would be ambiguous.
                    Self(c)->SetMaterial(std::move(m));
                })
        .function("SetMaterial",
                  [](SceneObject* obj, std::string shader) { ShaderCtrl::SetMaterial(obj, shader); })
        .method("SetTexture", &ShaderCtrl::SetTexture)
        .method("SetShaderProperty", &ShaderCtrl::SetShaderProperty)
        .method("SetShaderProperty_UI", &ShaderCtrl::SetShaderProperty_UI)
        .method("CustomSpineMaterialOverride", &ShaderCtrl::CustomSpineMaterialOverride)
        .method("RemoveCustomSpineMaterialOverride", &ShaderCtrl::RemoveCustomSpineMaterialOverride)
        .method("CustomSpineMaterialOverride_UI", &ShaderCtrl::CustomSpineMaterialOverride_UI);
}
