#include "ui/LoadingBar.h"
#include "engine/RectTransform.h"
#include "engine/lua/LuaBinding.h"
#include "ui/ComponentEvent.lua.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindLoadingBar(lua_State* L) {
    using Qel::UI::LoadingBar;
    Class<LoadingBar>(L, "Qel.UI.LoadingBar")
        .base<VornEngine::Component>()
        .field("time", &LoadingBar::time)
        .field("autoOneToZero", &LoadingBar::autoOneToZero)
        .field("updateRt", &LoadingBar::updateRt)
        .field("isHorizontal", &LoadingBar::isHorizontal)
        .field("easeType", &LoadingBar::easeType)
        .property("valueChangeEvent", [](LoadingBar* b) { return &Self(b)->valueChangeEvent; })
        .property("finishEvent", [](LoadingBar* b) { return &Self(b)->finishEvent; })
        .method("SetValue", &LoadingBar::SetValue)
        .method("getValue", &LoadingBar::getValue);
    Enum<Qel::UI::UiType>(L, "Qel.UI.UiType",
                          {{"IMAGE", Qel::UI::UiType::IMAGE}, {"SLIDER", Qel::UI::UiType::SLIDER}});
    VornUi::BindComponentEvent<Qel::UI::ValueChangeEvent, float>(L, "Qel.UI.ValueChangeEvent");
    VornUi::BindComponentEvent<Qel::UI::ActionFinishEvent>(L, "Qel.UI.ActionFinishEvent");
}
