// The Lua references that the ui components hold, seen from a weak Lua table: every one goes
// when it is overwritten and when its component is destroyed.
#include "engine/Image.h"
#include "engine/ScrollRect.h"
#include "tests/ui/UiLuaFixture.h"
#include "ui/ButtonEx.h"
#include "ui/Click.h"
#include "ui/Drag.h"
#include "ui/InputFieldEx.h"
#include "ui/LoadingBar.h"
#include "ui/PageView.h"

using namespace VornEngine;

namespace {

class UiLifetimeTest : public UiLuaFixture {
protected:
    void SetUp() override {
        UiLuaFixture::SetUp();
        lua.DoString(R"(
            weak = setmetatable({}, {__mode = 'v'})
            function held(name) local f = function() end weak[name] = f return f end
            function alive()
                collectgarbage() collectgarbage()
                local names = {}
                for name in pairs(weak) do names[#names + 1] = name end
                table.sort(names)
                return table.concat(names, ' ')
            end
        )");
        auto* view = Box("view", canvas, 0, 0, 600, 400);
        auto* content = Box("content", view->sceneObject(), 0, 0, 600, 400);
        view->sceneObject()->AddComponent<ScrollRect>()->content = content;
        Global("pv", view->sceneObject()->AddComponent<PageView>());
        auto* widgets = Box("widgets", canvas, 0, 0, 100, 100)->sceneObject();
        widgets->AddComponent<Image>();
        Global("btn", widgets->AddComponent<ButtonEx>());
        Global("click", widgets->AddComponent<Click>());
        Global("drag", widgets->AddComponent<Drag>());
        Global("field", widgets->AddComponent<InputFieldEx>());
        Global("bar", widgets->AddComponent<Qel::UI::LoadingBar>());
        objects = {view->sceneObject(), widgets};
    }
    std::vector<SceneObject*> objects;
};

TEST_F(UiLifetimeTest, EveryReferenceGoesWithItsComponent) {
    lua.DoString(R"(
        for _, name in ipairs({'func', 'rolling_func', 'drag_begin_func', 'drag_func', 'roll_finish_func',
                               'not_astrict_func'}) do pv[name] = held('pv.' .. name) end
        for _, name in ipairs({'on_pointer_down', 'on_pointer_up', 'on_pointer_click', 'on_pointer_double_click',
                               'on_begin_drag', 'on_drag', 'on_end_drag', 'updata', 'on_long_press'}) do
            btn[name] = held('btn.' .. name)
        end
        click.onClickDown:AddListener(held('click.down'))
        click.onClickUp:AddListener(held('click.up'))
        drag.onDragBegin:AddListener(held('drag.begin'))
        drag.onDrag:AddListener(held('drag.drag'))
        drag.onDragEnd:AddListener(held('drag.end'))
        field:AddDoneEvent(held('field.done'))
        field.BeginEdit:AddListener(held('field.begin'))
        bar.valueChangeEvent:AddListener(held('bar.value'))
        bar.finishEvent:AddListener(held('bar.finish'))
        events = {click.onClickDown, bar.finishEvent}
    )");
    Step(0.125f);
    EXPECT_EQ(Eval("select(2, alive():gsub('%S+', ''))"), "24");
    for (auto* o : objects) Object::Destroy(o);
    Step(0.125f);
    EXPECT_EQ(Eval("alive()"), "");
    EXPECT_EQ(Eval("host.VornEngine.Object.IsDestroyed(events[1])"), "true")
        << "an event outlived its component in Lua";
}

TEST_F(UiLifetimeTest, AnOverwrittenReferenceGoes) {
    lua.DoString(R"(
        field:AddDoneEvent(held('first done'))
        field:AddDoneEvent(held('second done'))
        btn.on_pointer_click = held('first click')
        btn.on_pointer_click = held('second click')
        pv.func = held('first func')
        pv.func = nil
        host.ButtonEx.common_event = held('common')
    )");
    EXPECT_EQ(Eval("alive()"), "common second click second done");
    Engine::Reset();
    EXPECT_EQ(Eval("alive()"), "");
}

}  // namespace
