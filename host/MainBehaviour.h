#pragma once
// The main scene's component: starts the Lua framework, drives it once per frame in the
// late-frame pass, relays low memory to Lua, and on request copies the log into files.
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Log.h"

namespace ZVFwk::Core {

class MainBehaviour : public VornEngine::Component {
public:
    // Set by Lua; called on the application's low-memory notification.
    std::function<void()> OnLowMemory_func;

    // Starts the development log files: every later log line goes to log<stamp>.txt, and
    // every warning, error, assertion and exception also to err_log<stamp>.txt.
    void LaunchHandleLog();

    const std::string& logName() const { return files->log_name; }
    const std::string& errLogName() const { return files->err_log_name; }

    // False once a start of the Lua framework has failed in this process (the player's exit
    // status reports it).
    static bool startSucceeded() { return !sStartFailed; }
    static void ResetStartState() { sStartFailed = false; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    // Shared with the log handlers: each writes to the names of the latest LaunchHandleLog, also
    // after the component is gone.
    struct LogFiles {
        std::string log_name;
        std::string err_log_name;
    };
    std::shared_ptr<LogFiles> files = std::make_shared<LogFiles>();
    static bool sStartFailed;
};

}  // namespace ZVFwk::Core
