#pragma once
// A development test of particle effects: when it starts, a routine measures the frame rate of
// every object template of the resource folder "ef", one at a time with `testNumber` copies
// under this object for `oneTestTime` seconds, and writes the results beside the project data
// folder: the report "EffectProfileTestResult.txt" (headings, then the failures) and the record
// "is_check_effect.txt" (one line per template, "-true;" or "-false;"). A template already in
// the record is skipped; failures of the record are listed again in the report. Files that
// cannot be read or written are logged and the run goes on. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

class EffectProfTest : public VornEngine::Component {
public:
    static std::string ReportPath();
    static std::string RecordPath();

protected:
    void Start() override;
    void Update() override;

private:
    VornEngine::Routine Run();
    void EndMeasurement();
    bool Recorded(const std::string& name) const;
    static void Append(const std::string& path, const std::string& text);

    int testNumber = 50;
    int targetFPS = 60;
    int targetMinFps = 30;
    int minFPSSpan = 5;
    float oneTestTime = 5;
    bool testing = false;
    float totalTestTime = 0;
    float totalFrame = 0;
    int64_t minFPS = 0;
    float tempTime = 0;
    std::string curTestName;
    std::string resultFormat = "{0} 测试总用时：{1}  总帧数：{2}  平均帧率{3}  最低帧率：{4}";
    std::vector<std::string> testInfo;
    std::vector<std::string> testPass;
    std::vector<std::string> testNoPass;
    std::string record_;  // the record's text when the run began
};
