#pragma once
// A Lua error that came back to C++: the Lua message and the traceback where it was raised.
#include <stdexcept>
#include <string>

namespace VornEngine::Lua {

class LuaError : public std::runtime_error {
public:
    LuaError(std::string message, std::string traceback)
        : std::runtime_error(traceback.empty() ? message : message + "\n" + traceback),
          message_(std::move(message)),
          traceback_(std::move(traceback)) {}
    const std::string& message() const { return message_; }
    const std::string& traceback() const { return traceback_; }

private:
    std::string message_;
    std::string traceback_;
};

}  // namespace VornEngine::Lua
