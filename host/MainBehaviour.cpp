#include "host/MainBehaviour.h"

#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/UtcClock.h"
#include "engine/lua/LuaState.h"
#include "host/ZVLuaEnv.h"

namespace ZVFwk::Core {

using namespace VornEngine;

bool MainBehaviour::sStartFailed = false;

namespace {

constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// "yyyy-MM-dd_HH：mm：ss" in local time; the colons are full-width (U+FF1A).
std::string LogStamp() {
    std::time_t now =
        static_cast<std::time_t>((UtcClock::Now() - kUnixEpochTicks) / UtcClock::kTicksPerSecond);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%d_%H\xEF\xBC\x9A%M\xEF\xBC\x9A%S", &local);
    return buf;
}

void AppendLine(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << text << '\n';
}

}  // namespace

void MainBehaviour::Awake() {
    // The subscription stays for the process; a destroyed behaviour is skipped.
    Handle<MainBehaviour> self(this);
    Application::SubscribeLowMemory([self] {
        if (auto* b = self.get(); b && b->OnLowMemory_func) b->OnLowMemory_func();
    });
}

void MainBehaviour::Start() {
    try {
        ZVLuaEnv::Init();
        ZVLuaEnv::Start();
    } catch (...) {
        sStartFailed = true;
        throw;
    }
    Application::SetSleepTimeout(ScreenSleep::Never);
    Log::Info("targetFrameRate: " + std::to_string(Application::targetFrameRate()));
    Application::SetTargetFrameRate(60);
    Log::Info("targetFrameRate: " + std::to_string(Application::targetFrameRate()));
}

void MainBehaviour::LateUpdate() {
    ZVLuaEnv::LateUpdate(Time::deltaTime());
    if (lua_State* L = ZVLuaEnv::sEnv()) Lua::HousekeepingTick(L);
}

void MainBehaviour::LaunchHandleLog() {
    std::string stamp = LogStamp();
    std::string folder = Application::writableDataPath() + "/dev_log";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    log_name = folder + "/log" + stamp + ".txt";
    err_log_name = folder + "/err_log" + stamp + ".txt";
    for (const auto& name : {log_name, err_log_name})
        if (!std::filesystem::exists(name, ec)) std::ofstream(name, std::ios::binary);
    // The handler keeps the file names, not the behaviour: lines go on after it is destroyed.
    Log::Subscribe(
        [log = log_name, err = err_log_name](const std::string& message, const std::string&, LogType type) {
            AppendLine(log, message);
            if (type != LogType::Log) AppendLine(err, message);
        });
}

}  // namespace ZVFwk::Core
