#pragma once
// The engine log. Every message goes to the subscribers (on the main thread: a message logged
// on another thread is posted there) and, unless silenced, to standard error.
#include <functional>
#include <string>
#include <string_view>

namespace VornEngine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Log {
public:
    using Handler =
        std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

    static void Info(std::string_view message) { Write(LogType::Log, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }
    static void Assert(std::string_view message) { Write(LogType::Assert, message); }
    static void Exception(std::string_view message) { Write(LogType::Exception, message); }
    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

    // The engine's log-message notification (main-thread messages).
    static int Subscribe(Handler handler);
    static void Unsubscribe(int id);

    // Turns logging on and off as a whole.
    static void SetEnabled(bool enabled);
    static bool enabled();
    // Copies messages to standard error (on by default; tests turn it off).
    static void SetEcho(bool echo);

    // "error", "assert", "warning", "info" or "exception".
    static const char* TypeName(LogType type);

    static void Reset();
};

}  // namespace VornEngine
