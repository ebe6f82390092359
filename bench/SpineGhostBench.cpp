// After-images under load: 100 generators on moving skeletons, switched on for 600 frames at
// 1/60 with the defaults (0.5 s lives, 0.1 s apart). Each frame counts the live after-images and
// reads the heap in use; after the first second the live count per generator stays at about
// durationTime / intervalTime (4.3: in float, 0.1 less six frames of 1/60 stays above 0, so one
// comes every seventh frame) and the heap stays flat. Prints both and the time per frame.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "engine/SkeletonPlayer.h"
#include "scene/SpineGhost.h"
#include "scene/SpineGhostGenerate.h"
#include "tests/engine/SkeletonFixture.h"

namespace {

using namespace VornEngine;

constexpr int kGenerators = 100;
constexpr int kFrames = 600;
constexpr int kFirstSecond = 60;
constexpr float kFrame = 1.0f / 60;

struct Sample {
    int live;
    size_t heap;
};
std::vector<Sample> samples;
float expectedPerGenerator = 0;

int LiveGhosts(SceneObject* world) {
    int n = 0;
    for (auto& child : world->children())
        if (!child->IsDestroyed() && child->GetComponent<Qel::UI::SpineGhost>()) ++n;
    return n;
}

void BM_GhostGenerators(benchmark::State& state) {
    Engine::Reset();
    Log::SetEcho(false);
    SkeletonFixture f;
    SceneObject* prefabs = SceneObject::Create("prefabs");
    prefabs->SetActive(false);
    SceneObject* ghost = SceneObject::Create("ghost", prefabs);
    auto material = std::make_shared<Material>(nullptr);
    material->SetColor("_Color", {1, 1, 1, 1});
    ghost->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    ghost->AddComponent<MeshFilter>();
    ghost->AddComponent<Qel::UI::SpineGhost>();
    SceneObject* world = SceneObject::Create("world");
    std::vector<SceneObject*> heroes;
    std::vector<SkeletonPlayer*> players;
    for (int i = 0; i < kGenerators; ++i) {
        SceneObject* hero = SceneObject::Create("hero", world);
        hero->transform().localPosition = {static_cast<float>(i) * 10, 0, 0};
        auto* player = hero->AddComponent<SkeletonPlayer>();
        player->Initialize(f.data);
        auto* gen = hero->AddComponent<Qel::UI::SpineGhostGenerate>();
        gen->ghost = ghost;
        gen->isGenerate = true;
        expectedPerGenerator = gen->durationTime / gen->intervalTime;
        heroes.push_back(hero);
        players.push_back(player);
    }
    samples.clear();
    samples.reserve(kFrames);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < heroes.size(); ++i) {
            heroes[i]->transform().localPosition.x += 1;
            players[i]->skeleton()->FindBone("arm")->rotation = static_cast<float>(frame * 3 % 360);
        }
        Engine::Get().Step(kFrame);
        state.PauseTiming();
        samples.push_back({LiveGhosts(world), mallinfo2().uordblks});
        state.ResumeTiming();
    }
    Engine::Reset();
}

BENCHMARK(BM_GhostGenerators)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (samples.size() < static_cast<size_t>(kFrames)) return 0;
    int lo = samples[kFirstSecond].live, hi = lo;
    double sum = 0;
    size_t heapLo = samples[kFirstSecond].heap, heapHi = heapLo;
    for (size_t i = kFirstSecond; i < samples.size(); ++i) {
        lo = std::min(lo, samples[i].live);
        hi = std::max(hi, samples[i].live);
        sum += samples[i].live;
        heapLo = std::min(heapLo, samples[i].heap);
        heapHi = std::max(heapHi, samples[i].heap);
    }
    double mean = sum / static_cast<double>(samples.size() - kFirstSecond) / kGenerators;
    bool liveOk = mean > 0.75 * expectedPerGenerator && mean <= expectedPerGenerator + 1;
    std::printf(
        "Live after-images per generator after the first second: %.2f (from %.2f to %.2f; "
        "durationTime / intervalTime = %.1f) %s\n",
        mean, static_cast<double>(lo) / kGenerators, static_cast<double>(hi) / kGenerators,
        expectedPerGenerator, liveOk ? "PASS" : "FAIL");
    // Live counts rise and fall with the interval, so compare the highest heap of the second
    // second with that of the last second: a leak grows it.
    auto highest = [](size_t from, size_t to) {
        size_t h = 0;
        for (size_t i = from; i < to; ++i) h = std::max(h, samples[i].heap);
        return h;
    };
    size_t second = highest(kFirstSecond, 2 * kFirstSecond), last = highest(kFrames - kFirstSecond, kFrames);
    double growth = (static_cast<double>(last) - static_cast<double>(second)) / static_cast<double>(second);
    std::printf(
        "Heap in use after the first second: %zu to %zu bytes; highest in the second second %zu, in the "
        "last %zu (growth %.2f%%, target 1%% or less) %s\n",
        heapLo, heapHi, second, last, growth * 100, growth <= 0.01 ? "PASS" : "FAIL");
    return 0;
}
