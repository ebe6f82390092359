#include "assets/ABConf.h"

#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "engine/Application.h"
#include "engine/Log.h"

using VornEngine::Application;
using VornEngine::Log;

std::unique_ptr<std::map<std::string, bool>> ABConf::dic;
std::unique_ptr<std::map<std::string, bool>> ABConf::ex_dic;

namespace {

namespace fs = std::filesystem;
using Table = std::map<std::string, bool>;

// Copied from the bundle configuration's key lists.
const char* const kPrefabHotfixKeys[] = {
    "prefab.fight.fight_scene.dream_hotfix",   "prefab.fight.fight_scene.guidance_hotfix",
    "prefab.fight.fight_scene.hero_hotfix",    "prefab.fight.fight_scene.rougue_hotfix",
    "prefab.fight.fight_scene.zhuxian_hotfix", "prefab.fight.fight_scene.ziyuan_hotfix",
};
const char* const kActivityKeys[] = {
    "image.activity_template.activity_bg.termactivity_leimingzhixiang",
    "image.activity_template.activity_bg.new_termactivity",
    "image.activity_template.activity_bg.termactivity_zhou_king",
    "image.activity_template.activity_bg.termactivity_Daji",
    "image.activity_template.activity_bg.termactivity_Spring",
    "image.activity_template.activity_bg.termactivity_dragon_boat",
    "image.activity_template.activity_bg.termactivity_gathering",
    "image.activity_template.activity_bg.termactivity_rise_plan",
    "image.activity_template.activity_bg.termactivity_JiangZiya",
    "image.activity_template.activity_bg.termactivity_YangJian",
    "image.activity_template.activity_bg.termactivity_HadesFestival",
    "image.activity_template.activity_bg.termactivity_MidAutumn",
    "image.activity_template.activity_bg.termactivity_NationalDay",
    "image.activity_template.activity_bg.termactivity_custom_1",
    "image.activity_template.activity_bg.termactivity_WukongFestival",
    "image.activity_template.activity_bg.termactivity_LuoShen",
    "image.activity_template.activity_bg.termactivity_HuaMuLan",
    "image.activity_template.post_btn_icon.termactivity_leimingzhixiang",
    "image.activity_template.post_btn_icon.new_termactivity",
    "image.activity_template.post_btn_icon.termactivity_zhou_king",
    "image.activity_template.post_btn_icon.termactivity_Daji",
    "image.activity_template.post_btn_icon.termactivity_Spring",
    "image.activity_template.post_btn_icon.termactivity_dragon_boat",
    "image.activity_template.post_btn_icon.termactivity_JiangZiya",
    "image.activity_template.post_btn_icon.termactivity_YangJian",
    "image.activity_template.post_btn_icon.termactivity_HadesFestival",
    "image.activity_template.post_btn_icon.termactivity_MidAutumn",
    "image.activity_template.post_btn_icon.termactivity_NationalDay",
    "image.activity_template.post_btn_icon.termactivity_WukongFestival",
    "image.activity_template.post_btn_icon.termactivity_LuoShen",
    "image.activity_template.post_btn_icon.termactivity_HuaMuLan",
    "image.main_pop_gift.pop_icon.termactivity_leimingzhixiang",
    "image.main_pop_gift.pop_icon.termactivity_zhou_king",
    "image.main_pop_gift.pop_icon.termactivity_Daji",
    "image.main_pop_gift.pop_icon.termactivity_gathering",
    "image.main_pop_gift.pop_icon.termactivity_rise_plan",
    "image.main_pop_gift.pop_icon.termactivity_JiangZiya",
    "image.main_pop_gift.pop_icon.termactivity_YangJian",
    "image.main_pop_gift.pop_icon.termactivity_LuoShen",
    "image.main_pop_gift.pop_icon.termactivity_HuaMuLan",
};
const char* const kChineseTextKeys[] = {
    "image.Text.Chinese.activityhub.termactivity_leimingzhixiang",
    "image.Text.Chinese.activityhub.new_termactivity",
    "image.Text.Chinese.activityhub.termactivity_zhou_king",
    "image.Text.Chinese.activityhub.termactivity_Daji",
    "image.Text.Chinese.activityhub.termactivity_Spring",
    "image.Text.Chinese.activityhub.termactivity_dragon_boat",
    "image.Text.Chinese.activityhub.termactivity_gathering",
    "image.Text.Chinese.activityhub.termactivity_rise_plan",
    "image.Text.Chinese.activityhub.termactivity_JiangZiya",
    "image.Text.Chinese.activityhub.termactivity_YangJian",
    "image.Text.Chinese.activityhub.termactivity_HadesFestival",
    "image.Text.Chinese.activityhub.termactivity_MidAutumn",
    "image.Text.Chinese.activityhub.termactivity_NationalDay",
    "image.Text.Chinese.activityhub.termactivity_WukongFestival",
    "image.Text.Chinese.activityhub.termactivity_LuoShen",
    "image.Text.Chinese.activityhub.termactivity_HuaMuLan",
    "image.Text.Chinese.main_pop_gift.termactivity_leimingzhixiang",
    "image.Text.Chinese.main_pop_gift.termactivity_zhou_king",
    "image.Text.Chinese.main_pop_gift.termactivity_Daji",
    "image.Text.Chinese.main_pop_gift.termactivity_JiangZiya",
    "image.Text.Chinese.main_pop_gift.termactivity_YangJian",
    "image.Text.Chinese.main_pop_gift.termactivity_LuoShen",
    "image.Text.Chinese.main_pop_gift.termactivity_HuaMuLan",
};
const char* const kSoundKeys[] = {
    "sound.sounds_ogg.20231123",
    "sound.sounds_ogg.20240103",
    "sound.sounds_ogg.20240125",
    "sound.sounds_ogg.20240827",
};

// The folder of a key: the project data folder, "res", then the key's segments.
fs::path FolderOf(const std::string& key) {
    fs::path folder = fs::path(Application::projectDataPath()) / "res";
    size_t start = 0;
    for (;;) {
        size_t dot = key.find('.', start);
        std::string_view segment =
            std::string_view(key).substr(start, dot == std::string::npos ? dot : dot - start);
        if (segment.empty() || segment == "." || segment == ".." ||
            segment.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
            throw std::invalid_argument("ABConf.phandle: refused folder key '" + key + "'");
        folder /= std::string(segment);
        if (dot == std::string::npos) return folder;
        start = dot + 1;
    }
}

void Scan(Table& table, const std::string& path, bool f_enable) {
    fs::path folder = FolderOf(path);
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        Log::Info("ABConf: no folder " + folder.string() + ", scanned as empty");
        return;
    }
    fs::directory_iterator it(folder, ec);
    if (ec) throw std::runtime_error("ABConf.phandle: cannot read " + folder.string() + ": " + ec.message());
    for (const fs::directory_entry& entry : it) {
        std::string name = entry.path().filename().string();
        // A plain folder: not a link, not hidden (the folder attribute and no other).
        bool plainFolder =
            entry.symlink_status(ec).type() == fs::file_type::directory && !name.starts_with(".");
        if (plainFolder) {
            table.emplace(path + "." + name, true);
        } else if (f_enable) {
            size_t dot = name.rfind('.');
            if (dot != std::string::npos && name.substr(dot) == ".meta") continue;
            // A name without a "." has no extension to cut and keeps its whole name.
            table.emplace(path + "." + (dot == std::string::npos ? name : name.substr(0, dot)), true);
        }
    }
}

void Add(Table& table, const char* const* keys, size_t count) {
    for (size_t i = 0; i < count; ++i) table.emplace(keys[i], true);
}

template <size_t N>
void Add(Table& table, const char* const (&keys)[N]) {
    Add(table, keys, N);
}

}  // namespace

std::map<std::string, bool>& ABConf::GetDic() {
    if (dic) return *dic;
    auto table = std::make_unique<Table>();
    Scan(*table, "prefab.fight", false);
    Add(*table, kPrefabHotfixKeys);
    Scan(*table, "image.fight", false);
    Scan(*table, "image.fight.fight_scene", false);
    Scan(*table, "image.global", false);
    Scan(*table, "image.world", false);
    Add(*table, kActivityKeys);
    Scan(*table, "image.Text.Chinese", false);
    Add(*table, kChineseTextKeys);
    Scan(*table, "spine.UI", false);
    Add(*table, kSoundKeys);
    dic = std::move(table);
    return *dic;
}

void ABConf::phandle(const std::string& path, bool f_enable) {
    Scan(GetDic(), path, f_enable);
}

std::map<std::string, bool>& ABConf::GetExDic() {
    if (!ex_dic) ex_dic = std::make_unique<Table>(Table{{"res/role", true}, {"res/eudumon", true}});
    return *ex_dic;
}

bool ABConf::ContainsKey(const std::string& key) {
    return GetDic().count(key) > 0;
}

void ABConf::Reset() {
    dic.reset();
    ex_dic.reset();
}
