// The threaded unzip against the unzip command on the same archives, each run into a fresh
// folder: 5,000 files of 4 KiB, 100 MB of stored 2 MB files, 100 MB of deflated text. The
// archives are written by the zip command. Prints the time ratio of each case (ours / unzip).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "launcher/ZipHandle.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The name serves as folder, archive and benchmark name, so it must be unique and fit for all
// three. The options go into the shell command unquoted, so that they split into separate
// switches.
struct Case {
    const char* name;
    int files;
    size_t fileSize;
    bool text;
    const char* zipOptions;
};
// The benchmarks keep pointers to these entries, so the array must outlive their registration. The
// -0 switch makes zip store without compressing.
const Case kCases[] = {
    {"files_5000x4KiB", 5000, 4096, true, "-q -r"},
    {"stored_50x2MB", 50, 2'000'000, false, "-q -r -0"},
    {"deflated_text_100MB", 50, 2'000'000, true, "-q -r"},
};

// The process id keeps runs at the same time apart, and the static keeps the path the same
// throughout the run.
fs::path& Root() {
    static fs::path root = fs::temp_directory_path() / ("vorn-zipbench-" + std::to_string(getpid()));
    return root;
}

fs::path ArchiveOf(const Case& c) {
    return Root() / (std::string(c.name) + ".zip");
}

// Starts a program without a shell, waits for it and returns its exit code, or -1 if it could not
// be started or was ended by a signal. argv points into the strings of args and needs the closing
// null.
int Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BuildArchive(const Case& c) {
    fs::path tree = Root() / c.name;
    // A fixed seed gives the same files on every run, so that times can be compared between runs.
    std::mt19937 rng(42);
    static const char* words[] = {"launcher ", "bundle ", "lua ", "patch ",
                                  "version\n", "zip ",    "md5 ", "ab "};
    std::string data;
    for (int i = 0; i < c.files; ++i) {
        // A folder holds at most 100 files; file 250 becomes d2/f250.bin.
        fs::path file = tree / ("d" + std::to_string(i / 100)) / ("f" + std::to_string(i) + ".bin");
        fs::create_directories(file.parent_path());
        data.clear();
        while (data.size() < c.fileSize) {
            if (c.text)
                data += words[rng() % 8];
            else
                data += static_cast<char>(rng());
        }
        // The last word may run past the size; this cuts it to the exact length.
        data.resize(c.fileSize);
        std::ofstream(file, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    // The command changes into the root first, so that the entries carry paths relative to it,
    // starting with the case's name.
    std::string command = "cd '" + Root().string() + "' && zip " + c.zipOptions + " '" +
                          ArchiveOf(c).string() + "' '" + c.name + "'";
    // Without its archive a case has nothing to measure, so the whole program ends.
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "ZipBench: %s failed\n", command.c_str());
        std::exit(1);
    }
    fs::remove_all(tree);
}

// A fresh output folder per iteration; the previous one is removed and the disk settled
// outside the timing, so that neither side pays for the other's write-back.
class Fresh {
public:
    explicit Fresh(const std::string& tag) : base_(Root() / ("out-" + tag)) {}
    std::string Next(benchmark::State& state) {
        state.PauseTiming();
        // On the first call the path is still empty and nothing is removed.
        fs::remove_all(current_);
        sync();
        // The number makes each folder new, as in out-vorn-stored_50x2MB-1, then -2. The
        // extraction creates it, not this class.
        current_ = base_.string() + "-" + std::to_string(++serial_);
        state.ResumeTiming();
        return current_.string();
    }
    ~Fresh() { fs::remove_all(current_); }

private:
    fs::path base_, current_;
    int serial_ = 0;
};

void BM_Vorn(benchmark::State& state, const Case* c) {
    Fresh fresh(std::string("vorn-") + c->name);
    for (auto _ : state) {
        std::string out = fresh.Next(state);
        std::mutex mutex;
        std::condition_variable done;
        // -1 means still running, 0 failed and 1 succeeded.
        int result = -1;
        ZipHandle::UnzipFileAsync(
            ArchiveOf(*c).string(), out,
            [&](bool ok) {
                std::lock_guard lock(mutex);
                result = ok;
                // Notifying under the lock keeps the waiting thread from leaving the iteration,
                // which destroys the condition variable, before the notification is made.
                done.notify_all();
            },
            nullptr);
        std::unique_lock lock(mutex);
        // The predicate also covers a callback that came before the wait began. A timeout and a
        // reported failure both end the benchmark with an error, which keeps it out of the ratios.
        if (!done.wait_for(lock, std::chrono::minutes(5), [&] { return result >= 0; }) || result != 1) {
            state.SkipWithError("unzip failed");
            break;
        }
    }
    // This comes before fresh goes out of scope and deletes the last output folder.
    ZipHandle::JoinAll();
}

void BM_UnzipCommand(benchmark::State& state, const Case* c) {
    Fresh fresh(std::string("unzip-") + c->name);
    for (auto _ : state) {
        std::string out = fresh.Next(state);
        // The time includes starting the process and waiting for its end. -o overwrites without
        // asking, so the command cannot stop at a prompt.
        if (Run({"unzip", "-qq", "-o", ArchiveOf(*c).string(), "-d", out}) != 0) {
            state.SkipWithError("unzip command failed");
            break;
        }
    }
}

// Console output as usual, and the real time per iteration of each run kept for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours are used only on a terminal, so redirected output has no escape codes.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The key is the bare registered name, such as "vorn/stored_50x2MB", without the suffixes
        // the library adds for real time and minimum time.
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                times_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    void PrintRatios() const {
        for (const Case& c : kCases) {
            auto ours = times_.find(std::string("vorn/") + c.name);
            auto peer = times_.find(std::string("unzip/") + c.name);
            // Both sides are needed; a case that was filtered out or failed on one side prints
            // nothing.
            if (ours == times_.end() || peer == times_.end() || peer->second <= 0) continue;
            std::printf("ratio %s: vorn/unzip = %.3f (%.1f ms vs %.1f ms)\n", c.name,
                        ours->second / peer->second, ours->second, peer->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    VornEngine::Log::SetEcho(false);
    fs::create_directories(Root());
    for (const Case& c : kCases) {
        BuildArchive(c);
        // Real time is used because the work happens in other threads or in a child process, which
        // the calling thread's CPU time would miss.
        for (auto [prefix, fn] : {std::pair{"vorn/", &BM_Vorn}, std::pair{"unzip/", &BM_UnzipCommand}})
            benchmark::RegisterBenchmark((std::string(prefix) + c.name).c_str(), fn, &c)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(2.0);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    fs::remove_all(Root());
    return 0;
}
