/*
 * Exposes the four resolution values to Lua as static fields of Qel.UI.AutoFixScreen.
 */
#include "ui/AutoFixScreen.h"
#include "engine/lua/LuaBinding.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindAutoFixScreen(lua_State* L) {
    using Qel::UI::AutoFixScreen;
    // Armed at binding too, because Lua can reach the fields before the first component is
    // constructed.
    AutoFixScreen::ArmReset();
    Class<AutoFixScreen>(L, "Qel.UI.AutoFixScreen")
        .base<VornEngine::Component>()
        .staticField("ResolutionWidth", &AutoFixScreen::ResolutionWidth)
        .staticField("ResolutionHeight", &AutoFixScreen::ResolutionHeight)
        .staticField("ResolutionOffset", &AutoFixScreen::ResolutionOffset)
        .staticField("ResolutionScale", &AutoFixScreen::ResolutionScale);
}
