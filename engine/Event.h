#pragma once
// A list of subscribers called in the order they subscribed. Subscribers are isolated: one that
// throws is logged and the next one still runs.
#include <functional>
#include <utility>
#include <vector>

#include "engine/EngineCallback.h"

namespace VornEngine {

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;
    int Subscribe(Fn fn) {
        subscribers_.emplace_back(++lastId_, std::move(fn));
        return lastId_;
    }
    void Unsubscribe(int id) {
        std::erase_if(subscribers_, [id](auto& s) { return s.first == id; });
    }
    void Raise(Args... args) const {
        auto copy = subscribers_;  // a subscriber may subscribe or unsubscribe while raised
        for (auto& s : copy) EngineCallback::Run([&] { s.second(args...); });
    }
    void Clear() { subscribers_.clear(); }
    size_t size() const { return subscribers_.size(); }

private:
    int lastId_ = 0;
    std::vector<std::pair<int, Fn>> subscribers_;
};

}  // namespace VornEngine
