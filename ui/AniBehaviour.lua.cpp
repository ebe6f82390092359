/*
 * Registers AniBehaviour with Lua as Qel.UI.AniBehaviour, with its event callback and its
 * animation calls.
 */
#include "ui/AniBehaviour.h"
#include "engine/lua/LuaBinding.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindAniBehaviour(lua_State* L) {
    using Qel::UI::AniBehaviour;
    // Play is overloaded, so a plain member pointer would be ambiguous; the two lambdas pick the
    // one-argument and the three-argument form.
    Class<AniBehaviour>(L, "Qel.UI.AniBehaviour")
        .base<VornEngine::Component>()
        .field("eventFunc", &AniBehaviour::eventFunc)
        .method("SetTrigger", &AniBehaviour::SetTrigger)
        .method("SetInteger", &AniBehaviour::SetInteger)
        .method("Play", [](AniBehaviour* a, std::string name) { Self(a)->Play(name); })
        .method("Play", [](AniBehaviour* a, std::string name, int32_t layera,
                           float normalizedTime) { Self(a)->Play(name, layera, normalizedTime); })
        .method("Stop", &AniBehaviour::Stop)
        .method("ani_event", &AniBehaviour::ani_event);
}
