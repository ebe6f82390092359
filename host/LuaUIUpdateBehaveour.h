#pragma once
// Raises onUpdate with the frame time every frame while a handler is subscribed. Lua subscribes
// with comp:onUpdate("+", fn) and unsubscribes with comp:onUpdate("-", fn); handlers run in the
// order of subscription.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/lua/LuaRef.h"

namespace ZVFwk::Core {

class LuaUIUpdateBehaveour : public VornEngine::Component {
public:
    // A handler of onUpdate: called with one argument, the frame time in seconds.
    using OnUpdate = VornEngine::Lua::LuaFunction;

    void AddOnUpdate(const OnUpdate& handler);
    // Removes the last subscription of `handler`; nothing when it is not subscribed.
    void RemoveOnUpdate(const OnUpdate& handler);
    // "+" subscribes, "-" unsubscribes.
    void onUpdate(const std::string& op, const OnUpdate& handler);
    size_t handlerCount() const { return handlers_ ? handlers_->size() : 0; }

protected:
    void Update() override;

private:
    // Replaced, never changed in place: a frame raises the list as it stood when it began,
    // whatever its handlers subscribe or unsubscribe, without copying it.
    std::shared_ptr<const std::vector<OnUpdate>> handlers_;
};

}  // namespace ZVFwk::Core
