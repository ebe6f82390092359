#pragma once
// Binds a component event class: event:AddListener(fn) -> id, event:RemoveListener(id),
// event:RemoveAllListeners(). A Lua listener runs protected (an error is logged and the other
// listeners still run); a pointer event reaches it as the shared record.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/EngineCallback.h"
#include "engine/PointerEventData.h"
#include "engine/lua/LuaBinding.h"

namespace VornUi {

template <class A>
decltype(auto) ToLuaArgument(A&& a) {
    if constexpr (std::is_same_v<std::decay_t<A>, VornEngine::PointerEventData>)
        return VornEngine::PointerEventData::Share(a);
    else
        return std::forward<A>(a);
}

template <class E, class... Args>
void BindComponentEvent(lua_State* L, const std::string& name) {
    using namespace VornEngine::Lua;
    Class<E>(L, name)
        .method("AddListener",
                [](E* e, LuaFunction f) {
                    if (!f) return 0;
                    return Self(e)->Subscribe([f](Args... args) {
                        VornEngine::EngineCallback::Run([&] { f.Call(ToLuaArgument(args)...); });
                    });
                })
        .method("RemoveListener", [](E* e, int id) { Self(e)->Unsubscribe(id); })
        .method("RemoveAllListeners", [](E* e) { Self(e)->Clear(); });
}

}  // namespace VornUi
