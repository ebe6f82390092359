#include "assets/EditLoadCheck.h"

std::unique_ptr<std::map<std::string, bool>> EditLoadCheck::spriteDic;

namespace {

// Copied from the bundle configuration's list of sprite bundles.
const char* const kSpriteKeys[] = {
    "load",
    "sprite_load_global",
    "sprite_load_coin",
    "sprite_load_card",
    "sprite_load_chapter1",
    "sprite_load_chapter2",
    "sprite_load_chapter3",
    "sprite_load_chapter4",
    "sprite_load_chapter5",
    "sprite_load_fight",
    "sprite_load_bg",
    "sprite_load_hero",
    "sprite_load_hero_sign",
    "sprite_load_icon",
    "sprite_load_border",
    "sprite_load_technology",
    "sprite_load_combat",
    "sprite_load_server",
    "sprite_load_monster",
    "sprite_load_rank",
    "sprite_load_skill",
    "sprite_load_tower",
    "sprite_load_task",
    "sprite_load_shop",
    "sprite_load_worldboss",
    "sprite_load_main",
    "sprite_load_registration",
    "sprite_load_prompt",
    "sprite_load_all_body",
    "sprite_load_bag",
    "sprite_load_world",
    "tilemap",
    "sprite_load_lord",
    "sprite_load_role_sp",
    "sprite_load_role_bsp",
    "sprite_load_role_head",
    "sprite_load_role_half",
    "sprite_load_role_half_lottery",
    "sprite_load_fight_neo",
    "sprite_load_lottery_new",
    "sprite_load_campsite",
    "sprite_load_enlist",
    "sprite_load_role",
    "sprite_load_login",
    "sprite_load_recharge",
    "sprite_load_currency",
    "sprite_load_entrust",
    "sprite_load_illustrated",
    "sprite_load_rush_rank",
    "sprite_load_debris",
    "sprite_load_dream_tower",
    "sprite_load_cloister",
    "sprite_load_pvp",
    "sprite_load_frozen",
    "sprite_load_exclusive_weapon",
    "sprite_load_grid",
    "sprite_load_grid_buff",
    "sprite_load_abyss",
    "sprite_load_secret_store",
    "sprite_load_pandora",
    "sprite_load_bar_icon",
    "sprite_global_tp01",
    "sprite_fight_tp",
    "sprite_role_tp04",
    "sprite_pvp_tp01",
    "sprite_tower_tp03",
    "sprite_checkpoint_tp04",
    "sprite_checkpoint_tp03",
    "sprite_sjboss_bg",
    "sprite_schematic_tp01",
    "sprite_task_tp04",
    "sprite_major_bg",
    "sprite_ditu",
    "sprite_global_bg",
    "sprite_rank_tp03",
    "sprite_rush_tp01",
    "sprite_card3_tp01",
    "sprite_num_tp01",
    "sprite_rank_tp02",
    "sprite_shop_tp02",
    "sprite_role_tp03",
    "sprite_lord_tp01",
    "sprite_checkpoint_tp02",
    "sprite_tower_tp02",
    "sprite_soldier_tp03",
    "sprite_afk_tp01",
    "sprite_bonus_tp01",
    "sprite_load_sally",
    "sprite_eft",
    "sprite_load_activity",
    "sprite_load_resonance",
    "sprite_load_union",
    "sprite_load_star_map",
    "sprite_load_scenario",
};

}  // namespace

std::map<std::string, bool>& EditLoadCheck::GetSpriteDic() {
    if (spriteDic) return *spriteDic;
    auto table = std::make_unique<std::map<std::string, bool>>();
    for (const char* key : kSpriteKeys) table->emplace(key, true);
    spriteDic = std::move(table);
    return *spriteDic;
}

void EditLoadCheck::Reset() {
    spriteDic.reset();
}
