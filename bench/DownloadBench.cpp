// The download service against curl on the same URLs from the same loopback server, in one run:
//  - one large file through the service in the frame loop at 60 frames per second against
//    `curl -o` (target: at least 0.9 of curl's throughput), with the peak memory above the idle
//    player at two file sizes (target: under 32 MiB, flat);
//  - 1,000 files of 64 KiB one after another, each started from the previous one's finish
//    callback, against one curl command fetching the same URLs over one connection (target:
//    within 2 times curl's time).
//
//   bench_DownloadBench [--size-mib 256] [--files 1000] [--runs 3]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "host/Downloader.h"
#include "tests/testkit/HttpTestServer.h"
#include "tests/testkit/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using VornEngine::Application;
using VornEngine::Engine;

double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

void WriteRandomFile(const std::string& path, size_t bytes, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::vector<uint64_t> block(1 << 17);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    size_t left = bytes;
    while (left > 0) {
        for (auto& w : block) w = gen();
        size_t n = std::min(left, block.size() * sizeof(uint64_t));
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n));
        left -= n;
    }
}

// Resident and peak resident set in KiB; the peak can be reset (Linux 4.0 and later).
long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::char_traits<char>::length(field));
    return -1;
}
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double TimeCommand(const std::string& command) {
    auto t = Clock::now();
    int rc = std::system(command.c_str());
    double s = Since(t);
    if (rc != 0) {
        std::fprintf(stderr, "command failed (%d): %s\n", rc, command.c_str());
        std::exit(1);
    }
    return s;
}

// Runs the frame loop paced at 60 frames per second until `done`.
double RunPaced(const std::function<bool()>& done) {
    Application::SetTargetFrameRate(60);
    int watch = Engine::Get().AddPoller([&] {
        if (done()) Application::Quit();
    });
    auto t = Clock::now();
    Engine::Get().RunRealtime(0, 0, true);
    double s = Since(t);
    Engine::Get().RemovePoller(watch);
    return s;
}

struct BigResult {
    double seconds;
    double peakAboveIdleMiB;
};

BigResult ServiceBigFile(const std::string& url, const std::string& dir) {
    fs::remove_all(dir);
    Engine::Reset();
    long idle = StatusKb("VmRSS:");
    ResetPeak();
    std::string status;
    Fwk::Util::Downloader::AsyncLoadFileEx(url, dir, "big.bin", nullptr, nullptr,
                                           [&](std::string s, std::string) { status = s; });
    double s = RunPaced([&] { return !status.empty(); });
    long peak = StatusKb("VmHWM:");
    if (status != "Streaming finished!") {
        std::fprintf(stderr, "service download failed: %s\n", status.c_str());
        std::exit(1);
    }
    return {s, (peak - idle) / 1024.0};
}

double ServiceChain(const std::vector<std::string>& urls, const std::string& dir) {
    fs::remove_all(dir);
    Engine::Reset();
    size_t done = 0;
    bool failed = false;
    std::function<void(size_t)> start = [&](size_t i) {
        Fwk::Util::Downloader::AsyncLoadFileEx(urls[i], dir, "f" + std::to_string(i) + ".bin", nullptr,
                                               nullptr, [&, i](std::string s, std::string) {
                                                   if (s != "Streaming finished!") failed = true;
                                                   ++done;
                                                   if (i + 1 < urls.size()) start(i + 1);
                                               });
    };
    auto t = Clock::now();
    start(0);
    RunPaced([&] { return done == urls.size(); });
    double s = Since(t);
    if (failed) {
        std::fprintf(stderr, "a chained download failed\n");
        std::exit(1);
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    size_t sizeMiB = 256, files = 1000;
    int runs = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--size-mib") sizeMiB = std::stoul(argv[i + 1]);
        if (a == "--files") files = std::stoul(argv[i + 1]);
        if (a == "--runs") runs = std::max(1, std::stoi(argv[i + 1]));
    }
    VornEngine::Log::SetEcho(false);
    VornTest::TempFolder work;
    fs::create_directories(work / "srv/small");
    std::printf("preparing %zu MiB and %zu x 64 KiB files...\n", sizeMiB, files);
    WriteRandomFile(work / "srv/big.bin", sizeMiB << 20, 1);
    WriteRandomFile(work / "srv/quarter.bin", (sizeMiB << 20) / 4, 2);
    std::vector<std::string> smallUrls;
    // The comparison is of transfers: no content-md5, so neither side computes a digest.
    VornTest::HttpTestServer server(work / "srv", false);
    {
        std::ofstream cfg(work / "curl.cfg");
        for (size_t i = 0; i < files; ++i) {
            std::string name = "small/f" + std::to_string(i) + ".bin";
            WriteRandomFile(work / ("srv/" + name), 64 << 10, static_cast<unsigned>(100 + i));
            smallUrls.push_back(server.Url(name));
            cfg << "url = \"" << smallUrls.back() << "\"\noutput = \""
                << work / ("curl/f" + std::to_string(i)) << ".bin\"\n";
        }
    }
    fs::create_directories(work / "curl");

    std::string bigUrl = server.Url("big.bin");
    double curlBig = 1e9, serviceBig = 1e9, curlChain = 1e9, serviceChain = 1e9;
    double peakBig = 0, peakQuarter = 0;
    for (int r = 0; r < runs; ++r) {
        curlBig = std::min(curlBig, TimeCommand("curl -s -o " + work / "curl/big.bin" + " " + bigUrl));
        fs::remove(work / "curl/big.bin");
        BigResult big = ServiceBigFile(bigUrl, work / "svc");
        serviceBig = std::min(serviceBig, big.seconds);
        peakBig = std::max(peakBig, big.peakAboveIdleMiB);
        BigResult quarter = ServiceBigFile(server.Url("quarter.bin"), work / "svc");
        peakQuarter = std::max(peakQuarter, quarter.peakAboveIdleMiB);

        // Both sides write into an emptied folder, so both create every file anew.
        fs::remove_all(work / "curl");
        fs::create_directories(work / "curl");
        curlChain = std::min(curlChain, TimeCommand("curl -s -K " + work / "curl.cfg"));
        serviceChain = std::min(serviceChain, ServiceChain(smallUrls, work / "svc"));
    }
    double mib = static_cast<double>(sizeMiB);
    std::printf("\n%-44s %10s %10s %8s %s\n", "case (best of runs)", "service", "curl", "ratio", "target");
    std::printf("%-44s %8.0f/s %8.0f/s %8.2f %s\n",
                ("one file of " + std::to_string(sizeMiB) + " MiB, MiB").c_str(), mib / serviceBig,
                mib / curlBig, curlBig / serviceBig, ">= 0.90 of curl's throughput");
    std::printf("%-44s %9.3fs %9.3fs %8.2f %s\n",
                (std::to_string(files) + " files of 64 KiB in a chain").c_str(), serviceChain, curlChain,
                serviceChain / curlChain, "<= 2.00 times curl's time");
    std::printf("%-44s %7.1f MiB at %zu MiB, %.1f MiB at %zu MiB (target < 32, flat)\n",
                "peak memory above the idle player", peakQuarter, sizeMiB / 4, peakBig, sizeMiB);
    Engine::Reset();
    return 0;
}
