#pragma once
// A screen-space canvas of 750 x 1334 pixels (scale 1) with a scroll view whose viewport covers
// the screen's rectangle [0, 200] x [0, 300], its local origin at its top-left corner, and a
// content hanging from that corner. A Lua state with the engine's and the UI's classes, a
// recorder `rec(text)` / `take()` in Lua, and the errors logged in `errors`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/InputModule.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "ui/UiBindings.h"

namespace UiListTest {

using namespace VornEngine;

constexpr float kDt = 0.1f;

inline RectTransform* TopLeftRect(SceneObject* o, Vector2 size, Vector2 position = {}) {
    auto* r = RectTransform::Ensure(o);
    r->SetAnchorMin({0, 1});
    r->SetAnchorMax({0, 1});
    r->SetPivot({0, 1});
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    return r;
}

class UiListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        errors.clear();
        Log::Subscribe([this](const std::string& message, const std::string&, LogType type) {
            if (type == LogType::Error || type == LogType::Exception) errors.push_back(message);
        });
        Screen::SetWidth(750);
        Screen::SetHeight(1334);
        canvas = SceneObject::Create("canvas");
        canvas->AddComponent<Canvas>();
        Lua::RegisterEngineBindings(lua);
        RegisterUiBindings(lua);
        lua.DoString(R"(
            V = host.VornEngine
            Vec2 = V.Vector2.New
            log = {}
            function rec(text) log[#log + 1] = text end
            function take() local t = table.concat(log, ' ') log = {} return t end
        )");
    }
    void TearDown() override { Engine::Reset(); }

    // The viewport: a rectangle of `size` whose top-left corner is at screen (0, size.y).
    SceneObject* MakeView(Vector2 size = {200, 300}) {
        SceneObject* view = SceneObject::Create("view", canvas);
        auto* r = RectTransform::Ensure(view);
        r->SetAnchorMin({0, 0});
        r->SetAnchorMax({0, 0});
        r->SetPivot({0, 1});
        r->SetSizeDelta(size);
        r->SetAnchoredPosition({0, size.y});
        view->AddComponent<Image>();
        return view;
    }

    std::string Eval(const std::string& code) {
        lua.DoString("__r = tostring((function() " + code + " end)())");
        lua_getglobal(lua, "__r");
        std::string r = lua_tostring(lua, -1);
        lua_pop(lua, 1);
        return r;
    }
    void Frame(int n = 1) { Engine::Get().RunFrames(n, kDt); }
    bool Logged(const std::string& text) const {
        for (auto& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }

    SceneObject* canvas = nullptr;
    std::vector<std::string> errors;
    Lua::LuaState lua;
};

}  // namespace UiListTest
