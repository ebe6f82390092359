// DoLoad through AbMgr on a dependency chain of depth 4 to 20 and on a fan-out of 10 to 10,000
// bundles (cold: records made, files read, all unloaded again), the repeated DoLoad of a loaded
// bundle (with its files gone and a large remote list set: no file read, no list parse), and
// 1,000 and 10,000 asynchronous loads in flight at once. Prints the cost per dependency and
// per load and each ratio with its target.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/RunTimes.h"
#include "assets/AbMgr.h"
#include "engine/Application.h"
#include "engine/BundleFile.h"
#include "engine/BundleWorker.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "launcher/Launcher_param.h"

namespace {

namespace fs = std::filesystem;
using namespace VornEngine;

const int kDepths[] = {4, 8, 12, 16, 20};
const int kFans[] = {10, 100, 1000, 10000};
const int kInFlight[] = {1000, 10000};

fs::path& Root() {
    static fs::path root = fs::temp_directory_path() / ("vorn-abmgrbench-" + std::to_string(getpid()));
    return root;
}
std::string Folder() {
    return (Root() / "ver_data/ab/").string();
}
std::string Chain(int depth, int i) {
    return "c" + std::to_string(depth) + "_" + std::to_string(i);
}
std::string Fan(int i) {
    return "f" + std::to_string(i);
}

void WriteBundle(const std::string& name) {
    BundleWriter w;
    w.Add("t", std::string("text of " + name));
    w.WriteFile(Folder() + name);
}

void Build() {
    ManifestData m;
    for (int d : kDepths)
        for (int i = 0; i <= d; ++i) {
            std::vector<std::string> deps;
            if (i < d) deps.push_back(Chain(d, i + 1));
            m.bundles.push_back({Chain(d, i), deps});
        }
    for (int i = 0; i < 10000; ++i) m.bundles.push_back({Fan(i), {}});
    for (int f : kFans) {
        std::vector<std::string> deps;
        for (int i = 0; i < f; ++i) deps.push_back(Fan(i));
        m.bundles.push_back({"root" + std::to_string(f), deps});
    }
    for (auto& [name, deps] : m.bundles) WriteBundle(name);
    BundleWriter w;
    w.Add(BundleManifest::kName, m);
    w.WriteFile(Folder() + "ab");
}

void Pump(const std::function<bool()>& done) {
    while (!done()) {
        BundleWorker::Flush();
        Engine::Get().Step(0);
    }
}

bool LoadSync(const std::string& name) {
    bool ok = false;
    AbMgr::DoLoad(
        AssetType::TextAsset, name, "t", [&](Asset* a) { ok = a != nullptr; }, false);
    return ok;
}

void BM_ChainCold(benchmark::State& state) {
    int depth = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (!LoadSync(Chain(depth, 0))) state.SkipWithError("the chain did not load");
        AbMgr::SubAbRef(Chain(depth, 0));
        Engine::Get().Step(0);
    }
}
BENCHMARK(BM_ChainCold)->Arg(4)->Arg(8)->Arg(12)->Arg(16)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_FanCold(benchmark::State& state) {
    int fan = static_cast<int>(state.range(0));
    std::string root = "root" + std::to_string(fan);
    for (auto _ : state) {
        if (!LoadSync(root)) state.SkipWithError("the fan-out did not load");
        AbMgr::SubAbRef(root);
        Engine::Get().Step(0);
    }
}
BENCHMARK(BM_FanCold)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The chain of depth 20 stays loaded; its files are moved away and a remote list of 10,000
// entries is set, so a file read or a list parse would show (or fail the load).
void BM_ChainHot(benchmark::State& state) {
    std::string top = Chain(20, 0);
    LoadSync(top);
    fs::rename(Folder(), Root() / "moved");
    std::string list = "{\"updata_res_list\":{";
    for (int i = 0; i < 10000; ++i)
        list += (i ? "," : "") + std::string("\"x") + std::to_string(i) + "\":{\"md5\":\"0\"}";
    list += "}}";
    Launcher_param::res_list = list;
    for (auto _ : state) {
        if (!LoadSync(top)) state.SkipWithError("the loaded chain read its files");
        AbMgr::SubAbRef(top);
    }
    Launcher_param::res_list.reset();
    AbMgr::SubAbRef(top);
    fs::rename(Root() / "moved", Folder());
}
BENCHMARK(BM_ChainHot)->Unit(benchmark::kMicrosecond);

void BM_ListParse(benchmark::State& state) {
    std::string list = "{\"updata_res_list\":{";
    for (int i = 0; i < 10000; ++i)
        list += (i ? "," : "") + std::string("\"x") + std::to_string(i) + "\":{\"md5\":\"0\"}";
    list += "}}";
    for (auto _ : state) benchmark::DoNotOptimize(Json::Parse(list));
}
BENCHMARK(BM_ListParse)->Unit(benchmark::kMicrosecond);

bool inOrder = true;

void BM_AsyncInFlight(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<int> order;
        order.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            AbMgr::DoLoad(
                AssetType::TextAsset, Fan(i), "t", [&order, i](Asset*) { order.push_back(i); }, true);
        Pump([&] { return static_cast<int>(order.size()) == count; });
        for (int i = 0; i < count; ++i)
            if (order[static_cast<size_t>(i)] != i) inOrder = false;
        for (int i = 0; i < count; ++i) AbMgr::SubAbRef(Fan(i));
        Engine::Get().Step(0);
    }
}
BENCHMARK(BM_AsyncInFlight)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

const char* Verdict(bool ok) {
    return ok ? "PASS" : "FAIL";
}

}  // namespace

int main(int argc, char** argv) {
    Log::SetEcho(false);
    fs::create_directories(Folder());
    Build();
    Application::SetWritableDataPath(Root().string());
    AbMgr::core().Reset();
    AbMgr::Init();
    if (!AbMgr::core().isInit) {
        std::fprintf(stderr, "the manifest did not load\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    VornBench::RunTimes r;
    benchmark::RunSpecifiedBenchmarks(&r);
    benchmark::Shutdown();

    for (int d : kDepths)
        std::printf("chain depth %2d: %.2f us per dependency\n", d,
                    r.at("BM_ChainCold/" + std::to_string(d)) / d);
    double c4 = r.at("BM_ChainCold/4"), c20 = r.at("BM_ChainCold/20");
    if (c4 > 0)
        std::printf("depth 20 / depth 4: %.2f (target 6 or less) %s\n", c20 / c4, Verdict(c20 / c4 <= 6));
    for (int f : kFans)
        std::printf("fan-out %5d: %.2f us per dependency\n", f, r.at("BM_FanCold/" + std::to_string(f)) / f);
    double f10 = r.at("BM_FanCold/10") / 10, f10k = r.at("BM_FanCold/10000") / 10000;
    if (f10 > 0)
        std::printf("fan-out per dependency, 10000 / 10: %.2f (target 2 or less) %s\n", f10k / f10,
                    Verdict(f10k / f10 <= 2));
    double hot = r.at("BM_ChainHot"), parse = r.at("BM_ListParse");
    if (parse > 0)
        std::printf(
            "loaded depth-20 DoLoad / one list parse: %.4f (target 0.1 or less: no parse, no read) %s\n",
            hot / parse, Verdict(hot / parse <= 0.1));
    double a1 = r.at("BM_AsyncInFlight/1000/iterations:3") / 1000,
           a10 = r.at("BM_AsyncInFlight/10000/iterations:3") / 10000;
    if (a1 > 0)
        std::printf("async in flight, per load 10000 / 1000: %.2f (target 2 or less) %s; start order %s\n",
                    a10 / a1, Verdict(a10 / a1 <= 2), inOrder ? "kept PASS" : "broken FAIL");
    AbMgr::core().Reset();
    Engine::Reset();
    std::error_code ec;
    fs::remove_all(Root(), ec);
    return 0;
}
