// vorn-pack: builds shipped content from plain sources.
//   vorn-pack lua SRC DST       encrypts a plain Lua tree into the shipped layout and format
//   vorn-pack bundles SRC DST   writes asset bundles and their dependency manifest
//   vorn-pack package SRC DST   builds the app package's streaming-assets folder from a content source
//   vorn-pack server SRC DST    adds a content source's version to the update server's folder
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <string>

#include "engine/BundlePacker.h"
#include "host/Extension.h"
#include "host/LuaSourceCipher.h"
#include "tools/ContentPack.h"

namespace {

// Shown below the options in the help of "vorn-pack bundles". The raw literal keeps its line
// breaks and quotes and ends at the first closing parenthesis followed by a quote, so that pair
// must not occur in the text. The "rgba" size by example: a 2 x 2 texture has 2 * 2 * 4 = 16
// bytes, written as 32 hex digits.
const char* kBundlesMap =
    R"(Every folder under SRC that holds files is a bundle, named by its path relative to SRC
("ui/main"), written to the same path under DST; the manifest is the bundle "ab" in DST.
In a bundle folder:
  deps.json           JSON array of the names of the bundles this one depends on
  NAME.texture.json   texture: {"width": W, "height": H, "rgba": "<hex, W*H*4 bytes>"}
                      or {"width": W, "height": H, "fill": [r, g, b, a]}
  NAME.sprite.json    sprite: {"texture": "T", "rect": [x, y, width, height]}
  NAME.atlas.json     sprite atlas: {"sprites": [{"name": N, "texture": T, "rect": [...]}]}
  NAME.material.json  material: {"shader": "S", "properties": {"key": value}}
  NAME.template.json  scene-object template: {"name": N, "active": true, "children": [...]}
  NAME.playable.json  playable sequence: {"duration": seconds}
  any other NAME.EXT  text asset NAME with the file's bytes
Names starting with "." are skipped.)";

// Footer of both "package" and "server", so an edit here has to hold for the two commands.
const char* kContentMap =
    R"(A content source folder SRC:
  version.json   {"ver": "v1_0", "config_ver": "c1", "game_ver": "g1", "qel_ver": "q1",
                  "apk_ver": "1", "big_package_ver": "0", "data": {...}}; "data" holds
                  further members of the online answer
  bundles/       asset bundle folders (see "vorn-pack bundles --help")
  ondemand.json  optional JSON array of the bundles the game fetches on demand
  lua/           the plain Lua tree: fwk/ is the framework code package (qel_ver), game/,
                 network/ and share/ the game code package (game_ver), every other entry
                 directly under lua/ a configuration package named after it
  package/       Param_config.json and logo/ for the app package
  apk/           optional files published under apk/
Lua sources are encrypted in the shipped format; every list gives each file's md5 and size.)";

}  // namespace

// Declares the options, parses once, then runs the one subcommand that was given. The exit code is
// 0 after a finished build and 1 when the build throws a standard exception; a parse error or a
// help request returns from inside CLI11_PARSE with the code CLI11 picks.
int main(int argc, char** argv) {
    CLI::App app{"vorn-pack: builds shipped content from plain sources"};
    // Exactly one subcommand must be given. The chain below relies on it: its last else takes
    // "bundles" without a test.
    app.require_subcommand(1);
    // The four subcommands bind their SRC and DST to this one pair, which works because a run
    // parses only one of them. CLI11 writes through references, so the variables must outlive the
    // parse.
    std::string src, dst;
    auto* lua = app.add_subcommand("lua", "Encrypt a plain Lua tree into the shipped layout and format");
    // ExistingDirectory is checked during the parse, so a wrong SRC ends the run before a build
    // starts. DST has no such check.
    lua->add_option("SRC", src, "Folder of plain Lua sources")->required()->check(CLI::ExistingDirectory);
    lua->add_option("DST", dst, "Folder to write the encrypted tree to")->required();
    auto* bundles = app.add_subcommand(
        "bundles", "Write asset bundles and their dependency manifest from a folder of plain files");
    bundles->footer(kBundlesMap);
    bundles->add_option("SRC", src, "Folder of bundle folders")->required()->check(CLI::ExistingDirectory);
    bundles->add_option("DST", dst, "Folder to write the bundles and the manifest bundle \"ab\" to")
        ->required();
    // Each of these stays empty when its option is left out, and is handed to the build function
    // like that.
    std::string serverUrl, onlineFile, ossUrl;
    auto* package = app.add_subcommand(
        "package",
        "Build the app package's streaming-assets folder (Param_config.json, logo/, local_zip/, "
        "zip_lua/) from a content source");
    package->footer(kContentMap);
    package->add_option("SRC", src, "Content source folder")->required()->check(CLI::ExistingDirectory);
    package->add_option("DST", dst, "Package folder to write")->required();
    package->add_option("--server-url", serverUrl, "The online-parameter address written as \"server_URL\"");
    auto* server = app.add_subcommand(
        "server",
        "Add a content source's version to the update server's folder (ver/, hotzip/, pkg/, "
        "package/, apk/)");
    server->footer(kContentMap);
    server->add_option("SRC", src, "Content source folder")->required()->check(CLI::ExistingDirectory);
    server->add_option("DST", dst, "The update server's root folder (its oss_path)")->required();
    server->add_option("--online", onlineFile, "Also write the online-parameter answer of this version here");
    server->add_option("--oss", ossUrl, "The server's address as the answer's \"oss_path\"");
    CLI11_PARSE(app, argc, argv);
    try {
        // A CLI::App converts to true when it was given on the command line. The dereference
        // matters: the bare pointer is not null, so testing it would take this branch in every
        // run.
        if (*package) {
            VornPack::BuildPackage(src, dst, serverUrl);
            std::printf("package of %s written to %s\n", src.c_str(), dst.c_str());
        } else if (*server) {
            VornPack::BuildServer(src, dst, onlineFile, ossUrl);
            std::printf("server content of %s written to %s\n", src.c_str(), dst.c_str());
        } else if (*lua) {
            ZVFwk::Core::Extension::xxteaDirectory(src, dst,
                                                   std::string(ZVFwk::Core::LuaSourceCipher::SourceKey()));
        } else {
            // PackFolder is called once, before the first pass of the loop, so when it throws no
            // bundle line has been printed.
            for (auto& b : VornEngine::BundlePacker::PackFolder(src, dst))
                std::printf("bundle %s: %zu assets, %zu dependencies\n", b.name.c_str(), b.assets.size(),
                            b.dependencies.size());
        }
    } catch (const std::exception& e) {
        // Errors go to stderr, so stdout carries just the result lines.
        std::fprintf(stderr, "vorn-pack: %s\n", e.what());
        return 1;
    }
    return 0;
}
