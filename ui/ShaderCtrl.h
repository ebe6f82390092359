#pragma once
// Changes how an object is drawn, for the scripts: shader properties written into the
// component's one property block and applied to a renderer, material swaps, and copies of a
// material template from a bundle file under the data folder's "/ver_data/ab/" given to a
// skeleton's atlas materials (as overrides) or to UI images (one shared copy).
//
// Property rows come from Lua as lists of text: the property name, a type word (matched after
// lower-casing) and the value: "color" (r_g_b_a, each 0 to 255), "floatarray" (a_b_...), "int",
// "float"; "texture", "matrix", "matrixarray", "vector" and "vectorarray" rows are skipped
// silently, any other word with the warning "UNKNOW KEY:". A row that does not parse ends the
// walk with std::invalid_argument (a Lua error): the rows before it stay written and the block
// is not applied.
//
// Template bundles are opened once per path and kept for the process (a load that fails is
// tried again next time). A missing bundle, material, renderer, image or object, an unknown
// shader or a bundle path that leaves its folder is logged and changes nothing. Rows for a UI
// image that draws with the shared default material go into a copy of their own, never into the
// default. Main thread only; called by Lua.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/AssetBundle.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/MaterialPropertyBlock.h"
#include "engine/Sprite.h"

namespace VornEngine {
class Image;
class SceneObject;
class SkeletonPlayer;
}  // namespace VornEngine

class ShaderCtrl : public VornEngine::Component {
public:
    using Row = std::vector<std::string>;
    using Rows = std::vector<Row>;

    std::shared_ptr<VornEngine::Sprite> sprite;

    void SetColor(VornEngine::Color color, const std::string& key);
    void CtrlShader(const std::string& key, float value);
    void SetObjColor(VornEngine::SceneObject* obj, VornEngine::Color color, const std::string& key);
    void SetMaterial(std::shared_ptr<VornEngine::Material> material);
    static void SetMaterial(VornEngine::SceneObject* obj, const std::string& shader_pth);
    void SetTexture(VornEngine::SceneObject* obj, const std::string& key);
    void SetShaderProperty(const Rows& list, bool apply);
    void SetShaderProperty_UI(const Rows& list, bool apply);
    void CustomSpineMaterialOverride(VornEngine::SkeletonPlayer* spine, const std::string& abPath,
                                     const std::string& matPath, const std::optional<Rows>& list);
    void RemoveCustomSpineMaterialOverride(VornEngine::SkeletonPlayer* spine);
    void CustomSpineMaterialOverride_UI(const std::string& abPath, const std::string& matPath,
                                        const std::optional<Rows>& list);

    // The block the rows go into.
    const VornEngine::MaterialPropertyBlock& propertyBlock() const { return *mpb; }
    // Forgets the opened template bundles (tests).
    static void ForgetBundles() { abDic.clear(); }

protected:
    void Start() override {}

private:
    // Where a row's value goes: a property block or a material.
    template <class Target>
    static void WriteRows(Target& target, const Rows& list);
    // The named template material, or nullptr (logged).
    static VornEngine::Material* Template(const std::string& abPath, const std::string& matPath);

    std::shared_ptr<VornEngine::MaterialPropertyBlock> mpb =
        std::make_shared<VornEngine::MaterialPropertyBlock>();
    static std::map<std::string, VornEngine::Handle<VornEngine::AssetBundle>> abDic;
};
