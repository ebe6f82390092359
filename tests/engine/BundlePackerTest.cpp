// label: integration
// Bundles packed from a folder of plain files: what each file becomes, the manifest, and the
// folders that cannot be packed.
#include "engine/BundlePacker.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/AssetBundle.h"
#include "engine/BundleManifest.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/SceneTemplate.h"
#include "engine/SpriteAtlas.h"
#include "engine/TextAsset.h"
#include "engine/Texture.h"
#include "tests/testkit/TempFolder.h"

namespace VornEngine {
namespace {

using Names = std::vector<std::string>;

// Packs small source trees and reads the results back through AssetBundle, so writer and reader
// are checked against each other. Put writes sources below src/ in the temporary folder,
// PackFolder turns them into bundles below out/, and the first test then loads the manifest and
// each bundle to inspect the assets. The second test gives every faulty tree a source folder of
// its own and expects an exception whose text names the fault. The engine is reset around each
// test, since loaded bundles and assets are engine state.
class BundlePackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
    }
    void TearDown() override { Engine::Reset(); }
    // The folder part of rel becomes the bundle name and the file name the asset name:
    // "ui/main/greeting.txt" yields asset "greeting" in bundle "ui/main".
    void Put(const std::string& rel, const std::string& content) {
        VornTest::WriteFile(tmp / ("src/" + rel), content);
    }
    // Only names the output folder; the packing itself is done by BundlePacker::PackFolder.
    std::string Pack() { return tmp / "out"; }
    VornTest::TempFolder tmp;
};

TEST_F(BundlePackerTest, FolderBecomesBundlesAndTheManifest) {
    // Four bytes per pixel: 1 * 2 * 4 = 8 bytes, which is 16 hex digits.
    Put("shared/palette.texture.json", R"({"width": 1, "height": 2, "rgba": "0102030405060708"})");
    Put("shared/solid.texture.json", R"({"width": 2, "height": 1, "fill": [9, 8, 7, 255]})");
    // Without a kind such as ".texture" before ".json", the file is packed as text, byte for byte.
    Put("shared/config.json", R"({"plain": "json stays text"})");
    Put("shared/.hidden", "skipped");
    // "shared" appears twice on purpose: the packed bundle must list it once, at its first place.
    Put("ui/main/deps.json", R"(["shared", "ui/icons", "shared"])");
    Put("ui/main/greeting.txt", "hi\n");
    Put("ui/main/README", "no extension");
    Put("ui/main/panel.template.json",
        R"({"name": "Panel", "children": [{"name": "Off", "active": false}]})");
    Put("ui/main/button.material.json",
        R"({"shader": "UI/Default", "properties": {"_Alpha": 0.5, "_Tex": "x"}})");
    // The texture "palette" lives in another bundle, which is why ui/icons declares "shared" in
    // its deps.json.
    Put("ui/icons/icons.atlas.json",
        R"({"sprites": [{"name": "red", "texture": "palette", "rect": [0, 0, 1, 1]}]})");
    Put("ui/icons/coin.sprite.json", R"({"texture": "palette", "rect": [0, 1, 1, 1.5]})");
    Put("ui/icons/deps.json", R"(["shared"])");

    auto packed = BundlePacker::PackFolder(tmp / "src", Pack());
    // Three folders hold files, and the manifest's own bundle, "ab", comes last.
    ASSERT_EQ(packed.size(), 4u);
    EXPECT_EQ(packed[0].name, "shared");
    // Names come out sorted and without their suffixes, and the dot file has left no asset.
    EXPECT_EQ(packed[0].assets, (Names{"config", "palette", "solid"}));
    EXPECT_EQ(packed[2].name, "ui/main");
    EXPECT_EQ(packed[2].dependencies, (Names{"shared", "ui/icons"}));
    EXPECT_EQ(packed[3].name, "ab");

    AssetBundle* ab = AssetBundle::LoadFromFile(tmp / "out/ab");
    ASSERT_NE(ab, nullptr);
    auto* m = ab->LoadAsset<BundleManifest>(BundleManifest::kName);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetAllAssetBundles(), (Names{"shared", "ui/icons", "ui/main"}));
    EXPECT_EQ(m->GetAllDependencies("ui/main"), (Names{"shared", "ui/icons"}));

    AssetBundle* shared = AssetBundle::LoadFromFile(tmp / "out/shared");
    ASSERT_NE(shared, nullptr);
    auto* palette = shared->LoadAsset<Texture>("palette");
    ASSERT_NE(palette, nullptr);
    // The last byte is written in hex because 8 is no octal digit. None of the bytes is zero,
    // which matters because the literal is compared as a C string.
    EXPECT_EQ(palette->pixels(), "\1\2\3\4\5\6\7\x08");
    // The fill colour is repeated for each of the two pixels.
    EXPECT_EQ(shared->LoadAsset<Texture>("solid")->pixels(), "\x09\x08\x07\xff\x09\x08\x07\xff");
    EXPECT_EQ(shared->LoadAsset<TextAsset>("config")->text(), R"({"plain": "json stays text"})");

    AssetBundle* main = AssetBundle::LoadFromFile(tmp / "out/ui/main");
    ASSERT_NE(main, nullptr);
    // Upper case sorts before lower case, so README leads; deps.json steers the packer and is no
    // asset itself.
    EXPECT_EQ(main->GetAllAssetNames(), (Names{"README", "button", "greeting", "panel"}));
    EXPECT_EQ(main->LoadAsset<TextAsset>("greeting")->text(), "hi\n");
    // A numeric property is stored as text, so the JSON number 0.5 reads back as "0.5".
    EXPECT_EQ(*main->LoadAsset<Material>("button")->GetProperty("_Alpha"), "0.5");
    EXPECT_FALSE(main->LoadAsset<SceneTemplate>("panel")->root().children[0].active);
    AssetBundle* icons = AssetBundle::LoadFromFile(tmp / "out/ui/icons");
    ASSERT_NE(icons, nullptr);
    // The bundle "shared", loaded above, holds the palette that both the sprite and the atlas
    // refer to.
    EXPECT_EQ(icons->LoadAsset<SpriteAsset>("coin")->rect(), (Rect{0, 1, 1, 1.5f}));
    EXPECT_NE(icons->LoadAsset<SpriteAtlas>("icons")->GetSprite("red"), nullptr);
}

TEST_F(BundlePackerTest, FoldersThatCannotBePackedAreRefusedNamingTheFault) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;
        // A fragment that the exception's message must contain. In PixelsDoNotMatch, 2 * 2 pixels
        // need 16 bytes and "00" supplies one; in RectTooLarge, 1e300 is beyond the range of a
        // float.
        const char* fault;
    } cases[] = {
        {"BundleInsideBundle",
         {{"ui/a.txt", "a"}, {"ui/sub/b.txt", "b"}},
         "a bundle folder inside the bundle \"ui\""},
        {"ManifestName", {{"ab/a.txt", "a"}}, "the manifest's"},
        {"FileAtTheTop", {{"a.txt", "a"}}, "not at the top"},
        {"UnknownDependency", {{"ui/deps.json", R"(["nope"])"}}, "names no bundle"},
        {"SelfDependency", {{"ui/deps.json", R"(["ui"])"}}, "cannot depend on itself"},
        {"DepsNotAnArray", {{"ui/deps.json", R"({"a": 1})"}}, "JSON array"},
        {"TwoAssetsOneName", {{"ui/a.txt", "a"}, {"ui/a.lua", "b"}}, "a second asset named \"a\""},
        {"BadJson", {{"ui/t.texture.json", "{"}}, "not well-formed JSON"},
        {"PixelsDoNotMatch",
         {{"ui/t.texture.json", R"({"width": 2, "height": 2, "rgba": "00"})"}},
         "width * height"},
        {"TextureTooLarge",
         {{"ui/t.texture.json", R"({"width": 99999, "height": 1, "fill": [0,0,0,0]})"}},
         "\"width\""},
        {"RectNotFour", {{"ui/s.sprite.json", R"({"texture": "t", "rect": [1, 2]})"}}, "\"rect\""},
        {"RectTooLarge",
         {{"ui/s.sprite.json", R"({"texture": "t", "rect": [1e300, 0, 1, 1]})"}},
         "fit a float"},
        {"TemplateWithoutName", {{"ui/p.template.json", R"({"children": []})"}}, "needs \"name\""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case keeps one case's files from adding a second fault to the next.
        std::string src = tmp / (std::string("cases/") + c.name);
        for (auto& [rel, content] : c.files) VornTest::WriteFile(src + "/" + rel, content);
        try {
            BundlePacker::PackFolder(src, tmp / "refused");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "packed";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace VornEngine
