#pragma once
// A fresh engine and Lua state with the engine's and the scene folder's bindings, the log
// collected, and one object "mover" with a TransformCtrl that Lua holds as `mover`, whose four
// callbacks record into the Lua list `log` ("change 0 1", "start 1 ", "dir 1,0>1,1",
// "finish false"). Frames are stepped at 0.125 s, which is exact in binary.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "scene/SceneBindings.h"
#include "scene/TransformCtrl.h"
#include "tests/testkit/LuaFixture.h"
#include "tests/testkit/LogCapture.h"

class SceneLuaFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.125f;

    void SetUp() override {
        VornEngine::Engine::Reset();
        VornEngine::Log::SetEcho(false);
        logs.clear();
        VornTest::CaptureLog(logs);
        VornEngine::Lua::RegisterEngineBindings(lua);
        RegisterSceneBindings(lua);
        object = VornEngine::SceneObject::Create("mover");
        lua.DoString(R"(
            V = host.VornEngine.Vector3.New
            log = {}
            function rec(...) log[#log + 1] = table.concat({...}, ' ') end
            function g(v) return string.format('%g,%g', v.x, v.y) end
            mover = host.VornEngine.SceneObject.Find('mover'):AddComponent('TransformCtrl')
            mover._StateChangeCallback = function(o, n) rec('change', o, n) end
            mover._StateStartCallback = function(s, info) rec('start', s, info) end
            mover._DirChangeCallback = function(o, n) rec('dir', g(o) .. '>' .. g(n)) end
            mover._StateFinishCallback = function(back) rec('finish', tostring(back)) end
        )");
        ctrl = object->GetComponent<TransformCtrl>();
    }
    void TearDown() override { VornEngine::Engine::Reset(); }

    std::string Eval(const std::string& expression) { return VornTest::LuaEval(lua, "return " + expression); }
    // What the callbacks recorded since the last call, joined by "; ".
    std::string Recorded() {
        std::string r = Eval("table.concat(log, '; ')");
        lua.DoString("log = {}");
        return r;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) VornEngine::Engine::Get().Step(kFrame);
    }
    VornEngine::Vector3 At() { return object->transform().position(); }
    int CountLogged(const std::string& text) const {
        int n = 0;
        for (auto& m : logs) n += m.find(text) != std::string::npos;
        return n;
    }

    // One frame of a trace: where the object is after it and what the callbacks recorded in it.
    struct Row {
        float x, y, z;
        const char* recorded;
    };
    // Steps one frame per row and compares; `what` names the trace in failures.
    void ExpectTrace(const char* what, const std::vector<Row>& rows, float tolerance = 1e-4f) {
        for (size_t i = 0; i < rows.size(); ++i) {
            Step();
            VornEngine::Vector3 p = At();
            const Row& r = rows[i];
            EXPECT_NEAR(p.x, r.x, tolerance) << what << ", frame " << i + 1;
            EXPECT_NEAR(p.y, r.y, tolerance) << what << ", frame " << i + 1;
            EXPECT_NEAR(p.z, r.z, tolerance) << what << ", frame " << i + 1;
            EXPECT_EQ(Recorded(), r.recorded) << what << ", frame " << i + 1;
        }
    }

    VornEngine::Lua::LuaState lua;
    VornEngine::SceneObject* object = nullptr;
    TransformCtrl* ctrl = nullptr;
    std::vector<std::string> logs;
};
