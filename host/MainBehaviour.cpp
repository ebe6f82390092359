/*
 * Awake hooks the low-memory notification, Start brings up the Lua framework through ZVLuaEnv, and
 * LateUpdate passes it each frame's time. File logging stands apart: LaunchHandleLog subscribes a
 * handler that looks up its paths in a shared record at every line. A failed start is kept in a
 * static flag, so it outlives the component.
 */
#include "host/MainBehaviour.h"

#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "engine/EngineCallback.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/UtcClock.h"
#include "engine/lua/LuaState.h"
#include "host/ZVLuaEnv.h"

namespace ZVFwk::Core {

using namespace VornEngine;

bool MainBehaviour::sStartFailed = false;

namespace {

// The UtcClock reading at the Unix epoch; LogStamp subtracts it before dividing ticks down to the
// seconds that time_t needs.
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
    // Opened and closed for each line, so no text waits in the stream's buffer between two log
    // calls.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << text << '\n';
}

}  // namespace

void MainBehaviour::Awake() {
    // The subscription stays for the process; a destroyed behaviour is skipped.
    Handle<MainBehaviour> self(this);
    Application::SubscribeLowMemory([self] {
        auto* b = self.get();
        if (!b || !b->OnLowMemory_func) return;
        // A copy: the callback may replace itself. A Lua error is logged and the notification's
        // other subscribers still run.
        std::function<void()> callback = b->OnLowMemory_func;
        EngineCallback::Run(callback);
    });
}

void MainBehaviour::Start() {
    try {
        ZVLuaEnv::Init();
        ZVLuaEnv::Start();
    } catch (...) {
        // Raised before the rethrow, so startSucceeded reports the failure whoever catches the
        // exception.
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
    // The machine is looked up again after the framework's own late update, and housekeeping is
    // skipped when there is none.
    if (lua_State* L = ZVLuaEnv::sEnv()) Lua::HousekeepingTick(L);
}

void MainBehaviour::LaunchHandleLog() {
    Log::Subscribe([files = files](const std::string& message, const std::string&, LogType type) {
        AppendLine(files->log_name, message);
        if (type != LogType::Log) AppendLine(files->err_log_name, message);
    });
    std::string stamp = LogStamp();
    std::string folder = Application::writableDataPath() + "/dev_log";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    files->log_name = folder + "/log" + stamp + ".txt";
    files->err_log_name = folder + "/err_log" + stamp + ".txt";
    // Both files are created at once, so the error log exists even when nothing goes wrong; an
    // existing file is not truncated.
    for (const auto& name : {files->log_name, files->err_log_name})
        if (!std::filesystem::exists(name, ec)) std::ofstream(name, std::ios::binary);
}

}  // namespace ZVFwk::Core
