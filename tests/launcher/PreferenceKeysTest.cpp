// The launcher's preference keys share one flat key space with bundle, archive and package
// names: two fixed keys with the same text would overwrite each other's values.
#include "launcher/PreferenceKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(PreferenceKeys, FixedKeysAreDistinctAndSuffixedFormsAreExact) {
    using K = PreferenceKeys;
    const std::string fixed[] = {K::local_ver,
                                 K::local_game_ver,
                                 K::local_config_ver,
                                 K::local_qel_ver,
                                 K::Launcher_param_res_list,
                                 K::local_obb_ver,
                                 K::local_big_pack_ver,
                                 K::local_ab_isUnzip,
                                 K::first_check_ab,
                                 K::is_check_conf,
                                 K::is_check_src,
                                 K::is_check_dst_lua_zip,
                                 K::fwk,
                                 K::game};
    std::set<std::string> seen(std::begin(fixed), std::end(fixed));
    EXPECT_EQ(seen.size(), std::size(fixed));
    EXPECT_EQ(K::isUnzip("conf_1.zip"), "conf_1.zip_isUnzip");
    EXPECT_EQ(K::difhot("game_3"), "game_3_difhot");
    EXPECT_EQ(K::bundle("ui/main.ab"), "ui/main.ab") << "a bundle's key is its name as listed";
    EXPECT_EQ(K::configPackage("config_2"), "config_2");
}

}  // namespace
