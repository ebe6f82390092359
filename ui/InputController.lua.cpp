/*
 * Registers InputController with Lua as a component without members of its own.
 */
#include "ui/InputController.h"
#include "engine/lua/LuaBinding.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindInputController(lua_State* L) {
    Class<InputController>(L, "InputController").base<VornEngine::Component>();
}
