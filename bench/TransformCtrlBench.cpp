// TransformCtrl per frame. 10,000 objects walking diagonally for 1,000 frames without Lua
// callbacks: the component's per-frame callback driven in a loop, against a plain loop that sets
// the same positions on the same transforms (target: 3 times or less per object and frame); the
// same walk in whole engine frames, beside engine frames over as many idle components; and
// 10,000 walking along x, whose direction callback (a Lua function) comes on every frame, against
// the same walk without callbacks. Counts the allocations of every measured frame with a counting
// operator new (target 0). Prints the ratios and the time per Lua callback.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "scene/SceneBindings.h"
#include "scene/TransformCtrl.h"

namespace {
std::atomic<long long> allocations{0};
}

// The counting allocator pairs malloc with free, which the compiler cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace VornEngine;

constexpr int kObjects = 10000;
constexpr int kFrames = 1000;
constexpr float kFrame = 1.0f / 60;
// Long enough that every object is still on its way after the last frame.
constexpr float kLeg = 1000;
constexpr float kSpeed = 50;

std::map<std::string, double> allocsPerFrame;

// The component with its per-frame callback reachable, so that a loop can drive it alone.
struct DrivenCtrl : TransformCtrl {
    using TransformCtrl::Update;
};

// A component that does nothing, for the engine's own cost of a frame over as many objects.
struct Idle : Component {};

// kObjects objects in a row, each with a TransformCtrl walking by (kLeg, kLeg) or (kLeg, 0); the
// first frame (the commands' start) has run.
struct Walkers {
    enum Kind { Ctrl, Driven, IdleOnly };
    Walkers(bool diagonal, bool luaCallback, Kind kind = Ctrl) {
        Engine::Reset();
        Log::SetEcho(false);
        Lua::RegisterEngineBindings(lua);
        RegisterSceneBindings(lua);
        lua.DoString("function onDir(o, n) end");
        lua_getglobal(lua, "onDir");
        Lua::LuaFunction onDir(lua, -1);
        lua_pop(lua, 1);
        for (int i = 0; i < kObjects; ++i) {
            SceneObject* o = SceneObject::Create("walker");
            o->transform().SetPosition({static_cast<float>(i), 0, 0});
            if (kind == IdleOnly) {
                o->AddComponent<Idle>();
                objects.push_back(o);
                continue;
            }
            TransformCtrl* ctrl =
                kind == Driven ? o->AddComponent<DrivenCtrl>() : o->AddComponent<TransformCtrl>();
            if (luaCallback) ctrl->_DirChangeCallback = onDir;
            ctrl->SetSpeed(kSpeed);
            ctrl->CommandHandle(1, Vector3{static_cast<float>(i) + kLeg, diagonal ? kLeg : 0, 0});
            objects.push_back(o);
        }
        Engine::Get().Step(kFrame);
    }
    Lua::LuaState lua;
    std::vector<SceneObject*> objects;
};

void Measure(benchmark::State& state, const char* name, const std::function<void()>& frame) {
    long long before = allocations.load();
    for (auto _ : state) frame();
    double perFrame =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = perFrame;
    allocsPerFrame[name] = perFrame;
    state.SetItemsProcessed(state.iterations() * kObjects);
}

// The component's per-frame callback alone, driven in a loop as the engine's Update pass does.
void BM_TransformCtrlDiagonal(benchmark::State& state) {
    Walkers w(true, false, Walkers::Driven);
    std::vector<DrivenCtrl*> ctrls;
    for (SceneObject* o : w.objects) ctrls.push_back(o->GetComponent<DrivenCtrl>());
    Measure(state, "BM_TransformCtrlDiagonal", [&ctrls] {
        for (DrivenCtrl* c : ctrls) c->Update();
    });
}

// Whole engine frames: with the walkers, and with as many objects that carry an idle component.
void BM_EngineFrameDiagonal(benchmark::State& state) {
    Walkers w(true, false);
    Measure(state, "BM_EngineFrameDiagonal", [] { Engine::Get().Step(kFrame); });
}
void BM_EngineFrameIdle(benchmark::State& state) {
    Walkers w(true, false, Walkers::IdleOnly);
    Measure(state, "BM_EngineFrameIdle", [] { Engine::Get().Step(kFrame); });
}

// The same walk by hand: each frame the clock, the progress and the position of every object.
void BM_PlainLoopDiagonal(benchmark::State& state) {
    Walkers w(true, false);
    struct Walk {
        Transform* transform;
        Vector3 from, to;
        float ct, duration;
    };
    std::vector<Walk> walks;
    for (SceneObject* o : w.objects) {
        auto* ctrl = o->GetComponent<TransformCtrl>();
        walks.push_back({&o->transform(), ctrl->GetStartPosition(), ctrl->command->d_pos, ctrl->command->ct,
                         ctrl->command->duration});
    }
    Measure(state, "BM_PlainLoopDiagonal", [&walks] {
        for (Walk& k : walks) {
            k.ct += kFrame;
            float p = std::min(k.ct / k.duration, 1.0f);
            k.transform->SetPosition(
                {k.from.x + (k.to.x - k.from.x) * p, k.from.y + (k.to.y - k.from.y) * p, 0});
            benchmark::DoNotOptimize(k.transform);
        }
    });
}

void BM_TransformCtrlAlongX(benchmark::State& state) {
    Walkers w(false, false);
    Measure(state, "BM_TransformCtrlAlongX", [] { Engine::Get().Step(kFrame); });
}

// Along x the direction has y 0, so its callback comes on every frame for every object.
void BM_TransformCtrlAlongXLuaCallback(benchmark::State& state) {
    Walkers w(false, true);
    Measure(state, "BM_TransformCtrlAlongXLuaCallback", [] { Engine::Get().Step(kFrame); });
}

BENCHMARK(BM_TransformCtrlDiagonal)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoopDiagonal)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrameDiagonal)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrameIdle)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransformCtrlAlongX)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransformCtrlAlongXLuaCallback)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> perFrame;  // nanoseconds
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                perFrame[run.run_name.function_name] =
                    run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    bool Has(const std::string& a) const { return perFrame.count(a) && perFrame.at(a) > 0; }
};

}  // namespace

int main(int argc, char** argv) {
    Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto& t = reporter.perFrame;
    if (reporter.Has("BM_TransformCtrlDiagonal") && reporter.Has("BM_PlainLoopDiagonal")) {
        double r = t["BM_TransformCtrlDiagonal"] / t["BM_PlainLoopDiagonal"];
        std::printf(
            "TransformCtrl / plain loop per object and frame (%.1f ns / %.1f ns): %.2f (target 3.0 or less) "
            "%s\n",
            t["BM_TransformCtrlDiagonal"] / kObjects, t["BM_PlainLoopDiagonal"] / kObjects, r,
            r <= 3.0 ? "PASS" : "FAIL");
    }
    if (reporter.Has("BM_EngineFrameDiagonal") && reporter.Has("BM_EngineFrameIdle"))
        std::printf("Engine frame: %.1f ns per walker, %.1f ns per idle component; the walk adds %.1f ns\n",
                    t["BM_EngineFrameDiagonal"] / kObjects, t["BM_EngineFrameIdle"] / kObjects,
                    (t["BM_EngineFrameDiagonal"] - t["BM_EngineFrameIdle"]) / kObjects);
    for (auto& [name, n] : allocsPerFrame)
        if (name.rfind("BM_PlainLoop", 0) != 0)
            std::printf("%s: %.2f allocations per frame (target 0) %s\n", name.c_str(), n,
                        n == 0 ? "PASS" : "FAIL");
    if (reporter.Has("BM_TransformCtrlAlongX") && reporter.Has("BM_TransformCtrlAlongXLuaCallback"))
        std::printf("Lua direction callback: %.1f ns per call (%.2f times the frame without callbacks)\n",
                    (t["BM_TransformCtrlAlongXLuaCallback"] - t["BM_TransformCtrlAlongX"]) / kObjects,
                    t["BM_TransformCtrlAlongXLuaCallback"] / t["BM_TransformCtrlAlongX"]);
    Engine::Reset();
    return 0;
}
