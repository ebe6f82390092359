#pragma once
// Every key that the launcher keeps in the preferences store, the one place where a key is
// written; the phases use these names and never type a key themselves. All values are strings.
// Bundle names, archive names, package names and the fixed keys share one flat key space.
// Writers save the store right after writing, except the OBB mark, which the store's own saving
// takes. The asset managers keep no key of their own.
#include <initializer_list>
#include <string>
#include <string_view>

class PreferenceKeys {
public:
    // Version of the installed bundle set, "v" major "_" minor; the packaged bundle rule reads a
    // missing one as "false".
    static constexpr const char* local_ver = "local_ver";
    // Versions of the installed game code, configuration and framework code; a missing one
    // falls back to the package parameters "game_ver", "config_ver" and "fwk_ver".
    static constexpr const char* local_game_ver = "local_game_ver";
    static constexpr const char* local_config_ver = "local_config_ver";
    static constexpr const char* local_qel_ver = "local_qel_ver";
    // The last remote bundle list text, restored at the hand-over when none was fetched.
    static constexpr const char* Launcher_param_res_list = "Launcher_param.res_list";
    // "1" once the OBB file has been unpacked; missing reads as "0".
    static constexpr const char* local_obb_ver = "local_obb_ver";
    // The whole-package version last installed; missing reads as "0".
    static constexpr const char* local_big_pack_ver = "local_big_pack_ver";
    // kIsUnzip or kNotUnzip for the packaged bundles; missing reads as "0".
    static constexpr const char* local_ab_isUnzip = "local_ab_isUnzip";
    static constexpr const char* kIsUnzip = "isUnzip";
    static constexpr const char* kNotUnzip = "notUnzip";
    // "0" after a packaged bundle installation, "1" each time a patch pass reaches its gate;
    // nothing reads it.
    static constexpr const char* first_check_ab = "first_check_ab";
    // "1" once the packaged configuration and code archives have been unpacked; missing "0".
    static constexpr const char* is_check_conf = "is_check_conf";
    static constexpr const char* is_check_src = "is_check_src";
    // "1" when "/lua_zip" has been unpacked completely, else "0"; missing reads as "0".
    static constexpr const char* is_check_dst_lua_zip = "is_check_dst_lua_zip";
    // Versions of the installed whole framework and game code packages.
    static constexpr const char* fwk = "fwk";
    static constexpr const char* game = "game";

    // The listed "md5" of an installed bundle, under the bundle's name.
    static std::string bundle(std::string_view bundleName) { return std::string(bundleName); }
    // The listed "md5" of an installed configuration package, under the package's name.
    static std::string configPackage(std::string_view packageName) { return std::string(packageName); }
    // The archive name itself once a packaged archive has been unpacked.
    static std::string isUnzip(std::string_view archiveName) { return std::string(archiveName) + "_isUnzip"; }
    // The listed "md5" of an installed differential code package.
    static std::string difhot(std::string_view packageName) { return std::string(packageName) + "_difhot"; }

    // True for one of the fixed keys above: a name from outside that equals one would overwrite it.
    static bool IsFixedKey(std::string_view key) {
        // Views with their lengths known when compiled: most names fail on the length alone.
        static constexpr std::string_view kFixed[] = {
            local_ver,
            local_game_ver,
            local_config_ver,
            local_qel_ver,
            Launcher_param_res_list,
            local_obb_ver,
            local_big_pack_ver,
            local_ab_isUnzip,
            first_check_ab,
            is_check_conf,
            is_check_src,
            is_check_dst_lua_zip,
            fwk,
            game,
        };
        for (std::string_view fixed : kFixed)
            if (key == fixed) return true;
        return false;
    }
};
