// label: integration
// ABConf and EditLoadCheck: the fixed keys, the scans of a temporary project data folder, the
// table built once and whole, refused keys and missing folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/ABConf.h"
#include "assets/EditLoadCheck.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/testkit/LogCapture.h"
#include "tests/testkit/TempFolder.h"

using namespace VornEngine;

namespace {

// Checks the key tables against a project data folder that each test fills for itself. A test lays
// out folders and files below res/, then asks ABConf for its table; the first request scans the
// disk and later ones return the same table, so the layout must be ready before it. A path becomes
// a key by turning its slashes into dots, as prefab/fight/ui becomes prefab.fight.ui. Both tables
// are reset around each test, or one built for an earlier folder would be answered again.
class BundleKeyTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        VornTest::CaptureLog(logs);
        ABConf::Reset();
        EditLoadCheck::Reset();
        Application::SetProjectDataPath(tmp.str());
    }
    void TearDown() override {
        ABConf::Reset();
        EditLoadCheck::Reset();
        Engine::Reset();
    }
    // Parents are made too, so asking for image/fight/fight_scene/bg also creates fight_scene,
    // which is a key of its own.
    void Folder(const std::string& rel) { std::filesystem::create_directories(tmp / ("res/" + rel)); }
    void File(const std::string& rel) { VornTest::WriteFile(tmp / ("res/" + rel), "x"); }

    VornTest::TempFolder tmp;
    std::vector<std::string> logs;
};

// Size of the table before any scan adds to it; tests add the number of keys their own folders
// should give.
constexpr size_t kFixedKeys = 73;

TEST_F(BundleKeyTablesTest, WithoutResourceFoldersTheTableHoldsTheFixedKeysAndLogsEachMissingScan) {
    auto& dic = ABConf::GetDic();
    EXPECT_EQ(dic.size(), kFixedKeys);
    for (const char* key :
         {"prefab.fight.fight_scene.rougue_hotfix", "prefab.fight.fight_scene.dream_hotfix",
          "image.activity_template.activity_bg.termactivity_Daji",
          "image.main_pop_gift.pop_icon.termactivity_HuaMuLan",
          "image.Text.Chinese.main_pop_gift.termactivity_LuoShen", "sound.sounds_ogg.20240827"})
        EXPECT_TRUE(ABConf::ContainsKey(key)) << key;
    // A fixed key does not make its prefix a key.
    EXPECT_FALSE(ABConf::ContainsKey("prefab.fight.fight_scene"));
    EXPECT_FALSE(ABConf::ContainsKey("sound.sounds_ogg.20240828"));
    for (auto& [key, value] : dic) EXPECT_TRUE(value) << key;
    // Seven scans, each of a missing folder: the table is still built, and each is logged.
    size_t missing = 0;
    // Each comparison adds 1 for a matching line and 0 for any other.
    for (auto& l : logs) missing += l.find("scanned as empty") != std::string::npos;
    EXPECT_EQ(missing, 7u);
}

TEST_F(BundleKeyTablesTest, ScansAddSubFoldersOnlyAndTheTableIsBuiltOnce) {
    Folder("prefab/fight/fight_scene");
    Folder("prefab/fight/ui");
    File("prefab/fight/boss.prefab");
    File("prefab/fight/boss.prefab.meta");
    Folder("prefab/fight/.hidden");
    Folder("image/fight/icons");
    Folder("image/fight/fight_scene/bg");
    Folder("image/global/common");
    Folder("image/world/map");
    Folder("image/Text/Chinese/activityhub");
    Folder("spine/UI/hero");
    Folder("spine/UI/hero/deeper");  // one level only
    std::filesystem::create_directory_symlink(tmp / "res/image/world/map", tmp / "res/image/world/linked");

    auto& dic = ABConf::GetDic();
    std::vector<std::string> scanned = {"prefab.fight.fight_scene",
                                        "prefab.fight.ui",
                                        "image.fight.icons",
                                        "image.fight.fight_scene",
                                        "image.fight.fight_scene.bg",
                                        "image.global.common",
                                        "image.world.map",
                                        "image.Text.Chinese.activityhub",
                                        "spine.UI.hero"};
    for (auto& key : scanned) EXPECT_TRUE(ABConf::ContainsKey(key)) << key;
    // 73 + 9 = 82: the total catches a stray key that no line here looks for.
    EXPECT_EQ(dic.size(), kFixedKeys + scanned.size());
    EXPECT_FALSE(ABConf::ContainsKey("prefab.fight.boss"));  // a file: folders only
    EXPECT_FALSE(ABConf::ContainsKey("prefab.fight..hidden"));
    EXPECT_FALSE(ABConf::ContainsKey("image.world.linked"));  // a link is not a plain folder
    EXPECT_FALSE(ABConf::ContainsKey("spine.UI.hero.deeper"));

    // A second call gives the same table without scanning again.
    Folder("image/world/later");
    // Same address, so a reference handed out earlier still refers to the current table.
    EXPECT_EQ(&ABConf::GetDic(), &dic);
    EXPECT_FALSE(ABConf::ContainsKey("image.world.later"));
}

TEST_F(BundleKeyTablesTest, PhandleWithFilesAddsThemWithoutTheirExtension) {
    Folder("sound/sounds_ogg/extra");
    File("sound/sounds_ogg/click.ogg");
    File("sound/sounds_ogg/click.ogg.meta");
    File("sound/sounds_ogg/theme.v2.ogg");
    File("sound/sounds_ogg/NOEXT");
    // Called before anything has asked for the table, yet the fixed key 20231123 is found
    // afterwards along with the scanned ones.
    ABConf::phandle("sound.sounds_ogg", true);
    for (const char* key : {"sound.sounds_ogg.extra", "sound.sounds_ogg.click", "sound.sounds_ogg.theme.v2",
                            "sound.sounds_ogg.NOEXT", "sound.sounds_ogg.20231123"})
        EXPECT_TRUE(ABConf::ContainsKey(key)) << key;
    // What click.ogg.meta would give if only its last extension were cut off; the .meta files add
    // no key.
    EXPECT_FALSE(ABConf::ContainsKey("sound.sounds_ogg.click.ogg"));
    // The four are extra, click, theme.v2 and NOEXT.
    EXPECT_EQ(ABConf::GetDic().size(), kFixedKeys + 4);
    // Without files, a scan adds the folders alone.
    File("spine/UI/a.json");
    ABConf::phandle("spine.UI", false);
    EXPECT_FALSE(ABConf::ContainsKey("spine.UI.a"));
}

TEST_F(BundleKeyTablesTest, KeysThatWouldLeaveTheResourceFolderAreRefused) {
    Folder("x");
    // A real folder beside res/: from res/x, the key x/../../outside climbs to it, so a scan let
    // through would find secret and add a key.
    std::filesystem::create_directories(tmp / "outside/secret");
    for (const char* key : {"", ".", "..", "image..fight", "image.", ".image", "../outside",
                            "x/../../outside", "x\\..\\..\\outside", "/etc"}) {
        SCOPED_TRACE(key);
        EXPECT_THROW(ABConf::phandle(key, true), std::invalid_argument);
    }
    EXPECT_EQ(ABConf::GetDic().size(), kFixedKeys);
}

TEST_F(BundleKeyTablesTest, AScanThatFailsPublishesNoTableAndTheNextCallBuildsIt) {
    File("image/global");  // a file where a scanned folder should be
    // Unlike a missing folder, which counts as empty, a file in its place makes the build throw.
    EXPECT_THROW(ABConf::GetDic(), std::runtime_error);
    std::filesystem::remove(tmp / "res/image/global");
    Folder("image/global/common");
    // Would fail if the keys gathered before the throw had been kept as the finished table.
    EXPECT_TRUE(ABConf::ContainsKey("image.global.common"));
    EXPECT_EQ(ABConf::GetDic().size(), kFixedKeys + 1);
}

TEST_F(BundleKeyTablesTest, ExtraAndSpriteTables) {
    auto& ex = ABConf::GetExDic();
    // These keys keep their slashes and live apart from the main table, which does not answer for
    // them.
    EXPECT_EQ(ex, (std::map<std::string, bool>{{"res/role", true}, {"res/eudumon", true}}));
    EXPECT_EQ(&ABConf::GetExDic(), &ex);

    auto& sprites = EditLoadCheck::GetSpriteDic();
    EXPECT_EQ(sprites.size(), 94u);
    for (const char* key : {"tilemap", "load", "sprite_load_global", "sprite_load_scenario", "sprite_eft"})
        EXPECT_EQ(sprites.count(key), 1u) << key;
    EXPECT_EQ(&EditLoadCheck::GetSpriteDic(), &sprites);
}

}  // namespace
