// The UI layer's Lua names: a script builds a small scroll list, drives it through the input
// module and the bound members, and sees tweens, events, clones and widgets under their names.
#include <gtest/gtest.h>

#include <string>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/EventTrigger.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/ScrollRect.h"
#include "engine/Slider.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "tests/testkit/LuaFixture.h"

namespace VornEngine {
namespace {

// Both tests share one scene and one Lua state. SetUp builds the scene from C++, the scripts reach
// it through host.VornEngine, and globals set by one DoString remain for later DoString and Eval
// calls.
class UiLayerLuaTest : public VornTest::LuaFixture {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        Lua::RegisterEngineBindings(lua);
        Screen::SetWidth(750);
        Screen::SetHeight(1334);
        // With anchors and pivot at (0, 0) and a size of 200 by 200, the view covers screen points
        // (0, 0) to (200, 200) at the canvas scale of 1. The scripts' pointer positions rely on
        // that square.
        auto* canvasObject = SceneObject::Create("canvas");
        canvasObject->AddComponent<Canvas>();
        auto* viewObject = SceneObject::Create("view", canvasObject);
        auto* view = viewObject->AddComponent<RectTransform>();
        view->SetAnchorMin({0, 0});
        view->SetAnchorMax({0, 0});
        view->SetPivot({0, 0});
        view->SetSizeDelta({200, 200});
        view->SetAnchoredPosition({0, 0});
        // The view is the only object given an Image, and the raycast at (10, 10) expects to find
        // it, not the content that also covers that point.
        viewObject->AddComponent<Image>();
        // Anchored and pivoted at the view's top left, the content starts with its top edge at y =
        // 200 and its bottom at -800. That leaves 800 units hidden, so a 50 unit drag stays clear
        // of the clamped end.
        auto* content = SceneObject::Create("content", viewObject)->AddComponent<RectTransform>();
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({0, 1});
        content->SetPivot({0, 1});
        content->SetSizeDelta({200, 1000});
        content->SetAnchoredPosition({0, 0});
        viewObject->AddComponent<ScrollRect>();
        viewObject->AddComponent<Slider>();
        viewObject->AddComponent<InputField>();
    }
};

TEST_F(UiLayerLuaTest, BoundNamesWork) {
    // The first move is 30 units from the press, past the drag threshold of 10, so it begins the
    // drag. The content is then expected to move by 180 - 130 = 50, not by the full 80 from the
    // press: travel before the drag began does not count.
    lua.DoString(R"(
        V = host.VornEngine
        view = V.SceneObject.Find('view')
        scroll = view:GetComponent('VornEngine.UI.ScrollRect')
        content = V.UI.RectTransform.Of(V.SceneObject.Find('content'))
        scroll.content = content
        scroll.horizontal = false
        scroll.movementType = V.UI.ScrollRect.MovementType.Clamped
        changes = 0
        scroll:AddValueChangedListener(function(v) changes = changes + 1 last = v.y end)
        Vec2 = V.Vector2.New
        V.EventSystems.InputModule.PointerDown(0, Vec2(100, 100))
        V.EventSystems.InputModule.PointerMove(0, Vec2(100, 130))
        V.EventSystems.InputModule.PointerMove(0, Vec2(100, 180))
        V.EventSystems.InputModule.PointerUp(0, Vec2(100, 180))
    )");
    Engine::Get().Step(1.0f / 60);
    // Cases run in order on the same objects, so a new case must allow for what earlier ones
    // changed. The corner check, for instance, needs the drag's offset: the top edge at 200 + 50
    // gives (0, 250, 0) for the second corner, counted from one as Lua does.
    struct Case {
        const char* code;
        // Eval hands back text, so the expected string also fixes the Lua number type: floats
        // print as "50.0", while integers such as the change count print as "1".
        const char* expected;
    } cases[] = {
        {"return content:GetAnchoredPosition().y", "50.0"},
        {"return changes", "1"},
        {"return scroll.verticalNormalizedPosition == last", "true"},
        {"return V.EventSystems.EventSystem.Raycast(Vec2(10, 10)).name", "view"},
        {"return V.EventSystems.EventSystem.dragThreshold", "10.0"},
        {"local x, y, w, h = content:GetRect() return w .. 'x' .. h", "200.0x1000.0"},
        {"return #content:GetWorldCorners()", "4"},
        {"return content:GetWorldCorners()[2]", "(0, 250, 0)"},
        {"content:SetPivot(Vec2(0, 1)) return content:GetPivot()", "(0, 1)"},
        {"return content:ContainsScreenPoint(Vec2(10, 190))", "true"},
        {"return V.UI.RectTransform.Axis.Vertical", "1"},
        {"content:SetSizeWithCurrentAnchors(V.UI.RectTransform.Axis.Vertical, 500) return "
         "content:GetSizeDelta().y",
         "500.0"},
        {"return V.SceneObject.Find('canvas'):GetComponent('VornEngine.UI.Canvas').scaleFactor", "1.0"},
        {"return view:GetComponent('VornEngine.UI.Image').raycastTarget", "true"},
        {"local s = view:GetComponent('VornEngine.UI.Slider') s.maxValue = 10 s.wholeNumbers = true s.value "
         "= 3.6 return s.value",
         "4.0"},
        {"local f = view:GetComponent('VornEngine.UI.InputField') f.characterLimit = 2 f.text = 'abc' return "
         "f.text",
         "ab"},
        {"host.VornEngine.Clipboard.text = 'copied' return V.Clipboard.text", "copied"},
        {"return V.Tween.Evaluate(V.Tween.Ease.QuadOut, 0.5)", "0.75"},
        {"return V.Tween.Ease.Punch", "34"},
        {"local c = V.SceneObject.Clone(view, nil, V.Vector3.New(5, 6, 0)) return c.name .. "
         "c.transform.childCount .. tostring(c.transform.position)",
         "view1(5, 6, 0)"},
        {"return V.Application.isPlaying", "true"},
        {"return V.Screen.width", "750"},
        {"return V.EventSystems.PointerEventKind.EndDrag", "8"},
        {"local c = V.SceneObject.Find('canvas'):GetComponent('VornEngine.UI.Canvas') return "
         "c:CanvasToScreenPoint(c:ScreenToCanvasPoint(Vec2(30, 40)))",
         "(30, 40)"},
        {"local s = view:GetComponent('VornEngine.UI.ScrollRect') s:SetVelocity(Vec2(0, 7)) return "
         "s:GetVelocity()",
         "(0, 7)"},
    };
    // The slider case raises maxValue before it writes 3.6, since a smaller maximum would clamp
    // the value before whole-number rounding could give 4.0. The clone case joins name, child
    // count and position, so "view1(5, 6, 0)" also shows that the content child was cloned along
    // with the view.
    for (auto& c : cases) EXPECT_EQ(Eval(c.code), c.expected) << c.code;
}

TEST_F(UiLayerLuaTest, TweensEventEntriesAndPointerRecords) {
    // The tween lasts 0.2 seconds and appends each value it reports. It makes no progress until
    // frames are run at the end of the test.
    lua.DoString(R"(
        V = host.VornEngine
        view = V.SceneObject.Find('view')
        values = {}
        V.Tween.Value(view, 0, 1, 0.2, V.Tween.Ease.Linear, function(v) values[#values + 1] = v end)
    )");
    // The trigger is added from C++ after the first script has run, and the next script finds it
    // by its full type name through the view global it already holds.
    SceneObject* view = SceneObject::Find("view");
    view->AddComponent<EventTrigger>();
    // The PointerDown listener fails on purpose. The click listener must still run on release, so
    // an error in one Lua callback may not stop later events. The record is stored in kept to be
    // read once dispatch is over.
    lua.DoString(R"(
        trigger = view:GetComponent('VornEngine.EventSystems.EventTrigger')
        trigger:AddListener(V.EventSystems.PointerEventKind.PointerClick, function(d)
            clicked = d.pointerId .. ':' .. tostring(d:GetPosition()) .. ':' .. d.pointerPress.name
            kept = d
        end)
        trigger:AddListener(V.EventSystems.PointerEventKind.PointerDown, function(d) error('listener broke') end)
        V.EventSystems.InputModule.PointerDown(3, V.Vector2.New(20, 30))
        V.EventSystems.InputModule.PointerUp(3, V.Vector2.New(20, 30))
    )");
    // Three frames of 0.1 seconds outlast the 0.2 second tween. The values table must hold just
    // two entries ending at 1.0, so there is no call for the start value and none after the end.
    Engine::Get().RunFrames(3, 0.1f);
    EXPECT_EQ(Eval("return #values .. ':' .. values[2]"), "2:1.0");
    EXPECT_EQ(Eval("return clicked"), "3:(20, 30):view");
    EXPECT_EQ(Eval("return kept.clickCount"), "1") << "a record kept by Lua after the event went away";
    // Each AddListener call used a different event kind, giving two entries, and the listener that
    // failed is still counted.
    EXPECT_EQ(Eval("return trigger.entryCount"), "2");
}

}  // namespace
}  // namespace VornEngine
