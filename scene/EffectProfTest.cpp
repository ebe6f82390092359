/*
 * Measures how well the frame rate holds up under each effect template and appends the results to
 * two text files. Start launches the Run routine, which spawns copies, raises `testing` and waits;
 * meanwhile Update counts frames and time and tracks the slowest span. EndMeasurement then judges
 * the totals, writes the record line, resets the counters and destroys the copies. The record
 * grows after each template, so a later run can skip what is done, while the report's summary is
 * written at the end of a run.
 */
#include "scene/EffectProfTest.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/RandomSource.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/TemplateFolders.h"
#include "engine/Time.h"
#include "engine/UtcClock.h"
#include "scene/ShortFloatText.h"

using namespace VornEngine;

namespace {

// Replaces {0}, {1} and so on with the value at that index. The search resumes behind the inserted
// text, so a value that contains its own token does not loop for ever.
std::string Fill(std::string format, const std::vector<std::string>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        std::string token = "{" + std::to_string(i) + "}";
        for (size_t at = format.find(token); at != std::string::npos;
             at = format.find(token, at + values[i].size())) {
            format.replace(at, token.size(), values[i]);
        }
    }
    return format;
}

// Strips line breaks at both ends and leaves those inside; a text of nothing else becomes empty.
std::string TrimLineBreaks(std::string s) {
    size_t b = s.find_first_not_of("\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of("\r\n");
    return s.substr(b, e - b + 1);
}

// Gives one piece more than there are separators: "a;b;" yields "a", "b" and an empty last piece.
std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = text.find(by); at != std::string::npos; at = text.find(by, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// Must equal the text that follows {0} in resultFormat, because Recorded searches for the name
// plus this mark. If just one of them changes, finished templates are measured again.
constexpr const char* kMeasuredMark = " 测试总用时：";

}  // namespace

std::string EffectProfTest::ReportPath() {
    return Application::projectDataPath() + "/../EffectProfileTestResult.txt";
}

std::string EffectProfTest::RecordPath() {
    return Application::projectDataPath() + "/../is_check_effect.txt";
}

void EffectProfTest::Append(const std::string& path, const std::string& text) {
    // Without a project folder the path would name the file system's root.
    if (Application::projectDataPath().empty()) {
        Log::Error("EffectProfTest: no project data folder, cannot write " + path);
        return;
    }
    // Binary mode keeps the "\r\n" in the texts exactly as written on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << text;
    // Flushing first lets a failed write show in the stream state tested next.
    out.flush();
    if (!out) Log::Error("EffectProfTest: cannot write " + path);
}

void EffectProfTest::Start() {
    StartRoutine(Run());
}

// Including the heading keeps "fire" from matching the line of "fire2". Passed and failed
// templates both count as recorded.
bool EffectProfTest::Recorded(const std::string& name) const {
    // A line of the record begins with the template's name and the first heading of the line.
    for (const std::string& piece : Split(record_, ';'))
        if (TrimLineBreaks(piece).starts_with(name + kMeasuredMark)) return true;
    return false;
}

Routine EffectProfTest::Run() {
    testInfo = {"",
                "",
                "",
                "*测试参数",
                "分辨率：" + std::to_string(Screen::width()) + "*" + std::to_string(Screen::height()),
                "每个特效生成个数：" + std::to_string(testNumber),
                "平均帧率目标：" + std::to_string(targetFPS),
                "最低帧率目标：" + std::to_string(targetMinFps),
                "最低帧率统计跨度：" + std::to_string(minFPSSpan),
                "测试时间：" + UtcClock::FormatLocalNow("yyyy年MM月dd日HH时mm分"),
                "",
                "*测试说明",
                "1：平均帧率和最低帧率必须同时达到预期"};
    testNoPass = {"", "", "", "！！！！！！！！！！！以下内容测试不通过！！！！！！！！！！！！"};
    testPass = {"", "", "", "---------------------通过测试的内容-------------"};

    record_.clear();
    const std::string recordPath = RecordPath();
    std::error_code error;
    // The overload with an error code reports a failure there instead of throwing out of the
    // routine.
    if (!Application::projectDataPath().empty() && std::filesystem::exists(recordPath, error)) {
        std::ifstream in(recordPath, std::ios::binary);
        if (!std::filesystem::is_regular_file(recordPath, error) || !in) {
            Log::Error("EffectProfTest: cannot read " + recordPath);
        } else {
            std::ostringstream text;
            text << in.rdbuf();
            record_ = text.str();
        }
        for (const std::string& piece : Split(record_, ';')) {
            if (piece.find("-false") == std::string::npos) continue;
            std::string line = piece;
            // Erases the six characters of "-false" and searches again from the same place, since
            // the rest of the line has moved up.
            for (size_t at = line.find("-false"); at != std::string::npos; at = line.find("-false", at))
                line.erase(at, 6);
            testNoPass.push_back(TrimLineBreaks(line));
        }
    }

    const std::string reportPath = ReportPath();
    Append(reportPath, "\r\n——————————————新的开始—————");
    Application::SetTargetFrameRate(-1);
    co_await WaitSeconds{1};

    for (const auto& effect : TemplateFolders::LoadAll("ef")) {
        const std::string name = effect->name();
        if (Recorded(name)) {
            Log::Error("已经检测过了哦" + name);
            continue;
        }
        Append(reportPath, "\r\n正在测试—————" + name);
        // 2147483648 does not fit in an int32_t and lies far above a normal sample, so the first
        // one replaces it.
        minFPS = int64_t{1} << 31;
        // EndMeasurement leaves tempTime alone, so time from an unfinished span is cleared here
        // before the next template.
        tempTime = 0;
        co_await NextFrame{};

        // From here Update counts frames, until EndMeasurement lowers the flag; the frame awaited
        // above is left out.
        testing = true;
        curTestName = name;
        RandomSource& random = RandomSource::Shared();
        for (int i = 0; i < testNumber; ++i) {
            SceneObject* copy = effect->Instantiate(sceneObject());
            // A failed copy ends the spawning, but the template is still measured with the copies
            // made so far.
            if (!copy) break;
            float x = random.Range(-1, 1), y = random.Range(-1, 1), z = random.Range(-1, 1);
            copy->transform().SetPosition({x, y, z});
        }
        co_await WaitSeconds{oneTestTime};
        EndMeasurement();
    }

    std::string report;
    for (const auto& line : testInfo) report += line + "\n";
    for (const auto& line : testNoPass) report += line + "\n";
    Append(reportPath, report);
    Log::Info("测试结束, 测试结果保存：" + reportPath);
}

void EffectProfTest::Update() {
    if (!testing) return;
    const float dt = Time::deltaTime();
    totalFrame += 1;
    tempTime += dt;
    // With a span of 5, frames 5, 10 and 15 each close one. A span of 0 or less turns the sampling
    // off and avoids a remainder by zero.
    if (minFPSSpan > 0 && std::fmod(totalFrame, static_cast<float>(minFPSSpan)) == 0) {
        // A span that took no time gives no sample.
        if (tempTime > 0) {
            // Five frames in 0.15 s give 33.3, which is cut to 33.
            double sample = std::trunc(static_cast<double>(minFPSSpan) / tempTime);
            // The comparison also keeps the cast in range, as an accepted sample is below the
            // current minimum.
            if (std::isfinite(sample) && sample < static_cast<double>(minFPS))
                minFPS = static_cast<int64_t>(sample);
        }
        tempTime = 0;
    }
    totalTestTime += dt;
}

void EffectProfTest::EndMeasurement() {
    // 300 frames in 5.02 s give 59.76, which rounds to 60 and meets a target of 60. No measured
    // time counts as 0.
    double ratio = totalTestTime > 0 ? std::round(static_cast<double>(totalFrame) / totalTestTime) : 0;
    const int64_t average = std::isfinite(ratio) && ratio < 1e15 ? static_cast<int64_t>(ratio) : 0;
    const std::string line = Fill(resultFormat, {curTestName, ShortFloatText(totalTestTime), ShortFloatText(totalFrame),
                                                 std::to_string(average), std::to_string(minFPS)});
    // Both targets must be met, and reaching one exactly is enough: with targets 60 and 30, an
    // average of 60 with a minimum of 29 fails.
    if (average < targetFPS || minFPS < targetMinFps) {
        testNoPass.push_back(line);
        Append(ReportPath(), "--------------测试不通过");
        Log::Error(line);
        // The semicolon ends the entry for Split, and "-false" is what the next run looks for when
        // it lists old failures.
        Append(RecordPath(), line + "-false;\r\n");
    } else {
        testPass.push_back(line);
        Log::Info(line);
        Append(RecordPath(), line + "-true;\r\n");
    }
    testing = false;
    // Run does not reset these totals, so they must be cleared here or the next template would
    // inherit them.
    totalTestTime = 0;
    totalFrame = 0;
    // Destroys every child of this object, not just the spawned copies, so nothing else should be
    // parented here.
    for (auto& child : sceneObject()->children()) Object::Destroy(child.get());
}
