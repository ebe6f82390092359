/*
 * Exposes ButtonEx to Lua on top of EventTrigger, with its callbacks and timings as fields,
 * common_event as a static field and GetUiPath as a plain function.
 */
#include "ui/ButtonEx.h"
#include "engine/Transform.h"
#include "engine/lua/LuaBinding.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindButtonEx(lua_State* L) {
    // Runs before the class is registered, so no script can set common_event through it while the
    // reset is unarmed.
    ButtonEx::ArmReset();
    // is_press and c_double_click have no entry here.
    Class<ButtonEx>(L, "ButtonEx")
        .base<VornEngine::EventTrigger>()
        .staticField("common_event", &ButtonEx::common_event)
        .function("GetUiPath", &ButtonEx::GetUiPath)
        .field("on_pointer_down", &ButtonEx::on_pointer_down)
        .field("on_pointer_up", &ButtonEx::on_pointer_up)
        .field("on_pointer_click", &ButtonEx::on_pointer_click)
        .field("on_pointer_double_click", &ButtonEx::on_pointer_double_click)
        .field("on_begin_drag", &ButtonEx::on_begin_drag)
        .field("on_drag", &ButtonEx::on_drag)
        .field("on_end_drag", &ButtonEx::on_end_drag)
        .field("updata", &ButtonEx::updata)
        .field("on_long_press", &ButtonEx::on_long_press)
        .field("double_click", &ButtonEx::double_click)
        .field("long_press_time", &ButtonEx::long_press_time);
}
