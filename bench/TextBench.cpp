// Emoji text mesh population: a 10,000-character chat message holding 500 emoji, laid out in an
// 800-unit-wide element, against the text generator alone on the same text with every tag
// replaced by "%%". Prints the ratio (target 1.5 or less) and the absolute time (16 ms or less).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/RunTimes.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/FontRegistry.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/TextGenerator.h"
#include "engine/TextResources.h"
#include "engine/Utf8.h"
#include "ui/EmojiMarkup.h"
#include "ui/EmojiText.h"

namespace {

using namespace VornEngine;

const char* const kTags[] = {"[a=smile]", "[a=laugh]", "[a=cry]", "[a=heart]"};

// Each round adds the first 11 to 17 characters of the sentence, depending on k % 7, so the tags
// fall at uneven distances. The four tags take turns.
std::string Message() {
    std::string m;
    const std::string words = "the quick brown fox jumps over the lazy dog ";
    for (int k = 0; m.size() < 10000; ++k) {
        m += words.substr(0, 11 + k % 7);
        if (k < 500) m += kTags[k % 4];
    }
    // The loop ends at the first length of 10,000 or more, so this only ever cuts. The cut may
    // fall inside a word or a tag.
    m.resize(10000);
    return m;
}

// Both benchmarks build this scene, so text, font, size and width agree and the ratio compares
// like with like. The reset comes first because the benchmark before may have left its objects in
// the engine.
struct Scene {
    Scene() {
        Engine::Reset();
        Screen::SetWidth(1000);
        Screen::SetHeight(800);
        auto* canvas = SceneObject::Create("canvas");
        canvas->AddComponent<Canvas>();
        auto* o = SceneObject::Create("chat", canvas);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetSizeDelta({800, 600});
        text = o->AddComponent<EmojiText>();
        text->SetFont(FontRegistry::Get("chat"));
        text->fontSize = 20;
        text->verticalOverflow = VerticalWrapMode::Overflow;
        text->text = Message();
    }
    EmojiText* text = nullptr;
};

void BM_EmojiTextPopulate(benchmark::State& state) {
    Scene scene;
    // One pass ahead of the loop keeps first-time work out of the measured passes; the generator
    // benchmark does the same.
    scene.text->UpdateGeometry();
    for (auto _ : state) {
        scene.text->UpdateGeometry();
        benchmark::DoNotOptimize(scene.text->mesh().currentVertCount());
    }
}
BENCHMARK(BM_EmojiTextPopulate)->Unit(benchmark::kMillisecond);

void BM_GeneratorAlone(benchmark::State& state) {
    Scene scene;
    // The extents repeat the element's size delta from Scene. If one changes, the other must too,
    // or the two sides wrap their lines at different widths.
    auto settings = scene.text->GetGenerationSettings({800, 600});
    std::u16string replaced = VornUi::EmojiMarkup::ReplaceTags(Utf8::ToUtf16(scene.text->text), u"%%");
    TextGenerator generator;
    generator.Populate(replaced, settings);
    for (auto _ : state) {
        generator.Populate(replaced, settings);
        benchmark::DoNotOptimize(generator.vertexCount());
    }
}
BENCHMARK(BM_GeneratorAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Log::SetEcho(false);
    // The font must be registered before any benchmark runs, since Scene looks it up by this name.
    FontRegistry::Register("chat", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    VornBench::RunTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto e = reporter.times.find("BM_EmojiTextPopulate"), g = reporter.times.find("BM_GeneratorAlone");
    // A benchmark filter can leave either run out, and then nothing is printed. As an example, 12
    // ms against 10 ms gives 1.20 and passes both targets. The verdicts are only printed; they
    // don't change the exit code.
    if (e != reporter.times.end() && g != reporter.times.end() && g->second > 0) {
        double r = e->second / g->second;
        std::printf("EmojiText / generator alone: %.2f (target 1.5 or less) %s\n", r,
                    r <= 1.5 ? "PASS" : "FAIL");
        std::printf("EmojiText mesh population: %.2f ms (target 16 or less) %s\n", e->second,
                    e->second <= 16 ? "PASS" : "FAIL");
    }
    Engine::Reset();
    return 0;
}
