// vorn-pack: builds shipped content from plain sources.
//   vorn-pack lua SRC DST   encrypts a plain Lua tree into the shipped layout and format
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <string>

#include "host/Extension.h"
#include "host/LuaSourceCipher.h"

int main(int argc, char** argv) {
    CLI::App app{"vorn-pack: builds shipped content from plain sources"};
    app.require_subcommand(1);
    std::string src, dst;
    auto* lua = app.add_subcommand("lua", "Encrypt a plain Lua tree into the shipped layout and format");
    lua->add_option("SRC", src, "Folder of plain Lua sources")->required()->check(CLI::ExistingDirectory);
    lua->add_option("DST", dst, "Folder to write the encrypted tree to")->required();
    CLI11_PARSE(app, argc, argv);
    try {
        ZVFwk::Core::Extension::xxteaDirectory(src, dst,
                                               std::string(ZVFwk::Core::LuaSourceCipher::SourceKey()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vorn-pack: %s\n", e.what());
        return 1;
    }
    return 0;
}
