#pragma once
// What vorn-pack builds from a content source folder: the app package's streaming-assets folder
// and the update server's content of one version. Runs on the calling thread; a source that is
// not usable throws std::runtime_error with the reason.
//
// The source folder:
//   version.json  {"ver": "v1_0", "config_ver": "c1", "game_ver": "g1", "qel_ver": "q1",
//                  "apk_ver": "1", "big_package_ver": "0"}: the versions of this content
//   bundles/      asset bundle folders (the layout of `vorn-pack bundles`)
//   ondemand.json optional JSON array of bundle names the game fetches on demand
//   lua/          the plain Lua tree: lua/fwk/ is the framework code package, lua/game/ (with
//                 lua/network/ and lua/share/) the game code package, and every other file or
//                 folder directly under lua/ a configuration package named after it
//   package/      package-only files: Param_config.json (the versions and, with --server-url,
//                 "server_URL" are written into it) and logo/
//   apk/          optional: files published under the server's "apk/" as they are
#include <string>

namespace VornPack {

// The app package: Param_config.json, logo/, local_zip/ (lists and one bundle page), zip_lua/
// (configuration list and archives, the two code archives).
void BuildPackage(const std::string& source, const std::string& target, const std::string& serverUrl);

// The update server's content of the source's version, laid out under `target` (the server's
// "oss_path" root), next to what the folder already holds for other versions. With `onlineFile`
// it also writes the online-parameter answer that publishes this version at `ossUrl`.
void BuildServer(const std::string& source, const std::string& target, const std::string& onlineFile,
                 const std::string& ossUrl);

}  // namespace VornPack
