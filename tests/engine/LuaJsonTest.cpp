// JSON values and Lua values, both ways; failures come back as Lua errors without skipping the
// C++ frames that were converting.
#include <gtest/gtest.h>

#include "engine/Json.h"
#include "engine/lua/LuaBinding.h"
#include "engine/lua/LuaJson.h"
#include "tests/testkit/LuaFixture.h"

using namespace VornEngine;
using namespace VornEngine::Lua;

namespace {

// Counts live instances: a Lua error that skipped a C++ frame would leave one behind.
struct Guard {
    static inline int live = 0;
    Guard() { ++live; }
    ~Guard() { --live; }
};

struct Echo {};

class LuaJsonTest : public VornTest::LuaFixture {
protected:
    void SetUp() override {
        Guard::live = 0;
        Class<Echo>(lua, "Test.Json")
            // Lua -> JSON text, and JSON text -> Lua, each with a destructor in its frame.
            .function("Write",
                      [](RawState s) {
                          Guard g;
                          std::string text = Json::Write(ToJsonValue(s.L, 1));
                          lua_pushlstring(s.L, text.data(), text.size());
                          return 1;
                      })
            .function("Read", [](RawState s) {
                Guard g;
                auto value = Json::Parse(Stack<std::string>::Get(s.L, 1));
                if (!value) throw std::runtime_error("not JSON");
                PushJsonValue(s.L, *value);
                return 1;
            });
    }
};

TEST_F(LuaJsonTest, ValuesCrossBothWays) {
    const struct {
        const char* code;
        const char* expected;
    } cases[] = {
        {"return host.Test.Json.Write({1, 2, 'x', true})", R"([1,2,"x",true])"},
        {"return host.Test.Json.Write({a = 1.5})", R"({"a":1.5})"},
        {"return host.Test.Json.Write({})", "{}"},
        {"return host.Test.Json.Write({[1] = 'a', [3] = 'c'})", R"({"1":"a","3":"c"})"},
        {"return host.Test.Json.Write({a = {b = {'\\0z'}}})", R"({"a":{"b":["\u0000z"]}})"},
        {"return host.Test.Json.Write({[true] = 1, f = print})", R"({"f":null})"},
        {"return host.Test.Json.Write(math.maxinteger)", "9223372036854775807"},
        {"return host.Test.Json.Write(nil)", "null"},
        {"local t = host.Test.Json.Read('{\"a\":[1,2.5,null,\"s\"],\"b\":{}}') "
         "return math.type(t.a[1]) .. math.type(t.a[2]) .. tostring(t.a[3]) .. t.a[4] .. #t.a .. "
         "type(t.b)",
         "integerfloatnils4table"},
        {"return host.Test.Json.Read('null')", "nil"},
        {"return host.Test.Json.Read('\"a\\\\u0000b\"') == 'a\\0b'", "true"},
        {"return host.Test.Json.Read('{')", "!not JSON"},
    };
    for (auto& c : cases) {
        std::string got = Run(c.code);
        if (c.expected[0] == '!')
            EXPECT_NE(got.find(c.expected + 1), std::string::npos) << c.code << " gave " << got;
        else
            EXPECT_EQ(got, c.expected) << c.code;
        EXPECT_EQ(Guard::live, 0) << c.code;
        EXPECT_EQ(lua_gettop(lua), 0) << c.code;
    }
}

TEST_F(LuaJsonTest, FailuresNeverSkipACppFrame) {
    // Nested deeper than JSON allows: the converter throws from deep inside its own recursion.
    const char* cases[] = {
        "local t = {} t.me = t return host.Test.Json.Write(t)",
        "local t = {1} t[2] = t return host.Test.Json.Write(t)",
        "local t = {} local c = t for i = 1, 2000 do c.n = {} c = c.n end return host.Test.Json.Write(t)",
    };
    for (const char* code : cases) {
        EXPECT_NE(Run(code).find("too deep"), std::string::npos) << code;
        EXPECT_EQ(Guard::live, 0) << "a C++ destructor was skipped: " << code;
        EXPECT_EQ(lua_gettop(lua), 0) << code;
    }
    // As deep as JSON may be: read into Lua and written back whole (the empty innermost array
    // comes back as an empty table, which writes as an object).
    std::string deep(Json::kMaxDepth, '[');
    deep += std::string(Json::kMaxDepth, ']');
    lua_pushlstring(lua, deep.data(), deep.size());
    lua_setglobal(lua, "deep");
    EXPECT_EQ(Run("return host.Test.Json.Write(host.Test.Json.Read(deep)) == "
                  "string.rep('[', 999) .. '{}' .. string.rep(']', 999)"),
              "true");
    EXPECT_EQ(Guard::live, 0);
}

}  // namespace
