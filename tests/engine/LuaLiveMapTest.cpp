// Live tables over C++ maps: a write from Lua is seen by the host at once, a change by the host
// is seen by the next read, and pairs, # and the JSON conversion walk the map itself.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "engine/lua/LuaJson.h"
#include "engine/lua/LuaLiveMap.h"
#include "tests/testkit/LuaFixture.h"

using namespace VornEngine;
using namespace VornEngine::Lua;

namespace {

// Exposes two host-side containers to Lua as live tables and checks both sides after writes from
// either one. The getters hand out the address of json or objects, so a script's table and the C++
// assertions look at the same data. Both sit at namespace scope because the bound lambdas capture
// nothing and because tables held in Lua keep pointing at them between calls. SetUp fills them
// again for each test, and the JSON rows also restore json before each script.
JsonValue json;
std::map<std::string, Handle<Object>> objects;

// An empty tag type: it has no instances here and just gives the static properties and Encode a
// class to hang on.
struct Maps {};

class LuaLiveMapTest : public VornTest::LuaFixture {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        RegisterEngineBindings(lua);
        // The seed holds a string, a number, a nested object, an array with an object inside and a
        // null, so one value serves reads, nested writes and iteration.
        json = *Json::Parse(R"({"ver":"v1","n":2,"urls":{"a":"x"},"list":[1,{"k":true}],"gone":null})");
        objects.clear();
        Class<Maps>(lua, "Test.Maps")
            .staticProperty(
                "json",
                [](RawState s) {
                    PushLiveJson(s.L, &json);
                    return 1;
                },
                [](RawState s) {
                    // The right side is evaluated before json is assigned. That order matters for
                    // "M.json = M.json.urls", where the source is a live table inside the very
                    // value being replaced.
                    json = ToJsonValue(s.L, 1);
                    return 0;
                })
            .staticProperty("objects",
                            [](RawState s) {
                                // Each read of M.objects builds a new wrapper over the same
                                // std::map, so entries written through one are found through the
                                // next.
                                PushLiveMap(s.L, std::make_shared<LiveHandleMap<Object>>(&objects));
                                return 1;
                            })
            .function("Encode", [](RawState s) {
                std::string text = Json::Write(ToJsonValue(s.L, 1));
                lua_pushlstring(s.L, text.data(), text.size());
                return 1;
            });
        lua.DoString("M = host.Test.Maps");
    }
};

TEST_F(LuaLiveMapTest, JsonMembersReadAndWriteThroughToTheHost) {
    const struct {
        const char* code;
        const char* expected;  // the result, or "!" and a part of the error
        // A null member reads as nil, so pairs passes over "gone", yet the host's text keeps
        // "gone":null. Assigning nil likewise leaves "ver":null and does not remove the key.
        const char* host;      // the host's JSON afterwards, or nullptr when unchanged
    } cases[] = {
        {"return M.json.ver .. M.json.n .. M.json.urls.a .. M.json.list[1] .. tostring(M.json.list[2].k)",
         "v12x1true", nullptr},
        {"return type(M.json) .. type(M.json.urls) .. tostring(M.json.gone) .. tostring(M.json.missing)",
         "tabletablenilnil", nullptr},
        {"M.json.ver = 'v2' return M.json.ver", "v2",
         R"({"ver":"v2","n":2,"urls":{"a":"x"},"list":[1,{"k":true}],"gone":null})"},
        {"local urls = M.json.urls urls.b = {1, 2} return M.json.urls.b[2]", "2",
         R"({"ver":"v1","n":2,"urls":{"a":"x","b":[1,2]},"list":[1,{"k":true}],"gone":null})"},
        {"M.json.list[2].k = false M.json.list[3] = 'c' return #M.json.list", "3",
         R"({"ver":"v1","n":2,"urls":{"a":"x"},"list":[1,{"k":false},"c"],"gone":null})"},
        {"M.json.ver = nil return M.json.ver", "nil",
         R"({"ver":null,"n":2,"urls":{"a":"x"},"list":[1,{"k":true}],"gone":null})"},
        {"local k = {} for key, v in pairs(M.json) do k[#k + 1] = key end return table.concat(k, ',')",
         "ver,n,urls,list", nullptr},
        {"local s = 0 for i, v in ipairs(M.json.list) do s = s + i end return s", "3", nullptr},
        {"return M.Encode(M.json.urls)", R"({"a":"x"})", nullptr},
        // A copy taken before a write keeps its values; a live table is not a copy.
        {"local copy = M.Encode(M.json) M.json.n = 3 return copy:find('\"n\":2') ~= nil", "true",
         R"({"ver":"v1","n":3,"urls":{"a":"x"},"list":[1,{"k":true}],"gone":null})"},
        {"M.json.list[5] = 1", "!indexes 1 to its length + 1", nullptr},
        {"M.json[true] = 1", "!the keys of a JSON object are strings", nullptr},
        {"local t = {} t.t = t M.json.x = t", "!too deep", nullptr},
        {"return getmetatable(M.json)", "false", nullptr},
        // The whole value replaced: a table, or a live table of itself.
        {"M.json = {a = 1} return M.json.a", "1", R"({"a":1})"},
        {"M.json = M.json.urls return M.json.a", "x", R"({"a":"x"})"},
    };
    for (auto& c : cases) {
        // The Lua state is shared by the rows but the host value is not: without this reset, one
        // row's write would change what the next row reads.
        json = *Json::Parse(R"({"ver":"v1","n":2,"urls":{"a":"x"},"list":[1,{"k":true}],"gone":null})");
        std::string before = Json::Write(json);
        std::string got = Run(c.code);
        if (c.expected[0] == '!')
            EXPECT_NE(got.find(c.expected + 1), std::string::npos) << c.code << "\n  gave " << got;
        else
            EXPECT_EQ(got, c.expected) << c.code;
        // This also runs for the rows that expect an error, so a refused write must leave json as
        // it was. With a list of length 2, index 3 appends while index 5 is refused.
        EXPECT_EQ(Json::Write(json), c.host ? c.host : before) << c.code;
        EXPECT_EQ(lua_gettop(lua), 0) << c.code;
    }
}

TEST_F(LuaLiveMapTest, HostChangesAreSeenByTablesAlreadyHeld) {
    // Both tables stay in Lua globals, one for the root and one for its "urls" member, so the
    // host's later changes meet tables made before them.
    lua.DoString("held, urls = M.json, M.json.urls");
    json.Set("ver", JsonValue("v9"));
    EXPECT_EQ(Run("return held.ver"), "v9");
    // The member that a held table stood for is gone: reads give nil, writes an error.
    json.Set("urls", JsonValue(5));
    // The root table now reads 5 for "urls", while the table once taken for that member finds no
    // object there and reads nil: "nil" and "5" join to "nil5".
    EXPECT_EQ(Run("return tostring(urls.a) .. held.urls"), "nil5");
    EXPECT_NE(Run("urls.a = 1").find("no longer in the host's map"), std::string::npos);
    // An empty root makes the getter give nil, but the table held earlier still refers to json and
    // can fill it again.
    json = JsonValue();
    EXPECT_EQ(Run("return M.json"), "nil");
    EXPECT_EQ(Run("held.x = 1 return M.json.x"), "1") << "a write to the empty root makes an object";
}

TEST_F(LuaLiveMapTest, HandleMapsHoldObjectsUntilTheyAreDestroyed) {
    SceneObject* a = SceneObject::Create("a");
    objects["b"] = SceneObject::Create("b");
    Push(lua, a);
    lua_setglobal(lua, "a");
    // The object is stored under the key that equals its name, so the two names joined give "ab".
    EXPECT_EQ(Run("M.objects.a = a return M.objects.a.name .. M.objects.b.name"), "ab");
    EXPECT_EQ(objects.at("a").get(), a);
    EXPECT_EQ(Run("local k = {} for key, o in pairs(M.objects) do k[#k + 1] = key .. o.name end "
                  "return table.concat(k, ',')"),
              "aa,bb");
    EXPECT_NE(Run("M.objects.c = 'text'").find("bad value for 'c'"), std::string::npos);
    EXPECT_NE(Run("M.objects[1] = a").find("keys of this table are strings"), std::string::npos);
    // Unlike the JSON map, which keeps a null member, a handle map erases the entry when nil is
    // assigned, hence the count of 0.
    EXPECT_EQ(Run("M.objects.b = nil return M.objects.b"), "nil");
    EXPECT_EQ(objects.count("b"), 0u);
    Object::Destroy(a);
    // The check comes after a step that follows Destroy. No line here erases "a" from objects, yet
    // it then reads as nil and pairs skips it; with "b" already erased the loop counts 0, giving
    // "nil0".
    Engine::Get().Step(0.016f);
    EXPECT_EQ(Run("local n = 0 for _ in pairs(M.objects) do n = n + 1 end return tostring(M.objects.a) .. n"),
              "nil0");
}

}  // namespace
