/*
 * Registers FontNum under the Lua name "Qel.UI.FontNum", with its text, sprites and layout
 * settings as plain fields and its operations as methods. Writing a field only stores the value;
 * SetString is what draws.
 */
#include "ui/FontNum.h"
#include "engine/lua/LuaBinding.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindFontNum(lua_State* L) {
    using Qel::UI::FontNum;
    // Init copies interval and alignment to the layout group, and while playing it does so once,
    // so scripts have to set both before then for the layout to use them.
    Class<FontNum>(L, "Qel.UI.FontNum")
        .base<VornEngine::Component>()
        .field("num", &FontNum::num)
        .field("interval", &FontNum::interval)
        .field("alignment", &FontNum::alignment)
        .field("sprites", &FontNum::sprites)
        .field("letter_sprites", &FontNum::letter_sprites)
        .field("add_sprite", &FontNum::add_sprite)
        .field("sub_sprite", &FontNum::sub_sprite)
        .field("point_sprite", &FontNum::point_sprite)
        .field("slash_sprite", &FontNum::slash_sprite)
        .field("parenthesis_l", &FontNum::parenthesis_l)
        .field("parenthesis_r", &FontNum::parenthesis_r)
        .field("parenthesis_b", &FontNum::parenthesis_b)
        .field("parenthesis_m", &FontNum::parenthesis_m)
        .field("parenthesis_k", &FontNum::parenthesis_k)
        .method("SetString", &FontNum::SetString)
        .method("GetString", [](FontNum* f) { return Self(f)->GetString(); })
        .method("AutoSize", &FontNum::AutoSize)
        .method("clear", &FontNum::clear);
}
