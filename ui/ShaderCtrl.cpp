#include "ui/ShaderCtrl.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/ContainedPath.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "engine/Shader.h"
#include "engine/SkeletonAtlasAsset.h"
#include "engine/SkeletonData.h"
#include "engine/SkeletonPlayer.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"

using namespace VornEngine;

std::map<std::string, Handle<AssetBundle>> ShaderCtrl::abDic;

namespace {

constexpr const char* kAbFolder = "/ver_data/ab/";

void Missing(const std::string& what) {
    Log::Warning("ShaderCtrl: " + what);
}

std::string Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

[[noreturn]] void Unparsed(const ShaderCtrl::Row& row, const std::string& why) {
    throw std::invalid_argument("ShaderCtrl: row '" + (row.empty() ? std::string() : row[0]) + "': " + why);
}

// A finite decimal number, read the same in every locale.
float Decimal(const ShaderCtrl::Row& row, std::string_view text) {
    std::string t = Trimmed(text);
    const char* begin = t.data() + (t.size() > 1 && t[0] == '+' ? 1 : 0);
    float v = 0;
    auto [end, ec] = std::from_chars(begin, t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        Unparsed(row, "'" + std::string(text) + "' is not a number");
    return v;
}

int Whole(const ShaderCtrl::Row& row, std::string_view text) {
    std::string t = Trimmed(text);
    const char* begin = t.data() + (t.size() > 1 && t[0] == '+' ? 1 : 0);
    int v = 0;
    auto [end, ec] = std::from_chars(begin, t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        Unparsed(row, "'" + std::string(text) + "' is not a whole number");
    return v;
}

std::vector<std::string_view> Parts(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t at = 0;
    while (true) {
        size_t cut = text.find('_', at);
        parts.push_back(text.substr(at, cut == std::string_view::npos ? std::string_view::npos : cut - at));
        if (cut == std::string_view::npos) return parts;
        at = cut + 1;
    }
}

const std::string& Value(const ShaderCtrl::Row& row) {
    if (row.size() < 3) Unparsed(row, "no value");
    return row[2];
}

// Active images of the subtree, its root's own included, parents before children.
void ActiveImages(SceneObject* o, std::vector<Image*>& out) {
    if (!o->activeInHierarchy()) return;
    for (Image* image : o->GetComponents<Image>()) out.push_back(image);
    for (int i = 0; i < o->transform().childCount(); ++i)
        if (Transform* child = o->transform().GetChild(i)) ActiveImages(child->sceneObject(), out);
}

MeshRenderer* MeshRendererOf(SceneObject* obj) {
    if (!obj) {
        Missing("no object");
        return nullptr;
    }
    auto* renderer = obj->GetComponent<MeshRenderer>();
    if (!renderer) Missing("no mesh renderer on '" + obj->name() + "'");
    return renderer;
}

std::string NameOf(const std::shared_ptr<Material>& m) {
    return m ? m->name() : std::string("null");
}

}  // namespace

template <class Target>
void ShaderCtrl::WriteRows(Target& target, const Rows& list) {
    for (const Row& row : list) {
        if (row.size() < 2) Unparsed(row, "no type word");
        std::string word = row[1];
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string& key = row[0];
        if (word == "color") {
            auto parts = Parts(Value(row));
            if (parts.size() < 4) Unparsed(row, "a colour needs four parts");
            float p[4];
            for (int i = 0; i < 4; ++i) p[i] = Decimal(row, parts[static_cast<size_t>(i)]) / 255.0f;
            target.SetColor(key, Color{p[0], p[1], p[2], p[3]});
        } else if (word == "floatarray") {
            std::vector<float> values;
            for (auto part : Parts(Value(row))) values.push_back(Decimal(row, part));
            target.SetFloatArray(key, std::move(values));
        } else if (word == "int") {
            target.SetFloat(key, static_cast<float>(Whole(row, Value(row))));
        } else if (word == "float") {
            target.SetFloat(key, Decimal(row, Value(row)));
        } else if (word == "texture" || word == "matrix" || word == "matrixarray" || word == "vector" ||
                   word == "vectorarray") {
            continue;
        } else {
            Log::Warning("UNKNOW KEY:" + key + " : " + row[1]);
        }
    }
}

void ShaderCtrl::SetColor(Color color, const std::string& key) {
    auto* renderer = MeshRendererOf(sceneObject());
    if (!renderer) return;
    mpb->SetColor(key, color);
    renderer->SetPropertyBlock(mpb.get());
}

void ShaderCtrl::CtrlShader(const std::string& key, float value) {
    auto* renderer = sceneObject()->GetComponent<SpriteRenderer>();
    if (!renderer) return Missing("no sprite renderer on '" + sceneObject()->name() + "'");
    mpb->SetFloat(key, value);
    renderer->SetPropertyBlock(mpb.get());
}

void ShaderCtrl::SetObjColor(SceneObject* obj, Color color, const std::string& key) {
    auto* renderer = MeshRendererOf(obj);
    if (!renderer) return;
    mpb->SetColor(key, color);
    renderer->SetPropertyBlock(mpb.get());
}

void ShaderCtrl::SetMaterial(std::shared_ptr<Material> material) {
    auto* renderer = MeshRendererOf(sceneObject());
    if (!renderer) return;
    if (!material) return Missing("no material to set");
    const auto& current = renderer->sharedMaterial();
    std::shared_ptr<Texture> kept = current ? current->GetTexture("_MainTex") : nullptr;
    Log::Info("ShaderCtrl material: " + NameOf(current));
    renderer->SetMaterial(std::move(material));
    Log::Info("ShaderCtrl material: " + NameOf(renderer->sharedMaterial()));
    mpb = std::make_shared<MaterialPropertyBlock>();
    mpb->SetTexture("_MainTex", kept);
    renderer->SetPropertyBlock(mpb.get());
}

void ShaderCtrl::SetMaterial(SceneObject* obj, const std::string& shader_pth) {
    auto shader = Shader::Find(shader_pth);
    if (!shader) return Missing("no shader '" + shader_pth + "'");
    auto* renderer = MeshRendererOf(obj);
    if (!renderer) return;
    auto material = std::make_shared<Material>(shader);
    if (const auto& current = renderer->sharedMaterial()) material->SetMainTexture(current->mainTexture());
    renderer->SetMaterial(std::move(material));
}

void ShaderCtrl::SetTexture(SceneObject* obj, const std::string& key) {
    if (!sprite) return Log::Warning("ShaderCtrl: 没有设置 sprite，无法设置贴图");
    auto* renderer = MeshRendererOf(obj);
    if (!renderer) return;
    mpb->SetTexture(key, sprite->texture);
    renderer->SetPropertyBlock(mpb.get());
}

void ShaderCtrl::SetShaderProperty(const Rows& list, bool apply) {
    WriteRows(*mpb, list);
    if (!apply) return;
    if (auto* renderer = MeshRendererOf(sceneObject())) renderer->SetPropertyBlock(mpb.get());
}

void ShaderCtrl::SetShaderProperty_UI(const Rows& list, bool) {
    auto* image = sceneObject()->GetComponent<Image>();
    if (!image) return Missing("no image on '" + sceneObject()->name() + "'");
    if (!image->hasOwnMaterial()) image->SetMaterial(image->material()->Copy());
    WriteRows(*image->material(), list);
}

Material* ShaderCtrl::Template(const std::string& abPath, const std::string& matPath) {
    std::string folder = Application::writableDataPath() + kAbFolder;
    ContainedPath::Refusal why = ContainedPath::Refusal::None;
    bool unsafe = abPath.find('\\') != std::string::npos;
    auto path = unsafe ? std::nullopt : ContainedPath::Resolve(folder, abPath, &why);
    if (!path) {
        Missing("bundle path '" + abPath +
                "' refused: " + (unsafe ? std::string("backslash") : ContainedPath::Describe(why)));
        return nullptr;
    }
    AssetBundle* bundle = nullptr;
    if (auto it = abDic.find(*path); it != abDic.end()) bundle = it->second.get();
    if (!bundle) {
        bundle = AssetBundle::Open(*path);
        if (!bundle) {
            Missing("no bundle '" + abPath + "'");
            return nullptr;
        }
        abDic[*path] = bundle;
    }
    Material* material = bundle->LoadMaterial(matPath);
    if (!material) Missing("no material '" + matPath + "' in bundle '" + abPath + "'");
    return material;
}

namespace {

// The materials of the first atlas of the skeleton's data, in page order.
std::vector<std::shared_ptr<Material>> FirstAtlasMaterials(const SkeletonPlayer* spine) {
    const SkeletonData* data = spine->skeletonData();
    if (!data || data->atlasAssets.empty() || !data->atlasAssets.front()) return {};
    return data->atlasAssets.front()->materials();
}

}  // namespace

void ShaderCtrl::CustomSpineMaterialOverride(SkeletonPlayer* spine, const std::string& abPath,
                                             const std::string& matPath, const std::optional<Rows>& list) {
    if (!spine) return Missing("no skeleton");
    Material* templ = Template(abPath, matPath);
    if (!templ) return;
    for (const auto& m : FirstAtlasMaterials(spine)) {
        if (!m) continue;
        auto copy = templ->Copy();
        copy->SetMainTexture(m->mainTexture());
        spine->customMaterialOverride[m] = std::move(copy);
    }
    if (list) SetShaderProperty(*list, true);
}

void ShaderCtrl::RemoveCustomSpineMaterialOverride(SkeletonPlayer* spine) {
    if (!spine) return Missing("no skeleton");
    // Once per atlas material, as the walk always did: the first clear empties the whole map.
    size_t atlasMaterials = FirstAtlasMaterials(spine).size();
    for (size_t i = 0; i < atlasMaterials; ++i) spine->customMaterialOverride.clear();
}

void ShaderCtrl::CustomSpineMaterialOverride_UI(const std::string& abPath, const std::string& matPath,
                                                const std::optional<Rows>& list) {
    auto* image = sceneObject()->GetComponent<Image>();
    if (!image) return Missing("no image on '" + sceneObject()->name() + "'");
    Material* templ = Template(abPath, matPath);
    if (!templ) return;
    auto copy = templ->Copy();
    copy->SetMainTexture(image->material()->mainTexture());
    image->SetMaterial(copy);
    std::vector<Image*> images;
    ActiveImages(sceneObject(), images);
    for (Image* other : images) other->SetMaterial(copy);
    if (list) SetShaderProperty_UI(*list, false);
}
