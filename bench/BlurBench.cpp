// The screen blur on a 1920 x 1080 frame buffer: replaying UIRT2Shader's recorded list against a
// straightforward separable blur written here, with the same kernel (1, 4, 6, 4, 1 over 16, taps
// two pixels apart) over the same four levels (each scaled down from the screen with bilinear
// filtering, then blurred across and down). Prints the ratio (target 1.2 or less).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/RunTimes.h"
#include "engine/Camera.h"
#include "engine/CommandList.h"
#include "engine/Compositor.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/ShaderLibrary.h"
#include "ui/UIRT2Shader.h"

namespace {

using namespace VornEngine;

// Times two ways of blurring the same generated picture and prints how the first compares with the
// second. One benchmark renders a frame through the engine so that the camera's target exists,
// paints that target, and then executes the blur component's list again and again. The other fills
// a plain byte array from the same Picture function and runs ScaleDown and two calls of Pass for
// each level. Both do their setup outside the timed loop. main finds the two times by benchmark
// name, so a run filtered down to one of them prints no ratio.
constexpr int kWidth = 1920, kHeight = 1080;

// Depends only on its arguments, so both benchmarks get identical input. The cast keeps the low
// eight bits: x = 100, y = 0, c = 0 gives 700 ^ 6 = 698, stored as 186.
uint8_t Picture(int x, int y, int c) {
    return static_cast<uint8_t>((x * 7 + y * 3 + c * 50) ^ (x / 16 + y / 16));
}

void BM_ReplayBlurList(benchmark::State& state) {
    Engine::Reset();
    Shader::Reset();
    ShaderLibrary::RegisterBuiltIns();
    Screen::SetWidth(kWidth);
    Screen::SetHeight(kHeight);
    auto* o = SceneObject::Create("camera");
    auto* camera = o->AddComponent<Camera>();
    auto* blur = o->AddComponent<UIRT2Shader>();
    Compositor::RenderFrame();  // the camera's target and the temporaries exist from here on
    // A reference into the camera's own buffer, so the loops below paint the very pixels that the
    // list is executed on.
    auto& bytes = camera->renderTarget()->buffer().bytes();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < 4; ++c)
                bytes[(static_cast<size_t>(y) * kWidth + x) * 4 + c] = Picture(x, y, c);
    const CommandList& list = *blur->commandBuffer();
    for (auto _ : state) {
        Compositor::Execute(list, *camera);
        benchmark::DoNotOptimize(Shader::GetGlobalTexture("_GrabBlurTexture_3"));
    }
    Engine::Reset();
}
BENCHMARK(BM_ReplayBlurList)->Unit(benchmark::kMillisecond);

struct Plain {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
};

// Bilinear at each target pixel's centre, clamped at the edges.
void ScaleDown(const Plain& src, Plain& dst) {
    for (int y = 0; y < dst.h; ++y) {
        // Maps the centre of a target row to source rows. From 1080 rows to 135, row 0 gives 0.5 *
        // 8 - 0.5 = 3.5, an even mix of rows 3 and 4. At equal sizes the fraction is 0 and the
        // pixel is copied.
        const float sy = (y + 0.5f) * src.h / dst.h - 0.5f;
        const int y0 = std::clamp(static_cast<int>(std::floor(sy)), 0, src.h - 1);
        const int y1 = std::clamp(y0 + 1, 0, src.h - 1);
        const float fy = std::clamp(sy - std::floor(sy), 0.0f, 1.0f);
        for (int x = 0; x < dst.w; ++x) {
            const float sx = (x + 0.5f) * src.w / dst.w - 0.5f;
            const int x0 = std::clamp(static_cast<int>(std::floor(sx)), 0, src.w - 1);
            const int x1 = std::clamp(x0 + 1, 0, src.w - 1);
            const float fx = std::clamp(sx - std::floor(sx), 0.0f, 1.0f);
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int xx, int yy) {
                    return static_cast<float>(src.px[(static_cast<size_t>(yy) * src.w + xx) * 4 + c]);
                };
                const float top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
                const float bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
                // The cast truncates, so the added half rounds to nearest; a full 255 becomes
                // 255.5 and still fits the byte.
                dst.px[(static_cast<size_t>(y) * dst.w + x) * 4 + c] =
                    static_cast<uint8_t>(top * (1 - fy) + bottom * fy + 0.5f);
            }
        }
    }
}

// dst must be a different buffer of the same size as src: it is indexed with src's width, and
// writing in place would feed blurred pixels to later taps.
void Pass(const Plain& src, Plain& dst, bool horizontal) {
    static const int kW[5] = {1, 4, 6, 4, 1};
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int k = -2; k <= 2; ++k) {
                    // Taps beyond an edge repeat the edge pixel. At x = 0 they fall on 0, 0, 0, 2
                    // and 4, so pixel 0 gets 11 of the 16 parts.
                    const int sx = horizontal ? std::clamp(x + 2 * k, 0, src.w - 1) : x;
                    const int sy = horizontal ? y : std::clamp(y + 2 * k, 0, src.h - 1);
                    sum += kW[k + 2] * src.px[(static_cast<size_t>(sy) * src.w + sx) * 4 + c];
                }
                // The weights add up to 16 and the 8 rounds to nearest. The largest sum, 4080,
                // gives 4088 / 16 = 255, so the byte cannot overflow.
                dst.px[(static_cast<size_t>(y) * src.w + x) * 4 + c] = static_cast<uint8_t>((sum + 8) / 16);
            }
}

void BM_PlainSeparableBlur(benchmark::State& state) {
    Plain screen{kWidth, kHeight, std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight * 4)};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < 4; ++c)
                screen.px[(static_cast<size_t>(y) * kWidth + x) * 4 + c] = Picture(x, y, c);
    Plain a[4], b[4];
    for (int i = 0; i < 4; ++i) {
        const int w = std::max(kWidth >> i, 1), h = std::max(kHeight >> i, 1);
        a[i] = {w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
        // The copy gives the scratch image the same size, as Pass needs.
        b[i] = a[i];
    }
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i) {
            // Each level starts from the untouched screen, which also discards the blurred pixels
            // left in a[i] by the previous iteration.
            ScaleDown(screen, a[i]);
            Pass(a[i], b[i], true);
            Pass(b[i], a[i], false);
        }
        benchmark::DoNotOptimize(a[3].px.data());
    }
}
BENCHMARK(BM_PlainSeparableBlur)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    VornBench::RunTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto r = reporter.times.find("BM_ReplayBlurList"), p = reporter.times.find("BM_PlainSeparableBlur");
    if (r != reporter.times.end() && p != reporter.times.end() && p->second > 0) {
        const double ratio = r->second / p->second;
        std::printf("blur list replay / plain separable blur: %.2f (target 1.2 or less) %s\n", ratio,
                    ratio <= 1.2 ? "PASS" : "FAIL");
    }
    return 0;
}
