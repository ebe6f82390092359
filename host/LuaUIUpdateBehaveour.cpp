#include "host/LuaUIUpdateBehaveour.h"

#include <stdexcept>

#include "engine/Time.h"
#include "engine/lua/LuaStack.h"

namespace ZVFwk::Core {

void LuaUIUpdateBehaveour::AddOnUpdate(const OnUpdate& handler) {
    if (!handler) return;
    auto next = handlers_ ? std::make_shared<std::vector<OnUpdate>>(*handlers_)
                          : std::make_shared<std::vector<OnUpdate>>();
    next->push_back(handler);
    handlers_ = std::move(next);
}

void LuaUIUpdateBehaveour::RemoveOnUpdate(const OnUpdate& handler) {
    if (!handlers_) return;
    for (size_t i = handlers_->size(); i-- > 0;) {
        if (!((*handlers_)[i] == handler)) continue;
        auto next = std::make_shared<std::vector<OnUpdate>>(*handlers_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        handlers_ = next->empty() ? nullptr : std::move(next);
        return;
    }
}

void LuaUIUpdateBehaveour::onUpdate(const std::string& op, const OnUpdate& handler) {
    if (op == "+")
        AddOnUpdate(handler);
    else if (op == "-")
        RemoveOnUpdate(handler);
    else
        throw std::invalid_argument("onUpdate: \"+\" or \"-\" expected, got \"" + op + "\"");
}

void LuaUIUpdateBehaveour::Update() {
    if (!handlers_) return;
    auto raised = handlers_;
    float dt = VornEngine::Time::deltaTime();
    for (const OnUpdate& handler : *raised) handler.Call(dt);
}

}  // namespace ZVFwk::Core
