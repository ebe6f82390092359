// The patcher's bundle diff and its download run, each against a peer on the same work:
//  - the diff of a 10,000- and a 100,000-entry bundle list against stored preferences (all
//    current, and 10 percent stale: another stored digest and no file), per entry and against
//    RapidJSON parsing the same list (target: within 3 times the parse, under 16 ms for 10,000);
//  - the download of 2,000 bundles of 32 KiB from the loopback server through the whole patcher
//    (list, diff, size dialog, downloads, verification, records), its frames paced at 60 a
//    second, against one curl command fetching the same files plus md5sum over them (target:
//    within 1.5 times);
//  - the peak memory of one diff over the idle state, at 10,000 and 100,000 entries.
//
//   bench_PatcherBench [--runs 5] [--files 2000] [--only diff|memory|download]
#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Digest.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/SceneObject.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherPatch.h"
#include "launcher/LauncherPatchRecord.h"
#include "launcher/LauncherTool.h"
#include "launcher/LauncherUI.h"
#include "launcher/Launcher_param.h"
#include "launcher/Md5Handle.h"
#include "tests/testkit/HttpTestServer.h"
#include "tests/testkit/PhaseLauncher.h"
#include "tests/testkit/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace VornEngine;

double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

std::string Hex(size_t i) {
    return Digest::ToHex(Digest::Md5(std::to_string(i)));
}

// A list whose names are not in alphabetical order, as the server writes them.
std::string BundleList(size_t n) {
    std::string text = R"({"res_list":{)";
    for (size_t i = 0; i < n; ++i) {
        size_t k = (i * 7919) % n;
        if (i) text += ",";
        text += "\"bundle_" + std::to_string(k) + ".ab\":{\"md5\":\"" + Hex(k) +
                "\",\"size\":" + std::to_string(1000 + k) + "}";
    }
    return text + R"(},"updata_res_list":{}})";
}

void DiffBench(size_t n, int runs) {
    VornTest::TempFolder data;
    Application::SetWritableDataPath(data.str());
    Preferences::DeleteAll();
    LauncherTool::Init();
    fs::create_directories(LauncherTool::dst_ab);
    std::string text = BundleList(n);
    for (size_t k = 0; k < n; ++k)
        std::ofstream(LauncherTool::dst_ab + "/bundle_" + std::to_string(k) + ".ab");
    double parse = 1e9;
    for (int r = 0; r < runs; ++r) {
        auto t = Clock::now();
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        parse = std::min(parse, Since(t));
        if (doc.HasParseError()) std::exit(1);
    }
    for (int stalePercent : {0, 10}) {
        for (size_t k = 0; k < n; ++k) {
            bool stale = stalePercent && k % (100 / stalePercent) == 0;
            std::string name = "bundle_" + std::to_string(k) + ".ab";
            Preferences::SetString(name, stale ? "old" : Hex(k));
            if (stale) fs::remove(LauncherTool::dst_ab + "/" + name);
        }
        Launcher_param::res_list = text;
        double diff = 1e9;
        size_t listed = 0;
        for (int r = 0; r < runs; ++r) {
            auto t = Clock::now();
            auto d = Md5Handle::Run("http://h/ab/", LauncherTool::dst_ab);
            if (!d->isDone()) std::exit(2);  // nothing to hash: the diff completes at once
            diff = std::min(diff, Since(t));
            listed = d->result().list.size();
        }
        std::printf(
            "diff %7zu entries, %2d%% stale (%zu to fetch): %8.3f ms, %6.0f ns/entry; RapidJSON parse "
            "%8.3f ms; ratio %.2f (target <= 3)%s\n",
            n, stalePercent, listed, diff * 1e3, diff * 1e9 / static_cast<double>(n), parse * 1e3,
            diff / parse, n == 10000 ? (diff < 0.016 ? "; under 16 ms" : "; OVER 16 ms") : "");
    }
}

// The process's resident kilobytes now ("VmRSS") or at their peak ("VmHWM").
long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field) + 1);
    return -1;
}

// The peak over the idle state of one diff of `n` entries: the peak is reset first.
void DiffMemory(size_t n) {
    VornTest::TempFolder data;
    Application::SetWritableDataPath(data.str());
    Preferences::DeleteAll();
    LauncherTool::Init();
    fs::create_directories(LauncherTool::dst_ab);
    Launcher_param::res_list = BundleList(n);
    for (size_t k = 0; k < n; ++k) {
        std::string name = "bundle_" + std::to_string(k) + ".ab";
        Preferences::SetString(name, Hex(k));
        std::ofstream(LauncherTool::dst_ab + "/" + name);
    }
    std::ofstream("/proc/self/clear_refs") << "5";
    long idle = StatusKb("VmRSS:");
    auto d = Md5Handle::Run("http://h/ab/", LauncherTool::dst_ab);
    long peak = StatusKb("VmHWM:");
    std::printf(
        "diff %7zu entries: peak %.1f MiB over the idle %.1f MiB (list text %.1f MiB; target <= 64)\n", n,
        static_cast<double>(peak - idle) / 1024, static_cast<double>(idle) / 1024,
        static_cast<double>(Launcher_param::res_list->size()) / (1 << 20));
    if (!d->isDone()) std::exit(2);
}

double TimeCommand(const std::string& command) {
    auto t = Clock::now();
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "command failed: %s\n", command.c_str());
        std::exit(1);
    }
    return Since(t);
}

double PatcherDownload(const std::string& oss, const std::string& folder) {
    Engine::Reset();
    Application::SetWritableDataPath(folder);
    Preferences::DeleteAll();
    Preferences::SetString("fwk", "q1");
    Preferences::SetString("game", "g1");
    SceneObject* o = SceneObject::Create("launcher");
    LauncherUI* ui = LauncherUI::CreateLayout(o);
    Launcher* launcher = o->AddComponent<VornTest::PhaseLauncher>();
    launcher->launcherUI = ui;
    Engine::Get().Step(0);
    LauncherTool::Init();
    LauncherTool::localParam = JsonValue::MakeObject();
    JsonValue d = *Json::Parse(
        R"({"ver":"v1","config_ver":"c1","game_ver":"g1","qel_ver":"q1","qel_size":0,"game_size":0})");
    d.Set("oss_path", oss);
    Launcher_param::onlineParamDic = d;
    double flushed = LauncherPatchRecord::FlushSeconds();
    auto t = Clock::now();
    auto r = LauncherPatch::Run();
    size_t frames = 0;
    // Paced as the player paces its frames: 60 a second, the rest of each frame idle.
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    auto next = Clock::now();
    while (!r->isDone()) {
        ++frames;
        Engine::Get().Step(1.0f / 60);
        if (ui->isShowDialog()) {
            ui->onOKClicked();
            Engine::Get().Step(Launcher::delaySecond);  // the press acts after its delay
        }
        next = std::max(next + frame, Clock::now() - 4 * frame);
        Engine::Get().IdleUntil(next);
        if (Since(t) > 600) std::exit(3);
    }
    double s = Since(t);
    std::printf(
        "patcher run: %.3f s in %zu frames, of which %.3f s syncing the file system for the records\n", s,
        frames, LauncherPatchRecord::FlushSeconds() - flushed);
    if (r->result() != PatchResult::Passed) std::exit(4);
    Engine::Reset();
    return s;
}

void DownloadBench(size_t files, int runs) {
    VornTest::TempFolder work;
    std::string root = work / "srv";
    std::string abDir = root + "/oss/ver/android/ver_v1/ab";
    fs::create_directories(abDir);
    fs::create_directories(root + "/oss/hotzip/c1");
    std::ofstream(root + "/oss/hotzip/c1/res_list.json") << "{}";
    std::mt19937_64 gen(7);
    JsonValue map = JsonValue::MakeObject();
    std::string cfg;
    VornTest::HttpTestServer server(root, false);
    for (size_t i = 0; i < files; ++i) {
        std::string bytes(32 << 10, '\0');
        for (char& c : bytes) c = static_cast<char>(gen());
        std::string name = "b" + std::to_string(i);
        std::ofstream(abDir + "/" + name, std::ios::binary) << bytes;
        JsonValue e = JsonValue::MakeObject();
        e.Set("md5", Digest::ToHex(Digest::Md5(bytes)));
        e.Set("size", static_cast<int64_t>(bytes.size()));
        map.Set(name, e);
        cfg += "url = \"" + server.Url("oss/ver/android/ver_v1/ab/" + name) + "\"\noutput = \"" +
               work / "curl/" + name + "\"\n";
    }
    JsonValue list = JsonValue::MakeObject();
    list.Set("res_list", map);
    std::string listText = Json::Write(list);
    std::ofstream(root + "/oss/ver/android/ver_v1/res_list.json") << listText;
    std::ofstream(work / "curl.cfg") << cfg;
    double curl = 1e9, patcher = 1e9;
    for (int r = 0; r < runs; ++r) {
        fs::remove_all(work / "curl");
        fs::create_directories(work / "curl");
        curl = std::min(curl, TimeCommand("curl -s -K " + work / "curl.cfg" + " && md5sum " +
                                          work / "curl/*" + " > /dev/null"));
        fs::remove_all(work / "data");
        patcher = std::min(patcher, PatcherDownload(server.Url("oss"), work / "data"));
    }
    std::printf(
        "patch download %zu x 32 KiB: patcher %.3f s, curl + md5sum %.3f s; ratio %.2f (target <= 1.5)\n",
        files, patcher, curl, patcher / curl);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    size_t files = 2000;
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--runs") runs = std::max(1, std::stoi(argv[i + 1]));
        if (a == "--files") files = std::stoul(argv[i + 1]);
        if (a == "--only") only = argv[i + 1];
    }
    Log::SetEcho(false);
    Engine::Reset();
    // First, while the heap holds nothing of another part.
    if (only.empty() || only == "memory") {
        DiffMemory(10000);
        DiffMemory(100000);
    }
    if (only.empty() || only == "diff") {
        DiffBench(10000, runs);
        DiffBench(100000, runs);
    }
    if (only.empty() || only == "download") DownloadBench(files, std::max(1, runs / 2));
    return 0;
}
