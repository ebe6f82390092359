/*
 * Registers the scrolling grid with a Lua state, so that scripts can set its layout and callbacks
 * as plain fields, drive it through four methods and name its start corners.
 */
#include "ui/ZVScroll.h"
#include "engine/RectTransform.h"
#include "engine/lua/LuaBinding.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindZVScroll(lua_State* L) {
    using Z = ZVScroll;
    // The strings are the names scripts use, odd spellings such as constent included, so renaming
    // a C++ member leaves scripts working only while its string stays the same. Fields are bound
    // as bare member pointers: assigning one runs no grid code of its own.
    Class<Z>(L, "ZVScroll")
        .base<VornEngine::Component>()
        .field("padding", &Z::padding)
        .field("cellSize", &Z::cellSize)
        .field("spacing", &Z::spacing)
        .field("constent", &Z::constent)
        .field("mask", &Z::mask)
        .field("deceleration", &Z::deceleration)
        .field("inertia", &Z::inertia)
        .field("max_count", &Z::max_count)
        .field("max_count_update", &Z::max_count_update)
        .field("horizontal", &Z::horizontal)
        .field("no_add_task", &Z::no_add_task)
        .field("start_position", &Z::start_position)
        .field("OnGenItem", &Z::OnGenItem)
        .field("OnChangeItem", &Z::OnChangeItem)
        .field("OnIdle", &Z::OnIdle)
        .field("OnUseBeginDrag", &Z::OnUseBeginDrag)
        .field("OnUseDrag", &Z::OnUseDrag)
        .field("OnUseEndDrag", &Z::OnUseEndDrag)
        .method("AddItem", &Z::AddItem)
        .method("ChangePage", &Z::ChangePage)
        .method("RemoveItem", &Z::RemoveItem)
        .method("ChangeItem", &Z::ChangeItem);
    // The pairs are listed by hand, so a corner added to the C++ enum also needs an entry here.
    Enum<Z::Start_Corner>(L, "ZVScroll.Start_Corner",
                          {{"UpperLeft", Z::Start_Corner::UpperLeft},
                           {"UpperRight", Z::Start_Corner::UpperRight},
                           {"LowerLeft", Z::Start_Corner::LowerLeft},
                           {"LowerRight", Z::Start_Corner::LowerRight}});
}
