// Loading an encrypted Lua module (Base64 + XXTEA decode, then compile) against compiling the
// same plain text, and the decode alone in MB/s of file text.
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

#include "bench/RunTimes.h"
#include "engine/Utf8.h"
#include "host/LuaSourceCipher.h"

using ZVFwk::Core::LuaSourceCipher;

namespace {

// About 200 KB of ordinary game-module Lua: functions, tables, strings, loops.
const std::string& ModuleSource() {
    static const std::string source = [] {
        std::string s = "local M = {}\n";
        for (int i = 0; s.size() < 200 * 1024; ++i) {
            std::string n = std::to_string(i);
            s += "function M.handler_" + n +
                 "(self, msg, count)\n"
                 "    local total = 0\n"
                 "    for i = 1, count do\n"
                 "        if msg.items[i] and msg.items[i].kind == \"reward_" +
                 n +
                 "\" then\n"
                 "            total = total + msg.items[i].value * " +
                 n +
                 "\n"
                 "        end\n"
                 "    end\n"
                 "    self.cache[\"key_" +
                 n + "\"] = { id = " + n + ", total = total, name = \"item " + n +
                 "\" }\n"
                 "    return total\n"
                 "end\n";
        }
        return s + "return M\n";
    }();
    return source;
}

const std::string& ModuleText() {
    static const std::string text = LuaSourceCipher::Encrypt(ModuleSource());
    return text;
}

void Compile(lua_State* L, const std::string& source) {
    if (luaL_loadbuffer(L, source.data(), source.size(), "=module") != LUA_OK)
        throw std::runtime_error(lua_tostring(L, -1));
    lua_pop(L, 1);
}

void BM_PlainLoad(benchmark::State& state) {
    lua_State* L = luaL_newstate();
    for (auto _ : state) Compile(L, ModuleSource());
    state.SetBytesProcessed(state.iterations() * ModuleSource().size());
    lua_close(L);
}
BENCHMARK(BM_PlainLoad)->Unit(benchmark::kMicrosecond);

void BM_EncryptedLoad(benchmark::State& state) {
    lua_State* L = luaL_newstate();
    for (auto _ : state) Compile(L, LuaSourceCipher::Decrypt(ModuleText()));
    state.SetBytesProcessed(state.iterations() * ModuleSource().size());
    lua_close(L);
}
BENCHMARK(BM_EncryptedLoad)->Unit(benchmark::kMicrosecond);

// As the module loader reads an encrypted file: the plaintext is also checked as UTF-8.
void BM_EncryptedLoadAsLoaderReads(benchmark::State& state) {
    lua_State* L = luaL_newstate();
    for (auto _ : state) Compile(L, VornEngine::Utf8::Sanitize(LuaSourceCipher::Decrypt(ModuleText())));
    state.SetBytesProcessed(state.iterations() * ModuleSource().size());
    lua_close(L);
}
BENCHMARK(BM_EncryptedLoadAsLoaderReads)->Unit(benchmark::kMicrosecond);

void BM_Decode(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(LuaSourceCipher::Decrypt(ModuleText()));
    state.SetBytesProcessed(state.iterations() * ModuleText().size());
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration so that main can print the ratio.
}  // namespace

int main(int argc, char** argv) {
    if (LuaSourceCipher::Decrypt(ModuleText()) != ModuleSource()) {
        std::fprintf(stderr, "round trip of the benchmark module failed\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    VornBench::RunTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto plain = reporter.times.find("BM_PlainLoad");
    if (plain == reporter.times.end() || plain->second <= 0) return 0;
    std::printf("module: %zu bytes of Lua, %zu bytes of file text\n", ModuleSource().size(),
                ModuleText().size());
    for (const char* name : {"BM_EncryptedLoad", "BM_EncryptedLoadAsLoaderReads"}) {
        auto encrypted = reporter.times.find(name);
        if (encrypted != reporter.times.end())
            std::printf("%s / BM_PlainLoad: %.3f (target 1.3 or less)\n", name,
                        encrypted->second / plain->second);
    }
    return 0;
}
