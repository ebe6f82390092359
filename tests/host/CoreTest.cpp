// host.ZVFwk.Core.Core called from Lua: the escapes of GetUnicode, the platform identifier, the
// editor-only Load stub and the cache table.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "host/Core.h"
#include "host/HostBindings.h"
#include "tests/testkit/LuaFixture.h"

using namespace VornEngine;
using namespace VornEngine::Lua;

namespace {

class CoreTest : public VornTest::LuaFixture {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        ZVFwk::Core::Core::cache.clear();
        Bind({BindEngine, ZVFwk::Core::BindCore});
        lua.DoString("C = host.ZVFwk.Core.Core");
    }
    void TearDown() override {
        ZVFwk::Core::Core::cache.clear();
        Engine::Reset();
    }
};

TEST_F(CoreTest, GetUnicodeEscapesEveryUnitOutsidePrintableAscii) {
    struct Case {
        const char* text;  // a Lua string literal
        const char* expected;
    } cases[] = {
        {"'a b'", "a\\u0020b"},
        {"'!~'", "!~"},  // 33 and 126 stay
        {"'\\t\\n\\127'", "\\u0009\\u000A\\u007F"},
        {"'\\0'", "\\u0000"},
        {"'\\195\\169'", "\\u00E9"},                   // é
        {"'\\228\\184\\173'", "\\u4E2D"},              // a Chinese character
        {"'\\240\\159\\152\\128'", "\\uD83D\\uDE00"},  // outside the basic plane: one escape per unit
        {"'\\255'", "\\uFFFD"},                        // not UTF-8
        {"''", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Eval(std::string("return C.GetUnicode(") + c.text + ")"), c.expected) << c.text;
}

TEST_F(CoreTest, GetPlatformIdOfEachPlatform) {
    struct Case {
        PlatformKind platform;
        const char* id;
    } cases[] = {
        {PlatformKind::Android, "11"},
        {PlatformKind::Ios, "8"},
        {PlatformKind::Desktop, "2"},
    };
    for (const auto& c : cases) {
        Application::SetPlatform(c.platform);
        EXPECT_EQ(Eval("return C.GetPlatformId()"), c.id);
    }
}

TEST_F(CoreTest, LoadOnlyWarnsAndNeverCalls) {
    std::vector<std::string> warnings;
    Log::Subscribe([&](const std::string& message, const std::string&, LogType type) {
        if (type == LogType::Warning) warnings.push_back(message);
    });
    lua.DoString(R"(
        called = false
        C.Load('ui/main', {}, function() called = true end, 'lab')
        C.Load('ui/main', 'SceneObject', function() called = true end))");
    Engine::Get().RunFrames(3, 0.1f);
    EXPECT_EQ(Eval("return called"), "false");
    EXPECT_EQ(warnings, (std::vector<std::string>(2, "Qel.Core.Core.Load only in Editor mode")));
}

TEST_F(CoreTest, CacheIsATableThatForgetsDestroyedObjects) {
    EXPECT_EQ(Eval("return type(C.cache) .. ' ' .. tostring(next(C.cache))"), "table nil");
    lua.DoString("g = host.VornEngine.SceneObject.New('kept') C.cache = {a = g}");
    EXPECT_EQ(Eval("return C.cache.a == g"), "true");
    lua.DoString("host.VornEngine.Object.Destroy(g)");
    Engine::Get().Step(0.1f);
    EXPECT_EQ(Eval("return tostring(C.cache.a)"), "nil");
}

TEST_F(CoreTest, CacheIsLiveBothWays) {
    // Each read used to build a copy: a write to one member was lost.
    lua.DoString("g = host.VornEngine.SceneObject.New('one') C.cache.one = g");
    ASSERT_EQ(ZVFwk::Core::Core::cache.count("one"), 1u);
    EXPECT_EQ(ZVFwk::Core::Core::cache.at("one").get(), VornEngine::SceneObject::Find("one"));
    ZVFwk::Core::Core::cache["two"] = VornEngine::SceneObject::Create("two");
    EXPECT_EQ(Eval("local cache = C.cache return cache.two.name .. tostring(cache.one == g)"), "twotrue");
    lua.DoString("C.cache.one = nil C.cache = C.cache");
    EXPECT_EQ(ZVFwk::Core::Core::cache.count("one"), 0u);
    EXPECT_EQ(ZVFwk::Core::Core::cache.size(), 1u) << "the cache given back to itself was emptied";
}

}  // namespace
