#pragma once
// A callback taking one string, held by the host and called by scripts or the host alike.
// Invoke on an empty callback does nothing.
#include <functional>
#include <string>
#include <utility>

namespace VornEngine {

class StringCallback {
public:
    explicit StringCallback(std::function<void(const std::string&)> fn) : fn_(std::move(fn)) {}
    void Invoke(const std::string& text) const {
        if (fn_) fn_(text);
    }
    bool empty() const { return !fn_; }

private:
    std::function<void(const std::string&)> fn_;
};

}  // namespace VornEngine
