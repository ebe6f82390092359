// The effect frame-rate test over scripted frame times: its report and record beside the project
// data folder, pass and fail by average and lowest rate, templates skipped by an earlier record
// (by exact name), failures of the record listed again, spans that took no time, and files that
// cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/SceneTemplate.h"
#include "engine/Screen.h"
#include "engine/TemplateFolders.h"
#include "engine/UtcClock.h"
#include "scene/EffectProfTest.h"
#include "tests/testkit/LogCapture.h"
#include "tests/testkit/TempFolder.h"

using namespace VornEngine;

namespace {

// 2027-01-01 12:34 UTC.
constexpr int64_t kNoon = 621'355'968'000'000'000 + (1'798'761'600LL + 12 * 3600 + 34 * 60) * 10'000'000LL;
// A power of two adds up without rounding: 320 frames make exactly 5 s, so the expected frame
// counts and rates can be compared as exact text.
constexpr float kFast = 1.0f / 64;  // 64 frames a second, exact in binary

// One frame time per frame of a measurement, by frame number from 0.
using Pattern = std::function<float(int)>;

float Steady64(int) {
    return kFast;
}
// The float nearest to 1/60 lies slightly above it, so the rate it gives falls just under 60. That
// is why smoke is expected with an average of 60 but a lowest rate of 59.
float Steady60(int) {
    return 1.0f / 60;
}
// 55 spans of 5 frames in 5 s: 15 spans of 0.125 s (a rate of 40), then 40 at 64 a second.
float Average55Lowest40(int frame) {
    // The last frame of each of the first 15 spans is long: 4/64 + 0.0625 = 0.125 s, and 5 / 0.125
    // = 40. Those spans take 1.875 s and the other 40 take 3.125 s, so 275 frames fill 5 s and
    // average 55.
    return frame / 5 < 15 && frame % 5 == 4 ? 0.0625f : kFast;
}
// Five frames that take no time, then 64 a second.
float StillThen64(int frame) {
    // The first span lasts 0 s, so it has no rate to divide out. Its frames still count: 5 + 320 =
    // 325 frames in 5 s, an average of 65.
    return frame < 5 ? 0.0f : kFast;
}

class EffectProfTestTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        VornTest::CaptureLog(logs);
        Screen::SetWidth(1080);
        Screen::SetHeight(1920);
        // The output paths go through "project/..", which needs the project folder itself to exist
        // on disk.
        std::filesystem::create_directories(folder / "project");
        Application::SetProjectDataPath(folder / "project");
        // Eight hours ahead of UTC turns the clock's 12:34 into the 20:34 expected in Header().
        UtcClock::SetLocalOffset(8 * 3600 * UtcClock::kTicksPerSecond);
    }
    void TearDown() override {
        Engine::Reset();
        // The offset is static state that would otherwise carry over into later tests.
        UtcClock::SetLocalOffset(std::nullopt);
    }

    static void AddTemplate(const std::string& name) {
        TemplateNode root{name, true, {TemplateNode{"glow", true, {}}}};
        TemplateFolders::Add("ef", std::make_shared<SceneTemplate>(name, root));
    }
    // Starts the test and steps it through one pattern per measured template; false when it
    // does not end within its bound.
    bool Run(const std::vector<Pattern>& patterns) {
        tester = SceneObject::Create("tester");
        tester->AddComponent<EffectProfTest>();
        size_t measured = 0;
        for (int frames = 0; frames < 20000; ++frames) {
            // The end is recognised by its log line, so logs must hold no such line from an
            // earlier run.
            if (Logged("测试结束")) return true;
            // The copies under test are children of the tester; while there are none, nothing is
            // being measured and a plain frame moves the run on.
            if (tester->children().empty()) {
                Engine::Get().Step(kFast);
                continue;
            }
            copies.push_back(tester->children().size());
            // One template more than there are patterns fails the run, so the number of patterns
            // also limits how many templates may be measured.
            if (measured >= patterns.size()) return false;
            const Pattern& p = patterns[measured++];
            // Frame numbers restart at 0 for each template, and the loop ends when the copies are
            // gone.
            for (int f = 0; !tester->children().empty(); ++f) {
                if (f > 5000) return false;
                Engine::Get().Step(p(f));
            }
        }
        return false;
    }
    // Matches any part of a line, so a search for "fire" also finds a line about "fireball".
    bool Logged(const std::string& text) const {
        for (auto& m : logs)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
    std::string Report() const { return VornTest::ReadFile(folder / "EffectProfileTestResult.txt"); }
    std::string Record() const { return VornTest::ReadFile(folder / "is_check_effect.txt"); }

    // The expected block between the progress lines and the list of failures. Its resolution and
    // time follow from the values set in SetUp and the clock.
    static std::string Header() {
        return "\n\n\n*测试参数\n分辨率：1080*"
               "1920\n每个特效生成个数：50\n平均帧率目标：60\n最低帧率目标：30\n"
               "最低帧率统计跨度：5\n测试时间：2027年01月01日20时34分\n\n*"
               "测试说明\n1：平均帧率和最低帧率必须同时达到预期\n"
               "\n\n\n！！！！！！！！！！！以下内容测试不通过！！！！！！！！！！！！\n";
    }

    VornTest::TempFolder folder;
    VirtualUtcClock clock{kNoon};
    std::vector<std::string> logs;
    std::vector<size_t> copies;
    SceneObject* tester = nullptr;
};

}  // namespace

TEST_F(EffectProfTestTest, MeasuresEachTemplateAndWritesReportAndRecord) {
    for (const char* name : {"fireball", "fire", "smoke", "mist"}) AddTemplate(name);
    ASSERT_TRUE(Run({Steady64, Average55Lowest40, Steady60, StillThen64}));

    EXPECT_EQ(copies, (std::vector<size_t>{50, 50, 50, 50})) << "50 copies of each, one template at a time";
    const std::string fireball = "fireball 测试总用时：5  总帧数：320  平均帧率64  最低帧率：64";
    const std::string fire = "fire 测试总用时：5  总帧数：275  平均帧率55  最低帧率：40";
    const std::string mist = "mist 测试总用时：5  总帧数：325  平均帧率65  最低帧率：64";
    const std::string record = Record();
    // Position 0 means that nothing precedes the first entry. The text stops after smoke's "5" and
    // the next check resumes at its frame count, which leaves the exact digits of its total time
    // open: 300 float frames of 1/60 need not add up to exactly 5.
    EXPECT_EQ(record.find(fireball + "-true;\r\n" + fire + "-false;\r\nsmoke 测试总用时：5"), 0u)
        << "an average of 55 fails although the lowest rate is 40:\n"
        << record;
    EXPECT_NE(record.find("  总帧数：300  平均帧率60  最低帧率：59-true;\r\n" + mist + "-true;\r\n"),
              std::string::npos)
        << "a steady 60 a second rounds to 60 and passes; a span that took no time gives no sample:\n"
        << record;
    EXPECT_EQ(Report(),
              "\r\n——————————————新的开始—————\r\n正在测试—————fireball\r\n正在测试—————fire"
              "--------------测试不通过\r\n正在测试—————smoke\r\n正在测试—————mist" +
                  Header() + fire + "\n");
    EXPECT_TRUE(Logged(fire)) << "the failure is logged";
    EXPECT_TRUE(
        Logged("测试结束, 测试结果保存：" + folder.str() + "/project/../EffectProfileTestResult.txt"));
    EXPECT_EQ(Application::targetFrameRate(), -1) << "the frame-rate cap is lifted";
}

TEST_F(EffectProfTestTest, AnEarlierRecordSkipsItsTemplatesByExactNameAndListsItsFailures) {
    VornTest::WriteFile(folder / "is_check_effect.txt",
                        "fireball 测试总用时：5  总帧数：275  平均帧率55  最低帧率：40-false;\r\n"
                        "smoke 测试总用时：5  总帧数：320  平均帧率64  最低帧率：64-true;\r\n");
    for (const char* name : {"fireball", "fire", "smoke"}) AddTemplate(name);
    // A single pattern is given, so the run would fail if fireball or smoke were measured again.
    ASSERT_TRUE(Run({Steady64}));

    EXPECT_EQ(copies.size(), 1u) << "only fire is measured: the record names fireball, not fire";
    EXPECT_TRUE(Logged("已经检测过了哦fireball"));
    EXPECT_TRUE(Logged("已经检测过了哦smoke"));
    // Whole lines are compared here, since Logged would be satisfied by the line for fireball.
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "已经检测过了哦fire"), 0);
    // The new entry must follow smoke's old one directly, so the earlier record is kept and
    // extended.
    EXPECT_NE(Record().find("-true;\r\nfire 测试总用时：5  总帧数：320  平均帧率64  最低帧率：64-true;\r\n"),
              std::string::npos);
    const std::string report = Report();
    EXPECT_NE(report.find("\r\n正在测试—————fire\n"), std::string::npos) << report;
    EXPECT_NE(report.find("！！！\nfireball 测试总用时：5  总帧数：275  平均帧率55  最低帧率：40\n"),
              std::string::npos)
        << "the recorded failure is listed again, without its mark and line breaks:\n"
        << report;
}

TEST_F(EffectProfTestTest, FilesThatCannotBeWrittenAreLoggedAndTheRunGoesOn) {
    struct Case {
        std::string project;
        bool recordIsAFolder;
        const char* logged;
    } cases[] = {
        {folder / "missing/deeper/project", false, "EffectProfTest: cannot write"},
        {"", false, "EffectProfTest: no project data folder, cannot write /../EffectProfileTestResult.txt"},
        {folder / "project", true, "EffectProfTest: cannot read"},
    };
    for (auto& c : cases) {
        Engine::Reset();
        // Without this, the closing line of the previous case would make Run return at once.
        logs.clear();
        VornTest::CaptureLog(logs);
        if (c.recordIsAFolder) std::filesystem::create_directories(folder / "is_check_effect.txt");
        Application::SetProjectDataPath(c.project);
        AddTemplate("fire");
        ASSERT_TRUE(Run({Steady64})) << c.logged;
        EXPECT_TRUE(Logged(c.logged)) << c.logged;
        EXPECT_TRUE(Logged("fire 测试总用时：5  总帧数：320  平均帧率64  最低帧率：64")) << c.logged;
    }
}
