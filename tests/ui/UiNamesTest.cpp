// The ui components as scripts reach them: every class under its name, components made by name.
#include "tests/ui/UiLuaFixture.h"

namespace {

class UiNamesTest : public UiLuaFixture {};

TEST_F(UiNamesTest, EveryClassAnswersUnderItsName) {
    for (const char* name : {"Click.ClickEvent", "Drag.DragEvent", "InputFieldEx.PressEvent",
                             "Qel.UI.ValueChangeEvent", "Qel.UI.ActionFinishEvent", "Qel.UI.UiType"})
        EXPECT_EQ(Eval(std::string("host.") + name + " ~= nil"), "true") << name;
    EXPECT_EQ(Eval("host.Qel.UI.UiType.IMAGE"), "0");
    auto* object = VornEngine::SceneObject::Create("o", canvas);
    Global("o", object);
    for (const char* name : {"PageView", "ButtonEx", "Click", "Drag", "InputFieldEx", "Qel.UI.LoadingBar"})
        EXPECT_EQ(Eval(std::string("o:AddComponent('") + name + "') == o:GetComponent('" + name + "')"),
                  "true")
            << name;
    EXPECT_EQ(logs.size(), 0u);
}

}  // namespace
