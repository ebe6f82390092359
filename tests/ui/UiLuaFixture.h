#pragma once
// A fresh engine and Lua state with the engine's and the ui folder's bindings, a root canvas of
// scale 1 over a 1000 x 800 screen (world space is screen pixels, the origin at the bottom left),
// the log collected, and helpers that hand objects to Lua and read Lua values back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/InputModule.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "tests/testkit/LuaFixture.h"
#include "ui/UiBindings.h"
#include "tests/testkit/LogCapture.h"

class UiLuaFixture : public ::testing::Test {
protected:
    void SetUp() override {
        VornEngine::Engine::Reset();
        VornEngine::Log::SetEcho(false);
        VornTest::CaptureLog(logs);
        VornEngine::Lua::RegisterEngineBindings(lua);
        RegisterUiBindings(lua);
        VornEngine::Screen::SetWidth(1000);
        VornEngine::Screen::SetHeight(800);
        VornEngine::EventSystem::SetDragThreshold(5);
        canvas = VornEngine::SceneObject::Create("canvas");
        canvas->AddComponent<VornEngine::Canvas>();
        lua.DoString("log = {}  function rec(s) log[#log + 1] = s end");
    }
    void TearDown() override { VornEngine::Engine::Reset(); }

    // A rectangle at the canvas's bottom-left corner: pivot and anchors at (0, 0).
    VornEngine::RectTransform* Box(const std::string& name, VornEngine::SceneObject* parent, float x, float y,
                                   float w, float h) {
        auto* r = VornEngine::SceneObject::Create(name, parent)->AddComponent<VornEngine::RectTransform>();
        r->SetAnchorMin({0, 0});
        r->SetAnchorMax({0, 0});
        r->SetPivot({0, 0});
        r->SetSizeDelta({w, h});
        r->SetAnchoredPosition({x, y});
        return r;
    }
    template <class T>
    void Global(const char* name, T* value) {
        VornEngine::Lua::Push(lua, value);
        lua_setglobal(lua, name);
    }
    std::string Eval(const std::string& expression) { return VornTest::LuaEval(lua, "return " + expression); }
    // What the Lua callbacks recorded since the last call, joined by spaces.
    std::string Recorded() {
        std::string r = Eval("table.concat(log, ' ')");
        lua.DoString("log = {}");
        return r;
    }
    void Step(float dt) { VornEngine::Engine::Get().Step(dt); }
    int CountLogged(const std::string& text) const {
        int n = 0;
        for (auto& m : logs) n += m.find(text) != std::string::npos;
        return n;
    }

    VornEngine::Lua::LuaState lua;
    VornEngine::SceneObject* canvas = nullptr;
    std::vector<std::string> logs;
};
