// vorn-pack: builds shipped content from plain sources.
//   vorn-pack lua SRC DST       encrypts a plain Lua tree into the shipped layout and format
//   vorn-pack bundles SRC DST   writes asset bundles and their dependency manifest
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <string>

#include "engine/BundlePacker.h"
#include "host/Extension.h"
#include "host/LuaSourceCipher.h"

namespace {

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
  any other NAME.EXT  text asset NAME with the file's bytes
Names starting with "." are skipped.)";

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"vorn-pack: builds shipped content from plain sources"};
    app.require_subcommand(1);
    std::string src, dst;
    auto* lua = app.add_subcommand("lua", "Encrypt a plain Lua tree into the shipped layout and format");
    lua->add_option("SRC", src, "Folder of plain Lua sources")->required()->check(CLI::ExistingDirectory);
    lua->add_option("DST", dst, "Folder to write the encrypted tree to")->required();
    auto* bundles = app.add_subcommand(
        "bundles", "Write asset bundles and their dependency manifest from a folder of plain files");
    bundles->footer(kBundlesMap);
    bundles->add_option("SRC", src, "Folder of bundle folders")->required()->check(CLI::ExistingDirectory);
    bundles->add_option("DST", dst, "Folder to write the bundles and the manifest bundle \"ab\" to")
        ->required();
    CLI11_PARSE(app, argc, argv);
    try {
        if (*lua) {
            ZVFwk::Core::Extension::xxteaDirectory(src, dst,
                                                   std::string(ZVFwk::Core::LuaSourceCipher::SourceKey()));
        } else {
            for (auto& b : VornEngine::BundlePacker::PackFolder(src, dst))
                std::printf("bundle %s: %zu assets, %zu dependencies\n", b.name.c_str(), b.assets.size(),
                            b.dependencies.size());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vorn-pack: %s\n", e.what());
        return 1;
    }
    return 0;
}
