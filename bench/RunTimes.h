#pragma once
// A console reporter that also keeps each benchmark's adjusted real time (in its own time unit)
// by its full name, for the ratios a bench prints after its runs.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace VornBench {

class RunTimes : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // The time of `name`, or 0 when it did not run.
    double at(const std::string& name) const {
        auto it = times.find(name);
        return it == times.end() ? 0 : it->second;
    }
};

}  // namespace VornBench
