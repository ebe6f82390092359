// label: integration
// ShaderCtrl: the row table into the property block and into image materials, rows that fail to
// parse, material swaps, and material templates from bundle files given to a skeleton's atlas
// materials and to UI images, with the bundle cases (opened once, failed loads tried again,
// missing materials, paths that leave their folder).
#include "ui/ShaderCtrl.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/Compositor.h"
#include "engine/FrameBuffer.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/ShaderLibrary.h"
#include "engine/AssetBundle.h"
#include "engine/BundleFile.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "engine/Shader.h"
#include "engine/SkeletonAtlas.h"
#include "engine/SkeletonAtlasAsset.h"
#include "engine/SkeletonData.h"
#include "engine/SkeletonPlayer.h"
#include "engine/SpriteRenderer.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "tests/testkit/LogCapture.h"
#include "tests/testkit/Pixels.h"
#include "tests/testkit/TempFolder.h"
#include "ui/UiBindings.h"

using namespace VornEngine;
using Rows = ShaderCtrl::Rows;

namespace {

// One opaque white pixel: four bytes of ff. The tests tell such textures apart by pointer, so the
// equal contents do not matter.
std::shared_ptr<Texture> Tex(const std::string& name) {
    return std::make_shared<Texture>(name, TextureData{1, 1, std::string(4, '\xff')});
}

// One object carries both the mesh renderer and the tool, so rows applied by ctrl can be read from
// renderer. The tool also keeps a property block of its own; tests compare the two to tell
// "written" from "applied".
class ShaderCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        // Opened bundles are remembered across ShaderCtrl objects, so without this a test could be
        // handed a bundle from another test's folder. TearDown forgets them too, before the engine
        // is reset.
        ShaderCtrl::ForgetBundles();
        Application::SetWritableDataPath(data.str());
        // Warnings are collected apart from other lines, so tests can compare the warning list as
        // a whole or count it.
        VornTest::CaptureLog(warnings, LogType::Warning, infos);
        object = SceneObject::Create("ctrl");
        renderer = object->AddComponent<MeshRenderer>();
        ctrl = object->AddComponent<ShaderCtrl>();
    }
    void TearDown() override {
        ShaderCtrl::ForgetBundles();
        Engine::Reset();
    }
    // Bundle `name` under the data folder's bundle folder, with material "glow" (shader "FX/Glow").
    std::string WriteBundle(const std::string& name) {
        // The bundle holds one asset of the right kind and one of the wrong kind: "notes" is a
        // text, there to be asked for as a material.
        BundleWriter w;
        w.Add("glow", MaterialData{"FX/Glow", {{"_Power", "2"}}});
        w.Add("notes", std::string("text"));
        // The name may contain folders, as in "fx/glow_ab", and even "..", which one test uses to
        // place a bundle outside the bundle folder.
        std::string path = data / ("ver_data/ab/" + name);
        VornTest::WriteFile(path, w.Finish());
        return path;
    }
    // Compares only the start of a message, so the tests do not depend on the details that follow.
    bool Warned(const std::string& start) const {
        return std::any_of(warnings.begin(), warnings.end(), [&](auto& m) { return m.starts_with(start); });
    }

    VornTest::TempFolder data;
    std::vector<std::string> warnings, infos;
    SceneObject* object = nullptr;
    MeshRenderer* renderer = nullptr;
    ShaderCtrl* ctrl = nullptr;
};

// A row is a name, a type word and a value whose parts are split at '_'. Colour parts are bytes
// divided by 255, so 128 becomes about 0.502, and an int is stored as a float. The words vector,
// texture and matrixarray are accepted but write nothing, and the last one may even lack its
// value.
TEST_F(ShaderCtrlTest, RowTableWritesTheBlockAndAppliesIt) {
    ctrl->SetShaderProperty({{"_Tint", "COLOR", "255_128_0_255"},
                             {"_Arr", "floatarray", "1.5_2_-3"},
                             {"_Count", "int", "3"},
                             {"_Soft", "Float", "0.25"},
                             {"_Dir", "vector", "1_2_3_4"},
                             {"_Tex", "texture", "x"},
                             {"_Flag", "Bool", "true"},
                             {"_M", "matrixarray"}},
                            true);
    const MaterialPropertyBlock& applied = renderer->propertyBlock();
    EXPECT_EQ(applied.GetColor("_Tint"), (Color{1, 128 / 255.0f, 0, 1})) << "the type word is lower-cased";
    EXPECT_EQ(applied.GetFloatArray("_Arr"), (std::vector<float>{1.5f, 2, -3}));
    EXPECT_EQ(applied.GetFloat("_Count"), 3.0f);
    EXPECT_EQ(applied.GetFloat("_Soft"), 0.25f);
    EXPECT_TRUE(applied.properties().vectors.empty() && applied.properties().textures.empty());
    // The list is compared as a whole, so it also proves that the vector, texture and matrixarray
    // rows raise no warning. The message quotes the type word as it was written, not lower-cased.
    EXPECT_EQ(warnings, (std::vector<std::string>{"UNKNOW KEY:_Flag : Bool"}));

    MeshRenderer* second = SceneObject::Create("second")->AddComponent<MeshRenderer>();
    auto* unapplied = second->sceneObject()->AddComponent<ShaderCtrl>();
    // With apply false the row lands in the tool's own block only, and the renderer has none until
    // something applies it.
    unapplied->SetShaderProperty({{"_Soft", "float", "1"}}, false);
    EXPECT_FALSE(second->HasPropertyBlock()) << "apply false applies the block";
    EXPECT_EQ(unapplied->propertyBlock().GetFloat("_Soft"), 1.0f);
}

// Kept as it was: a row that fails ends the walk, the earlier rows stay written.
TEST_F(ShaderCtrlTest, ARowThatFailsToParseLeavesTheEarlierOnesWritten) {
    // Each row breaks one rule of its type. The number 1e40, for instance, is well formed but
    // beyond the largest float, about 3.4e38, and "1__2" has an empty part between its two
    // separators.
    struct Case {
        ShaderCtrl::Row bad;
        const char* fault;
    } cases[] = {
        {{"_Bad", "color", "255_0_0"}, "a colour of three parts is taken"},
        {{"_Bad", "color", "255_x_0_1"}, "a colour part that is no number is taken"},
        {{"_Bad", "float", "0,5"}, "a decimal comma is read"},
        {{"_Bad", "float", "nan"}, "a number that is not finite is taken"},
        {{"_Bad", "float", "1e40"}, "a float out of range is taken"},
        {{"_Bad", "int", "3.5"}, "a fraction is taken for an int"},
        {{"_Bad", "floatarray", "1__2"}, "an empty array item is taken"},
        {{"_Bad", "float"}, "a row without its value is read past its end"},
        {{"_Bad"}, "a row without its type word is read past its end"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // A new object for each case, since a block keeps what earlier rows wrote and "_Before"
        // would otherwise be found there already.
        auto* o = SceneObject::Create("o");
        auto* r = o->AddComponent<MeshRenderer>();
        auto* s = o->AddComponent<ShaderCtrl>();
        // The bad row stands in the middle, so the test sees both sides of it: the row before
        // stays written, the row after is never reached.
        Rows rows = {{"_Before", "float", "7"}, c.bad, {"_After", "float", "8"}};
        EXPECT_THROW(s->SetShaderProperty(rows, true), std::invalid_argument);
        EXPECT_EQ(s->propertyBlock().GetFloat("_Before"), 7.0f);
        EXPECT_EQ(s->propertyBlock().properties().floats.count("_After"), 0u);
        EXPECT_EQ(s->propertyBlock().properties().colors.count("_Bad"), 0u);
        // The block goes to the renderer only after the whole table has been read, so the
        // exception leaves the renderer as it was.
        EXPECT_FALSE(r->HasPropertyBlock()) << "the block is applied after a failed row";
    }
}

// An image without a material of its own uses the one default material that all such images share.
// Writing to that would recolour every one of them, so the first row table has to give the image a
// copy; later tables write into this copy.
TEST_F(ShaderCtrlTest, UiRowsGiveAnImageOnTheSharedDefaultItsOwnCopy) {
    auto* image = object->AddComponent<Image>();
    auto* neighbour = SceneObject::Create("neighbour")->AddComponent<Image>();
    // Read before the call, so the shared default can be compared with its earlier state
    // afterwards.
    Color before = Image::defaultMaterial()->GetColor("_Tint");
    ctrl->SetShaderProperty_UI({{"_Tint", "color", "0_255_0_255"}, {"_Glow", "float", "0.5"}}, true);
    ASSERT_TRUE(image->hasOwnMaterial());
    EXPECT_EQ(image->material()->GetColor("_Tint"), (Color{0, 1, 0, 1}))
        << "the colour row changes the material";
    EXPECT_EQ(image->material()->GetFloat("_Glow"), 0.5f);
    EXPECT_EQ(Image::defaultMaterial()->GetColor("_Tint"), before) << "rows change every image";
    EXPECT_FALSE(Image::defaultMaterial()->HasFloat("_Glow"));
    EXPECT_EQ(neighbour->material(), Image::defaultMaterial());
    // The object has a mesh renderer as well, but the UI call must leave it alone even though it
    // passes true.
    EXPECT_FALSE(renderer->HasPropertyBlock());

    auto own = image->material();
    // The false here does not hold the write back: the value still reaches the material, in place.
    ctrl->SetShaderProperty_UI({{"_Glow", "float", "1"}}, false);
    EXPECT_EQ(image->material(), own) << "an image with its own material gets another copy";
    EXPECT_EQ(own->GetFloat("_Glow"), 1.0f);
}

// What a colour row does on screen: the image under the tool turns green, its neighbour stays.
TEST_F(ShaderCtrlTest, AUiColourRowChangesTheDrawnColour) {
    // Shaders are registered globally. The test starts from a clean registry with the built-in
    // ones, which drawing needs, and resets it again at the end.
    Shader::Reset();
    ShaderLibrary::RegisterBuiltIns();
    Screen::SetWidth(64);
    Screen::SetHeight(32);
    auto* root = SceneObject::Create("canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    // A white sprite, so that the drawn colour is the material's colour alone.
    auto sprite = VornTest::SpriteOf(VornTest::Solid({1, 1, 1, 1}));
    // Places a 16 x 8 image at x units from the canvas centre. On the 64-pixel screen the centre
    // is at 32, so x = -16 covers pixels 8 to 24 and x = 16 covers 40 to 56; the checks below
    // sample their middles, 16 and 48.
    auto place = [&](const char* name, float x) {
        auto* o = SceneObject::Create(name, root);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetSizeDelta({16, 8});
        rt->SetAnchoredPosition({x, 0});
        o->AddComponent<Image>()->sprite = sprite;
        return o;
    };
    auto* tool = place("tool", -16)->AddComponent<ShaderCtrl>();
    place("neighbour", 16);
    tool->SetShaderProperty_UI({{"_Color", "color", "0_255_0_255"}}, false);
    Compositor::RenderFrame();
    VornTest::ExpectColor(Compositor::screen(), 16, 16, {0, 1, 0}, "the row's colour not drawn");
    VornTest::ExpectColor(Compositor::screen(), 48, 16, {1, 1, 1}, "the row changed another image");
    Shader::Reset();
}

// Each of the five calls on the bare object lacks what it needs: no renderer for the first two, no
// target object, a target without a renderer, and no image. Each must warn exactly once and leave
// the tool's block empty, so that no value turns up later with an unrelated call.
TEST_F(ShaderCtrlTest, BlockOperationsNeedTheirRendererAndChangeNothingWithout) {
    auto* bare = SceneObject::Create("bare");
    auto* lone = bare->AddComponent<ShaderCtrl>();
    lone->SetColor(Color{1, 0, 0, 1}, "_Color");
    lone->CtrlShader("_Fade", 0.5f);
    lone->SetObjColor(nullptr, Color{1, 0, 0, 1}, "_Color");
    lone->SetObjColor(bare, Color{1, 0, 0, 1}, "_Color");
    lone->SetShaderProperty_UI({{"_Fade", "float", "1"}}, false);
    EXPECT_TRUE(lone->propertyBlock().isEmpty());
    EXPECT_EQ(warnings.size(), 5u);

    ctrl->SetColor(Color{0, 0, 1, 1}, "_Color");
    EXPECT_EQ(renderer->propertyBlock().GetColor("_Color"), (Color{0, 0, 1, 1}));
    auto* sprite = SceneObject::Create("s")->AddComponent<SpriteRenderer>();
    auto* spriteCtrl = sprite->sceneObject()->AddComponent<ShaderCtrl>();
    // A sprite renderer serves as well as a mesh renderer.
    spriteCtrl->CtrlShader("_Fade", 0.5f);
    EXPECT_EQ(sprite->propertyBlock().GetFloat("_Fade"), 0.5f);
    auto* target = SceneObject::Create("t")->AddComponent<MeshRenderer>();
    ctrl->SetObjColor(target->sceneObject(), Color{0, 1, 0, 1}, "_Rim");
    EXPECT_EQ(target->propertyBlock().GetColor("_Rim"), (Color{0, 1, 0, 1}));
    // SetObjColor writes into the tool's only block and hands that whole block to the target. The
    // target therefore also gets the "_Color" set on the tool's own renderer above.
    EXPECT_EQ(target->propertyBlock().GetColor("_Color"), (Color{0, 0, 1, 1})) << "one block per component";
}

TEST_F(ShaderCtrlTest, SetTextureNeedsASprite) {
    auto* target = SceneObject::Create("t")->AddComponent<MeshRenderer>();
    // The texture comes from the tool's sprite field, which is still unset here, so the call may
    // only warn.
    ctrl->SetTexture(target->sceneObject(), "_Mask");
    EXPECT_FALSE(target->HasPropertyBlock());
    EXPECT_TRUE(Warned("ShaderCtrl: "));
    auto tex = Tex("mask");
    ctrl->sprite = Sprite::Create(tex, Rect{0, 0, 1, 1}, {0.5f, 0.5f});
    ctrl->SetTexture(target->sceneObject(), "_Mask");
    EXPECT_EQ(target->propertyBlock().GetTexture("_Mask"), tex);
}

// The new material has no texture of its own, so the old one's main texture is carried over in the
// property block as "_MainTex". The block is emptied first, which is why the colour set earlier is
// gone from the tool and from the renderer.
TEST_F(ShaderCtrlTest, SetMaterialKeepsOnlyTheMainTexture) {
    auto tex = Tex("main");
    auto old = std::make_shared<Material>(nullptr);
    old->SetMainTexture(tex);
    renderer->SetSharedMaterial(old);
    ctrl->SetColor(Color{1, 0, 0, 1}, "_Color");
    auto next = std::make_shared<Material>(nullptr);
    ctrl->SetMaterial(next);
    EXPECT_EQ(renderer->sharedMaterial(), next);
    EXPECT_EQ(renderer->propertyBlock().GetTexture("_MainTex"), tex);
    EXPECT_TRUE(renderer->propertyBlock().properties().colors.empty()) << "earlier colours survive";
    EXPECT_EQ(ctrl->propertyBlock().properties().colors.size(), 0u);
    // A null material is ignored, and the renderer keeps the one it has.
    ctrl->SetMaterial(nullptr);
    EXPECT_EQ(renderer->sharedMaterial(), next);
}

// This overload works without a tool object: it takes the target and a shader name. Unlike the
// member version, it puts the old main texture on the new material itself, not in a block.
TEST_F(ShaderCtrlTest, StaticSetMaterialMakesAMaterialOfANamedShader) {
    Shader::Register(std::make_shared<Shader>("FX/Known"));
    auto tex = Tex("main");
    auto old = std::make_shared<Material>(nullptr);
    old->SetMainTexture(tex);
    renderer->SetSharedMaterial(old);
    // The name is looked up before anything is replaced, so an unknown one costs only a warning.
    ShaderCtrl::SetMaterial(object, "FX/Missing");
    EXPECT_EQ(renderer->sharedMaterial(), old) << "an unknown shader replaces the material";
    EXPECT_TRUE(Warned("ShaderCtrl: no shader"));
    ShaderCtrl::SetMaterial(nullptr, "FX/Known");
    ShaderCtrl::SetMaterial(object, "FX/Known");
    ASSERT_NE(renderer->sharedMaterial(), old);
    EXPECT_EQ(renderer->sharedMaterial()->shaderName(), "FX/Known");
    EXPECT_EQ(renderer->sharedMaterial()->mainTexture(), tex);
    // The registry outlives the test, so the name is taken out again.
    Shader::Unregister("FX/Known");
}

// Skeleton data whose one atlas has a page for each material.
void GiveAtlas(SkeletonPlayer* spine, const std::vector<std::shared_ptr<Material>>& materials) {
    // One page per material, so the player's atlas materials are exactly the given list, and an
    // empty list gives an atlas without any. Calling it again on the same player replaces its
    // skeleton data.
    auto atlas = std::make_shared<SkeletonAtlas>();
    for (size_t i = 0; i < materials.size(); ++i) atlas->AddPage("page" + std::to_string(i), 1, 1, nullptr, materials[i]);
    auto data = std::make_shared<SkeletonData>();
    data->atlasAssets.push_back(std::make_shared<SkeletonAtlasAsset>("atlas", atlas));
    spine->Initialize(data);
}

// Every atlas material gets a copy of the bundle's "glow" material carrying that atlas page's own
// texture. Sharing one copy would draw both pages with the same texture, so the two copies must
// differ.
TEST_F(ShaderCtrlTest, SpineOverridesAreCopiesOfTheTemplateWithEachAtlasTexture) {
    WriteBundle("fx/glow_ab");
    auto* spine = object->AddComponent<SkeletonPlayer>();
    auto a = std::make_shared<Material>(nullptr), b = std::make_shared<Material>(nullptr);
    a->SetMainTexture(Tex("page0"));
    b->SetMainTexture(Tex("page1"));
    GiveAtlas(spine, {a, b});
    auto stale = std::make_shared<Material>(nullptr);
    // An override already in the map, which the call must replace, not keep.
    spine->customMaterialOverride[a] = stale;

    ctrl->CustomSpineMaterialOverride(spine, "fx/glow_ab", "glow", Rows{{"_Power", "float", "5"}});
    ASSERT_EQ(spine->customMaterialOverride.size(), 2u);
    for (auto& m : {a, b}) {
        auto& copy = spine->customMaterialOverride[m];
        ASSERT_TRUE(copy);
        EXPECT_NE(copy, stale);
        EXPECT_EQ(copy->shaderName(), "FX/Glow");
        EXPECT_EQ(copy->mainTexture(), m->mainTexture());
    }
    EXPECT_NE(spine->customMaterialOverride[a], spine->customMaterialOverride[b]);
    // The rows do not go into the material copies but into the property block of the renderer on
    // the tool's object.
    EXPECT_EQ(renderer->propertyBlock().GetFloat("_Power"), 5.0f) << "the rows go to the mesh renderer";

    // Pinned: the whole map goes, overrides made for other reasons included.
    auto elsewhere = std::make_shared<Material>(nullptr);
    spine->customMaterialOverride[elsewhere] = stale;
    ctrl->RemoveCustomSpineMaterialOverride(spine);
    EXPECT_TRUE(spine->customMaterialOverride.empty());
    // With no atlas materials, removal returns before it touches the map, so the entry added next
    // survives.
    GiveAtlas(spine, {});
    spine->customMaterialOverride[elsewhere] = stale;
    ctrl->RemoveCustomSpineMaterialOverride(spine);
    EXPECT_EQ(spine->customMaterialOverride.size(), 1u) << "without atlas materials the map is cleared";
}

TEST_F(ShaderCtrlTest, TemplateBundleCases) {
    auto* spine = object->AddComponent<SkeletonPlayer>();
    auto page = std::make_shared<Material>(nullptr);
    GiveAtlas(spine, {page});
    // Empties the map first, so a size of 1 can only come from this call: the atlas has one
    // material, and a template that was found gives exactly one override.
    auto overridden = [&](const std::string& abPath, const std::string& mat) {
        spine->customMaterialOverride.clear();
        ctrl->CustomSpineMaterialOverride(spine, abPath, mat, std::nullopt);
        return spine->customMaterialOverride.size() == 1;
    };

    // Asked for before the file exists. The failure must not be remembered, or the same path would
    // stay refused once the bundle has been written.
    EXPECT_FALSE(overridden("late", "glow"));
    std::string late = WriteBundle("late");
    EXPECT_TRUE(overridden("late", "glow")) << "a failed load stays cached";

    std::string once = WriteBundle("once");
    EXPECT_TRUE(overridden("once", "glow"));
    // With the file gone, the next success can only come from the bundle that is already open.
    std::filesystem::remove(once);
    EXPECT_TRUE(overridden("once", "glow")) << "the bundle file is opened again";
    EXPECT_FALSE(overridden("once", "missing")) << "a missing material gives an override";
    EXPECT_FALSE(overridden("once", "notes")) << "a text asset is taken for a material";

    // Another caller unloads the shared bundle: it is opened again, not used dead.
    AssetBundle::Loaded(late)->Unload(true);
    EXPECT_TRUE(overridden("late", "glow"));

    // Puts a real bundle just outside the bundle folder, so that a refusal of "../outside" cannot
    // be explained by a missing file.
    WriteBundle("../outside");
    // The length 6 keeps the NUL inside the string. Cut at the NUL it would read "late", a bundle
    // that exists and would load. The backslash path is there because some platforms take that
    // sign for a separator.
    for (const std::string& path : std::vector<std::string>{"../outside", "/etc/passwd", "a\\..\\..\\outside",
                                                            std::string("late\0x", 6), ""}) {
        SCOPED_TRACE(path);
        // Cleared for each path, so the warning found below belongs to this one.
        warnings.clear();
        EXPECT_FALSE(overridden(path, "glow"));
        EXPECT_TRUE(Warned("ShaderCtrl: bundle path")) << "a path out of the bundle folder is opened";
    }
}

// In contrast to the atlas case, all images below the tool's object get one and the same copy,
// with the main texture of the image on that object. Rows therefore need to be written only once
// to reach them all.
TEST_F(ShaderCtrlTest, UiOverrideSharesOneCopyAmongTheActiveImages) {
    WriteBundle("ui_fx");
    auto* image = object->AddComponent<Image>();
    auto own = std::make_shared<Material>(nullptr);
    own->SetMainTexture(Tex("atlas"));
    image->SetMaterial(own);
    auto* child = SceneObject::Create("child", object)->AddComponent<Image>();
    auto* grandchild = SceneObject::Create("grandchild", child->sceneObject())->AddComponent<Image>();
    auto* hidden = SceneObject::Create("hidden", object);
    auto* hiddenImage = hidden->AddComponent<Image>();
    auto* underHidden = SceneObject::Create("under", hidden)->AddComponent<Image>();
    // Only the parent is switched off. The image under it is active itself but inactive in the
    // hierarchy, and it must be skipped just the same.
    hidden->SetActive(false);

    ctrl->CustomSpineMaterialOverride_UI("ui_fx", "glow", Rows{{"_Tint", "color", "255_0_0_128"}});
    auto shared = image->material();
    ASSERT_NE(shared, own);
    EXPECT_EQ(shared->shaderName(), "FX/Glow");
    EXPECT_EQ(shared->mainTexture(), own->mainTexture());
    EXPECT_EQ(child->material(), shared);
    EXPECT_EQ(grandchild->material(), shared);
    EXPECT_FALSE(hiddenImage->hasOwnMaterial()) << "an inactive image is given the copy";
    EXPECT_FALSE(underHidden->hasOwnMaterial());
    // The rows are written to the shared copy, and the shared default material stays without the
    // colour.
    EXPECT_EQ(shared->GetColor("_Tint"), (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_FALSE(Image::defaultMaterial()->HasColor("_Tint"));

    auto* bare = SceneObject::Create("bare")->AddComponent<ShaderCtrl>();
    bare->CustomSpineMaterialOverride_UI("ui_fx", "glow", std::nullopt);
    EXPECT_TRUE(Warned("ShaderCtrl: no image"));
}

// An exception from a failed row has to arrive in Lua as an ordinary error that pcall can catch,
// with the row's name in its text so a script's author can find it.
TEST_F(ShaderCtrlTest, LuaWritesRowsAndSeesAFailedRowAsAnError) {
    Lua::LuaState lua;
    Lua::RegisterEngineBindings(lua);
    RegisterUiBindings(lua);
    Lua::Push(lua, ctrl);
    lua_setglobal(lua, "ctrl");
    lua.DoString(
        "ctrl:SetShaderProperty({{'_Tint', 'color', '0_0_255_255'}, {'_Soft', 'float', '2'}}, true)\n"
        "ok, err = pcall(function() ctrl:SetShaderProperty({{'_A', 'int', '4'}, {'_B', 'int', 'x'}}, true) "
        "end)\n"
        "assert(not ok and tostring(err):find('_B'), tostring(err))\n"
        "assert(host.ShaderCtrl.SetMaterial ~= nil)");
    EXPECT_EQ(renderer->propertyBlock().GetColor("_Tint"), (Color{0, 0, 1, 1}));
    EXPECT_EQ(renderer->propertyBlock().GetFloat("_Soft"), 2.0f);
    // The failed table behaves as it does in C++: "_A" came before the bad row and stays in the
    // tool's block, but the renderer never receives it and keeps the values of the first table.
    EXPECT_EQ(ctrl->propertyBlock().GetFloat("_A"), 4.0f);
    EXPECT_EQ(renderer->propertyBlock().properties().floats.count("_A"), 0u);
}

}  // namespace
