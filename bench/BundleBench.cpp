// A bundle load from disk (read, header checks, the bundle object, its unload) against reading
// the same file's bytes into memory, at three sizes of bundle: 100, 1,000 and 10,000 assets,
// half 4 KiB text assets and half 64x64 textures. Prints each ratio (target 1.5 or less).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/RunTimes.h"
#include "engine/AssetBundle.h"
#include "engine/BundleFile.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

namespace fs = std::filesystem;
using namespace VornEngine;

// Writes one bundle file per size into a temporary folder, times two ways of reading each, prints
// the ratios and deletes the folder. main has to build the files before the benchmarks run, since
// both benchmark bodies only open what PathOf names. The sizes drive the build and the report in
// loops, but the registrations pick them by index, so a further size needs its own Arg on both
// benchmarks.
const int kSizes[] = {100, 1000, 10000};

// The process id in the name keeps two runs at the same time out of each other's folder.
fs::path& Root() {
    static fs::path root = fs::temp_directory_path() / ("vorn-bundlebench-" + std::to_string(getpid()));
    return root;
}

std::string PathOf(int assets) {
    return (Root() / ("bundle-" + std::to_string(assets))).string();
}

// Even numbers become texts and odd ones textures, so 100 assets carry 50 * 4,096 + 50 * 16,384 =
// 1,024,000 bytes of content.
void Build(int assets) {
    BundleWriter w;
    for (int i = 0; i < assets; ++i) {
        if (i % 2) {
            TextureData t{64, 64, std::string(64 * 64 * 4, static_cast<char>(i))};
            w.Add("texture_" + std::to_string(i), t);
        } else {
            w.Add("text_" + std::to_string(i), std::string(4096, static_cast<char>('a' + i % 26)));
        }
    }
    w.WriteFile(PathOf(assets));
}

// The size comes from the position at the end of the file, which must therefore exist; the stream
// is then wound back for a single read.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(0, std::ios::end);
    std::string bytes(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0, std::ios::beg);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void BM_ReadBytes(benchmark::State& state) {
    std::string path = PathOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string bytes = ReadBytes(path);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(path)));
}
BENCHMARK(BM_ReadBytes)->Arg(kSizes[0])->Arg(kSizes[1])->Arg(kSizes[2])->Unit(benchmark::kMicrosecond);

void BM_LoadBundle(benchmark::State& state) {
    std::string path = PathOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        AssetBundle* bundle = AssetBundle::LoadFromFile(path);
        if (!bundle) {
            // The loop must be left after SkipWithError, and the null bundle must not reach
            // Unload.
            state.SkipWithError("the bundle did not load");
            break;
        }
        benchmark::DoNotOptimize(bundle);
        // Unloading and the engine step stay inside the timed loop, so their cost counts as part
        // of the load.
        bundle->Unload(true);
        Engine::Get().Step(0);  // frees the unloaded bundle, as the frame after an unload does
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(path)));
}
BENCHMARK(BM_LoadBundle)->Arg(kSizes[0])->Arg(kSizes[1])->Arg(kSizes[2])->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    Log::SetEcho(false);
    fs::create_directories(Root());
    for (int n : kSizes) Build(n);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    VornBench::RunTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (int n : kSizes) {
        // Arg adds the size to the benchmark's name, as in "BM_ReadBytes/100", and the lookup has
        // to match that.
        auto read = reporter.times.find("BM_ReadBytes/" + std::to_string(n));
        auto load = reporter.times.find("BM_LoadBundle/" + std::to_string(n));
        if (read == reporter.times.end() || load == reporter.times.end() || read->second <= 0) continue;
        double ratio = load->second / read->second;
        std::printf("bundle of %d assets (%ju bytes): load / read bytes %.2f (target 1.5 or less) %s\n", n,
                    static_cast<uintmax_t>(fs::file_size(PathOf(n))), ratio, ratio <= 1.5 ? "PASS" : "FAIL");
    }
    std::error_code ec;
    // Comes after the report, which still asks for the file sizes. With the error code, a failed
    // removal does not throw.
    fs::remove_all(Root(), ec);
    return 0;
}
