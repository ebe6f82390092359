// The binding layer at its edges: conversions at their limits, overload choice, object identity
// and lifetime, foreign values and metatable tricks, the stack after every call and error, and
// references that outlive or leave their state.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"

using namespace VornEngine;
using namespace VornEngine::Lua;

namespace {

enum class Mode : int16_t { A = 1, B = 2 };

struct Counter {
    int value = 0;
    int Add(int n) { return value += n; }
};

struct Tracked {
    static int alive;
    int id = 7;
    Tracked() { ++alive; }
    ~Tracked() { --alive; }
    int Ping() const { return id; }
};
int Tracked::alive = 0;

struct Probe : Component {
    int Ping() const { return 42; }
};

struct Fresh : Component {};
struct ProbeKind : Probe {};  // a component class of its own that is never bound

// Counts live instances: a Lua error that skipped a C++ frame would leave one behind.
struct Guard {
    static int live;
    Guard() { ++live; }
    ~Guard() { --live; }
};
int Guard::live = 0;

struct Echo {};
std::shared_ptr<Tracked> kept;
int rwValue = 0;

// One state with the test classes and the engine's own bound.
struct World {
    LuaState lua;
    World() {
        Class<Echo>(lua, "Test.Echo")
            .function("I8", [](int8_t v) { return v; })
            .function("U8", [](uint8_t v) { return v; })
            .function("I32", [](int32_t v) { return v; })
            .function("U32", [](uint32_t v) { return v; })
            .function("I64", [](int64_t v) { return v; })
            .function("U64", [](uint64_t v) { return v; })
            .function("F", [](float v) { return v; })
            .function("D", [](double v) { return v; })
            .function("Opt", [](std::optional<int> v) { return v; })
            .function("Vec", [](std::vector<int> v) { return v; })
            .function("Strs", [](std::vector<std::string> v) { return v; })
            .function("Nested", [](std::vector<std::vector<int>> v) { return v; })
            .function("Map", [](std::map<std::string, int> m) { return m; })
            .function("Str", [](std::string s) { return s; })
            .function("Bytes",
                      [](std::vector<uint8_t> b) { return std::vector<uint8_t>(b.rbegin(), b.rend()); })
            .function("Mode", [](Mode m) { return m; })
            .function("Pick", [](int32_t) { return std::string("int"); })
            .function("Pick", [](double) { return std::string("double"); })
            .function("Pick", [](std::string) { return std::string("string"); })
            .function("Name", [](SceneObject* g) { return Self(g)->name(); })
            .function("Keep", [](std::shared_ptr<Tracked> t) { kept = std::move(t); })
            .function("ReadField",
                      [](LuaTable t, std::string key) {
                          Guard g;
                          return t.Get<int>(key);
                      })
            .function("CallBack",
                      [](LuaFunction f) {
                          Guard g;
                          f.Call();
                      })
            .staticProperty("ro", [] { return 7; })
            .staticProperty(
                "rw", [] { return rwValue; }, [](int v) { rwValue = v; });
        Enum(lua, "Test.Mode", {{"A", 1}, {"B", 2}});
        Class<Counter>(lua, "Test.Counter").constructor<>().method("Add", &Counter::Add);
        Class<Tracked>(lua, "Test.Tracked").constructor<>().method("Ping", &Tracked::Ping);
        Class<Probe>(lua, "Test.Probe").base<Component>().method("Ping", &Probe::Ping);
        BindEngine(lua);
    }
    template <class T>
    void SetGlobal(const char* name, T&& value) {
        Push(lua, std::forward<T>(value));
        lua_setglobal(lua, name);
    }
    // The chunk's first result through tostring, or "!" and the error message.
    std::string Run(const std::string& code) {
        try {
            lua.DoString("__r = tostring((function() " + code + " end)())");
        } catch (const LuaError& e) {
            return "!" + e.message();
        }
        lua_getglobal(lua, "__r");
        std::string r = lua_tostring(lua, -1);
        lua_pop(lua, 1);
        return r;
    }
};

template <class Ref>
Ref Global(World& w, const char* name) {
    lua_getglobal(w.lua, name);
    Ref r(w.lua, -1);
    lua_pop(w.lua, 1);
    return r;
}

struct Case {
    const char* code;
    const char* expected;  // the result, or "!" and a part of the error message
};

void Expect(World& w, const Case& c) {
    std::string got = w.Run(c.code);
    std::string want = c.expected;
    if (!want.empty() && want[0] == '!')
        EXPECT_TRUE(!got.empty() && got[0] == '!' && got.find(want.substr(1)) != std::string::npos)
            << c.code << "\n  got: " << got << "\n  want error with: " << want.substr(1);
    else
        EXPECT_EQ(got, want) << c.code;
    EXPECT_EQ(lua_gettop(w.lua), 0) << "stack after " << c.code;
}

class LuaBindingEdgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        Tracked::alive = 0;
        Guard::live = 0;
    }
    void TearDown() override { kept.reset(); }
};

TEST_F(LuaBindingEdgeTest, ConversionsAtTheirLimits) {
    World w;
    const Case cases[] = {
        // Integers: limits pass, one past them is refused, never wrapped.
        {"return host.Test.Echo.I8(127)", "127"},
        {"return host.Test.Echo.I8(-128)", "-128"},
        {"return host.Test.Echo.I8(128)", "!integer in range expected, got number"},
        {"return host.Test.Echo.I8(-129)", "!integer in range"},
        {"return host.Test.Echo.U8(255)", "255"},
        {"return host.Test.Echo.U8(256)", "!integer in range"},
        {"return host.Test.Echo.U8(-1)", "!integer in range"},
        {"return host.Test.Echo.I32(2147483647)", "2147483647"},
        {"return host.Test.Echo.I32(-2147483648)", "-2147483648"},
        {"return host.Test.Echo.I32(2147483648)", "!integer in range"},
        {"return host.Test.Echo.U32(4294967295)", "4294967295"},
        {"return host.Test.Echo.U32(4294967296)", "!integer in range"},
        {"return host.Test.Echo.I64(math.maxinteger)", "9223372036854775807"},
        {"return host.Test.Echo.I64(math.mininteger)", "-9223372036854775808"},
        {"return host.Test.Echo.U64(math.maxinteger)", "9223372036854775807"},
        {"return host.Test.Echo.U64(-1)", "!integer in range"},
        // Floats reach an integer only when they are one exactly: no NaN, infinity or
        // out-of-range value is ever converted.
        {"return math.type(host.Test.Echo.I32(3.0))", "integer"},
        {"return host.Test.Echo.I32(3.5)", "!number with an integer representation expected"},
        {"return host.Test.Echo.I32(0/0)", "!integer representation"},
        {"return host.Test.Echo.I32(math.huge)", "!integer representation"},
        {"return host.Test.Echo.I32(-math.huge)", "!integer representation"},
        {"return host.Test.Echo.I32(1e300)", "!integer representation"},
        {"return host.Test.Echo.I64(2^63)", "!integer representation"},
        {"return host.Test.Echo.I64(-2^63)", "-9223372036854775808"},
        {"return host.Test.Echo.I32(2^31)", "!integer in range"},
        {"return host.Test.Echo.I32('12')", "12"},
        {"return host.Test.Echo.I32('x')", "!bad argument #1 (number expected, got string)"},
        {"return host.Test.Echo.I32()", "!number expected, got no value"},
        // Floating point.
        {"return host.Test.Echo.D(1.5)", "1.5"},
        {"return math.type(host.Test.Echo.D(3))", "float"},
        {"return host.Test.Echo.D(math.huge)", "inf"},
        {"return host.Test.Echo.D(-math.huge)", "-inf"},
        {"local n = host.Test.Echo.D(0/0) return n ~= n", "true"},
        {"return host.Test.Echo.F(0.5)", "0.5"},
        {"return host.Test.Echo.F(0.1) == 0.1", "false"},
        {"return host.Test.Echo.F(1e300)", "inf"},
        {"return host.Test.Echo.D({})", "!number expected, got table"},
        // Optional.
        {"return host.Test.Echo.Opt()", "nil"},
        {"return host.Test.Echo.Opt(nil)", "nil"},
        {"return host.Test.Echo.Opt(4)", "4"},
        {"return host.Test.Echo.Opt('x')", "!number expected, got string"},
        // Sequences and maps; a bad element names its place.
        {"return table.concat(host.Test.Echo.Vec({1, 2, 3}), ',')", "1,2,3"},
        {"return #host.Test.Echo.Vec({})", "0"},
        {"return host.Test.Echo.Vec({1, 'x'})", "!bad argument #1 (element 2: number expected, got string)"},
        {"return host.Test.Echo.Vec(5)", "!bad argument #1 (table expected, got number)"},
        {"local r = host.Test.Echo.Nested({{1}, {2, 3}}) return #r .. #r[2] .. r[2][2]", "223"},
        {"return host.Test.Echo.Nested({{1}, {2, {}}})",
         "!bad argument #1 (element 2: element 2: number expected"},
        {"local t = host.Test.Echo.Map({b = 2, a = 1, [3] = 9}) local k = {} "
         "for key, v in pairs(t) do k[#k + 1] = key .. '=' .. v end table.sort(k) return table.concat(k, "
         "',')",
         "a=1,b=2"},
        {"return host.Test.Echo.Map({a = true})",
         "!bad argument #1 (field 'a': number expected, got boolean)"},
        // Byte strings keep every byte, NUL included.
        {"return #host.Test.Echo.Str('a\\0b\\0')", "4"},
        {"return host.Test.Echo.Str('a\\0b') == 'a\\0b'", "true"},
        {"return host.Test.Echo.Str(12)", "12"},
        {"return host.Test.Echo.Str(nil)", "!string expected, got nil"},
        {"return host.Test.Echo.Bytes('a\\0\\255') == '\\255\\0a'", "true"},
        {"return host.Test.Echo.Bytes({})", "!string expected, got table"},
        {"local r = host.Test.Echo.Strs({'a\\0b', ''}) return #r[1] .. #r[2]", "30"},
        // Enumerations travel as their integers and keep to the underlying range.
        {"return host.Test.Echo.Mode(host.Test.Mode.B)", "2"},
        {"return host.Test.Mode.A", "1"},
        {"return host.Test.Echo.Mode(40000)", "!integer in range"},
        {"return host.Test.Echo.Mode(1.5)", "!integer representation"},
    };
    for (const Case& c : cases) Expect(w, c);
}

TEST_F(LuaBindingEdgeTest, OverloadsFollowTheValueThatCameIn) {
    // Registered int first: a number that is not an int32 must reach the double overload.
    World w;
    const Case cases[] = {
        {"return host.Test.Echo.Pick(2)", "int"},
        {"return host.Test.Echo.Pick(-2147483648)", "int"},
        {"return host.Test.Echo.Pick(2.5)", "double"},
        {"return host.Test.Echo.Pick(2^40)", "double"},
        {"return host.Test.Echo.Pick(0/0)", "double"},
        {"return host.Test.Echo.Pick('2')", "string"},
        {"return host.Test.Echo.Pick(true)", "!no overload of 'Pick' takes these arguments"},
    };
    for (const Case& c : cases) Expect(w, c);
}

TEST_F(LuaBindingEdgeTest, EngineObjectsComeOutAsTheirBoundClassOnce) {
    World w;
    SceneObject* go = SceneObject::Create("hero");
    Probe* probe = go->AddComponent<Probe>();
    w.SetGlobal("asComponent", static_cast<Component*>(probe));
    w.SetGlobal("asObject", static_cast<Object*>(probe));
    w.SetGlobal("asProbe", probe);
    w.SetGlobal("go", static_cast<Object*>(go));
    Counter counter;
    w.SetGlobal("c1", &counter);
    w.SetGlobal("c2", &counter);
    Counter other;
    w.SetGlobal("c3", &other);
    auto shared = std::make_shared<Tracked>();
    w.SetGlobal("s1", shared);
    w.SetGlobal("s2", shared);
    const Case cases[] = {
        {"return (tostring(asComponent):match('^[^:]+'))", "Test.Probe"},
        {"return asComponent:Ping() + asObject:Ping()", "84"},
        {"return go.name", "hero"},
        {"return (tostring(go):match('^[^:]+'))", "VornEngine.SceneObject"},
        // One box per object: == and rawequal hold whichever pointer type carried it.
        {"return rawequal(asComponent, asObject) and rawequal(asObject, asProbe)", "true"},
        {"return rawequal(asProbe.sceneObject, go) and asProbe.sceneObject == go", "true"},
        {"return rawequal(go.transform, asProbe.transform)", "true"},
        {"return rawequal(go:GetComponent('Test.Probe'), asProbe)", "true"},
        // A coroutine reaches the same boxes.
        {"return rawequal(coroutine.wrap(function() return go.transform, asProbe end)(), go.transform)",
         "true"},
        {"return rawequal(c1, c2) and c1 == c2", "true"},
        {"return c1 == c3 or rawequal(c1, c3)", "false"},
        {"return rawequal(s1, s2) and s1 == s2", "true"},
        {"return go == asProbe", "false"},
    };
    for (const Case& c : cases) Expect(w, c);
}

TEST_F(LuaBindingEdgeTest, GetComponentFindsTheClassByItsCurrentName) {
    World w;
    SceneObject* go = SceneObject::Create("hero");
    go->AddComponent<Fresh>();
    ProbeKind* kind = go->AddComponent<ProbeKind>();
    w.SetGlobal("go", go);
    w.SetGlobal("kind", static_cast<Component*>(kind));
    const Case before[] = {
        // A component of a class that was not bound is found by its bound base's name.
        {"return rawequal(go:GetComponent('Test.Probe'), kind)", "true"},
        {"return rawequal(go:GetComponent('VornEngine.Object'), go:GetComponent('VornEngine.Component'))",
         "true"},
        {"return go:GetComponent('Test.Counter')", "nil"},
        {"return go:GetComponent('Test.Fresh')", "nil"},
        {"return go:GetComponent('Test.Probe\\0')", "nil"},
    };
    for (const Case& c : before) Expect(w, c);
    // A name asked for before its class was bound, and a class bound again under another name.
    Class<Fresh>(w.lua, "Test.Fresh").base<Component>();
    Class<Probe>(w.lua, "Test.ProbeAgain").base<Component>();
    const Case after[] = {
        {"return (tostring(go:GetComponent('Test.Fresh')):match('^[^:]+'))", "Test.Fresh"},
        {"return go:GetComponent('Test.Probe')", "nil"},
        {"return rawequal(go:GetComponent('Test.ProbeAgain'), kind)", "true"},
    };
    for (const Case& c : after) Expect(w, c);
    Class<Probe>(w.lua, "Test.Probe");
}

TEST_F(LuaBindingEdgeTest, SharedObjectsLiveWhileLuaHoldsThem) {
    World w;
    auto collect = [&] { w.lua.DoString("collectgarbage() collectgarbage()"); };

    // Made in C++, kept by Lua alone.
    auto shared = std::make_shared<Tracked>();
    w.SetGlobal("t", shared);
    shared.reset();
    collect();
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(w.Run("return t:Ping()"), "7");
    w.lua.DoString("t = nil");
    collect();
    EXPECT_EQ(Tracked::alive, 0);

    // Made by Lua; taken by C++ as shared, it outlives Lua's last reference.
    EXPECT_EQ(w.Run("host.Test.Echo.Keep(host.Test.Tracked.New()) return 1"), "1");
    collect();
    EXPECT_EQ(Tracked::alive, 1);
    kept.reset();
    EXPECT_EQ(Tracked::alive, 0);

    // Pushed first as a borrowed pointer, then as shared: the one box must now keep it alive.
    shared = std::make_shared<Tracked>();
    w.SetGlobal("raw", shared.get());
    w.SetGlobal("owned", shared);
    shared.reset();
    collect();
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(w.Run("return rawequal(raw, owned) and owned:Ping()"), "7");
    w.lua.DoString("raw, owned = nil, nil");
    collect();
    EXPECT_EQ(Tracked::alive, 0);

    // A borrowed pointer from Lua is not shared ownership.
    Tracked local;
    w.SetGlobal("borrowed", &local);
    Expect(w, {"host.Test.Echo.Keep(borrowed)",
               "!bad argument #1 (shared host object expected, got Test.Tracked)"});
}

TEST_F(LuaBindingEdgeTest, SharedObjectsGoWithTheirState) {
    {
        World w;
        w.lua.DoString("t = host.Test.Tracked.New()");
        EXPECT_EQ(Tracked::alive, 1);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(LuaBindingEdgeTest, DestroyedEngineObjectsRaiseAClearError) {
    World w;
    SceneObject* go = SceneObject::Create("gone");
    Probe* probe = go->AddComponent<Probe>();
    w.SetGlobal("go", go);
    w.SetGlobal("probe", probe);
    w.SetGlobal("tr", &go->transform());
    Object::Destroy(go);
    Engine::Get().Step(0.016f);  // destroyed and freed: the boxes must not reach the memory
    const Case cases[] = {
        {"go:SetActive(true)", "!SetActive: attempt to use a destroyed or missing host object"},
        {"return go.name", "!destroyed"},
        {"go.name = 'x'", "!destroyed"},
        {"return probe:Ping()", "!destroyed"},
        {"return probe.enabled", "!destroyed"},
        {"return tr.childCount", "!destroyed"},
        {"return tr:GetChild(0)", "!destroyed"},
        {"return host.Test.Echo.Name(go)", "!destroyed"},
        {"return (tostring(go))", "VornEngine.SceneObject (destroyed)"},
        {"return (tostring(tr))", "VornEngine.Transform (destroyed)"},
        {"return host.VornEngine.Object.IsDestroyed(probe) and host.VornEngine.Object.IsDestroyed(tr)",
         "true"},
    };
    for (const Case& c : cases) Expect(w, c);
}

struct Late : Probe {};

// Members are found through caches filled on first use: a binding made after that must be seen,
// whether it adds an overload, a member of a base, an override or a new derived class.
TEST_F(LuaBindingEdgeTest, BindingsMadeAfterFirstUseAreSeen) {
    World w;
    SceneObject* go = SceneObject::Create("hero");
    w.SetGlobal("probe", go->AddComponent<Probe>());
    w.SetGlobal("late", go->AddComponent<Late>());
    // First uses: a base's getter, setter and method through the derived class, and statics.
    const Case first[] = {
        {"probe.enabled = false return tostring(probe.enabled) .. probe:Ping()", "false42"},
        {"return probe.sceneObject.name .. math.type(probe:instanceId())", "herointeger"},
        {"early = host.Test.Echo.Late return early(1)", "int"},
        {"return host.Test.Echo.ro", "7"},
        {"return probe.extra", "nil"},
        {"return late.sceneObject", "nil"},  // its class is not bound yet
    };
    Class<Echo>(w.lua, "Test.Echo").function("Late", [](int) { return std::string("int"); });
    for (const Case& c : first) Expect(w, c);

    Class<Echo>(w.lua, "Test.Echo")
        .function("Late", [](std::string) { return std::string("string"); })
        .staticProperty("ro2", [] { return 8; });
    Class<Component>(w.lua, "VornEngine.Component").property("extra", [](Component* c) {
        Self(c);
        return 5;
    });
    Class<Probe>(w.lua, "Test.Probe").property("enabled", [](Probe* p) {
        Self(p);
        return std::string("own");
    });
    Class<Late>(w.lua, "Test.Late").base<Probe>().method("Ping", [](Late* l) {
        Self(l);
        return 43;
    });
    const Case later[] = {
        // The second overload, also through the function taken before it was bound.
        {"return early('x') .. host.Test.Echo.Late('x') .. early(2)", "stringstringint"},
        {"return host.Test.Echo.ro + host.Test.Echo.ro2", "15"},
        {"return probe.extra", "5"},
        // The derived class's own property now hides the base's; its setter still reaches the base.
        {"return probe.enabled", "own"},
        {"probe.enabled = true return probe.enabled", "own"},
        {"return late:Ping() + probe:Ping() + late.extra", "90"},
        {"return late.sceneObject.name", "hero"},
    };
    for (const Case& c : later) Expect(w, c);
    EXPECT_TRUE(go->GetComponent<Probe>()->enabled());

    // A cached member of a destroyed object still fails as destroyed.
    Object::Destroy(go);
    Engine::Get().Step(0.016f);
    for (const char* code : {"return probe.extra", "return probe:Ping()", "probe.enabled = false"})
        Expect(w, {code, "!destroyed"});
}

// A class table remembers the static accessors it last served; what it remembers never outlives a
// change to the bindings, never serves another table's accessors, and survives a hand-called __gc.
TEST_F(LuaBindingEdgeTest, RememberedStaticAccessorsFollowTheBindings) {
    World w;
    Class<Echo>(w.lua, "Test.Other").staticProperty("ro", [] { return 70; });
    auto echo = Class<Echo>(w.lua, "Test.Echo");
    echo.staticProperty("viaLua", [&w] { return Global<LuaFunction>(w, "callback").Invoke<int>(); });
    for (int i = 1; i <= 5; ++i) echo.staticProperty("p" + std::to_string(i), [i] { return i; });
    const std::string emptySet =
        "local _, set = debug.getupvalue(getmetatable(host.Test.Echo).sgetters.ro, 1) "
        "getmetatable(set).__gc(set) ";
    const std::string lastOf = "local _, last = debug.getupvalue(getmetatable(host.Test.Echo).__index, 3) ";
    const std::string emptied =
        "local a = host.Test.Echo.ro " + emptySet + "return tostring(a) .. tostring(host.Test.Echo.ro)";
    const std::string finalised = "local a = host.Test.Echo.ro " + lastOf +
                                  "getmetatable(last).__gc(last) getmetatable(last).__gc(io.stdout) "
                                  "return a + host.Test.Echo.ro";
    const std::string finalisedWhileRunning =
        lastOf +
        "callback = function() getmetatable(last).__gc(last) return 5 end "
        "local a = host.Test.Echo.viaLua return a + host.Test.Echo.viaLua + host.Test.Echo.ro";
    const Case cases[] = {
        {"local a = host.Test.Echo.ro return a + host.Test.Echo.ro", "14"},
        // More names than it remembers, read in turn, and a setter among them.
        {"local t = host.Test.Echo local n = 0 for i = 1, 3 do t.rw = i n = n + t.p1 + t.p2 + t.p3 + "
         "t.p4 + t.p5 + t.rw end return n",
         "51"},
        // An emptied set is seen at once, although its name was remembered.
        {emptied.c_str(), "7nil"},
    };
    for (const Case& c : cases) Expect(w, c);

    World fresh;  // its sets whole
    Class<Echo>(fresh.lua, "Test.Other").staticProperty("ro", [] { return 70; });
    Class<Echo>(fresh.lua, "Test.Echo").staticProperty("viaLua", [&fresh] {
        return Global<LuaFunction>(fresh, "callback").Invoke<int>();
    });
    const Case more[] = {
        // Another table lent the closure, with accessors of its own: served, not remembered.
        {"local ix = getmetatable(host.Test.Echo).__index "
         "local foreign = setmetatable({}, {__index = ix, sgetters = getmetatable(host.Test.Other).sgetters}) "
         "return foreign.ro + host.Test.Echo.ro",
         "77"},
        // Finalised by hand, also while one of its accessors runs.
        {finalised.c_str(), "14"},
        {finalisedWhileRunning.c_str(), "17"},
    };
    for (const Case& c : more) Expect(fresh, c);
}

TEST_F(LuaBindingEdgeTest, ForeignValuesAndMetatableTricksNeverCrash) {
    // Each case gets a fresh state, since some of them vandalise a class's metatable.
    const Case cases[] = {
        // Not ours, or not the class asked for: "bad argument" naming both.
        {"return host.Test.Echo.Name(io.stdout)",
         "!bad argument #1 (VornEngine.SceneObject expected, got userdata)"},
        {"return host.Test.Echo.Name(counter)",
         "!bad argument #1 (VornEngine.SceneObject expected, got Test.Counter)"},
        {"return host.Test.Echo.Name({})", "!bad argument #1 (VornEngine.SceneObject expected, got table)"},
        {"return host.Test.Echo.Name('hero')", "!got string"},
        {"return host.Test.Echo.Name(host.Test.Echo.Name)", "!got function"},
        {"return go.SetActive(counter, false)",
         "!bad argument #1 (VornEngine.SceneObject expected, got Test.Counter)"},
        {"return go.SetActive(io.stdout, false)",
         "!bad argument #1 (VornEngine.SceneObject expected, got userdata)"},
        {"return counter.Add(go, 1)", "!bad argument #1 (Test.Counter expected, got VornEngine.SceneObject)"},
        {"return host.Test.Echo.Keep(counter)", "!bad argument #1 (Test.Tracked expected, got Test.Counter)"},
        // A foreign userdata dressed in a copy of our metatable is still not a box, and a box
        // whose metatable was emptied still is one.
        {"local mt = getmetatable(io.stdout) for k, v in pairs(getmetatable(go)) do mt[k] = v end "
         "return host.Test.Echo.Name(io.stdout)",
         "!bad argument #1 (VornEngine.SceneObject expected, got userdata)"},
        {"local mt = getmetatable(go) for k in pairs(mt) do if k ~= '__gc' then mt[k] = nil end end "
         "return host.Test.Echo.Name(go)",
         "hero"},
        // Our metamethods called on values that are not ours.
        {"return getmetatable(go).__index(io.stdout, 'name')", "nil"},
        {"return getmetatable(go).__index('text', 'name')", "nil"},
        {"return getmetatable(go).__index(nil, 'name')", "nil"},
        {"getmetatable(go).__newindex(io.stdout, 'name', 'x')", "!cannot set field 'name' of userdata"},
        {"getmetatable(go).__gc(io.stdout) getmetatable(go).__gc({}) getmetatable(go).__gc() return "
         "io.type(io.stdout)",
         "file"},
        {"return getmetatable(go).__tostring(io.stdout) ~= nil", "true"},
        {"return getmetatable(go).__eq(io.stdout, go)", "false"},
        {"return setmetatable({}, getmetatable(go)).name", "nil"},
        {"local t = setmetatable({}, getmetatable(go)) local s = tostring(t) t = nil collectgarbage() "
         "return type(s)",
         "string"},
        // A box finalised by hand reads as destroyed; the real __gc later finds it empty.
        {"getmetatable(go).__gc(go) getmetatable(go).__gc(go) return go.name", "!destroyed"},
        {"getmetatable(shared).__gc(shared) return shared:Ping()", "!destroyed"},
        // The finaliser of a bound function's overloads, reached through the debug library and
        // called on another value and twice: the function then fails, and nothing is freed twice.
        {"local _, set = debug.getupvalue(host.Test.Echo.I8, 1) local gc = getmetatable(set).__gc "
         "gc(io.stdout) gc(set) gc(set) return host.Test.Echo.I8(1)",
         "!bound function without its overloads"},
        // A member cache reached through the debug library, its entry replaced by an address that
        // is not an overload set.
        {"local ix = getmetatable(go).__index local _ = go.name local _, cache = debug.getupvalue(ix, 1) "
         "cache.name = debug.upvalueid(ix, 1) return go.name",
         "nil"},
        // The debug library replaces no upvalue of a C function: not a member cache, not a
        // function's overloads, not a library iterator's state. A Lua function's still can be.
        {"debug.setupvalue(getmetatable(go).__index, 1, 5) return go.name",
         "!the upvalues of a C function cannot be changed"},
        {"debug.setupvalue(getmetatable(go).__newindex, 1, nil) go.name = 'x'",
         "!the upvalues of a C function cannot be changed"},
        {"debug.setupvalue(getmetatable(host.Test.Echo).__index, 1, true) return host.Test.Echo.ro",
         "!the upvalues of a C function cannot be changed"},
        {"debug.setupvalue(host.Test.Echo.I8, 1, io.stdout) return host.Test.Echo.I8(1)",
         "!the upvalues of a C function cannot be changed"},
        {"debug.setupvalue(string.gmatch('a', '.'), 1, 5)", "!the upvalues of a C function cannot be changed"},
        {"local n = 1 local function f() return n end debug.setupvalue(f, 1, 7) return f()", "7"},
        {"local n = 1 local function f() return n end return debug.setupvalue(f, 1, 7)", "n"},
        {"local function f() end return (debug.setupvalue(f, 1, 7))", "nil"},
        {"return debug.setupvalue(print, 1)", "!bad argument #3 to 'setupvalue'"},
        // The table of boxes reached through the registry, its boxes replaced by a foreign value:
        // the object gets a new box.
        {"for _, t in pairs(debug.getregistry()) do local mt = type(t) == 'table' and getmetatable(t) "
         "if mt and mt.__mode == 'v' then for k in pairs(t) do t[k] = io.stdout end end end "
         "return go.transform.sceneObject.name",
         "hero"},
        // A rewired metatable: no loop, no call into a non-table.
        {"getmetatable(go).__base = getmetatable(go) return go.missing", "nil"},
        {"getmetatable(go).getters = 5 getmetatable(go).methods = 'x' return go.name", "nil"},
        // Class tables.
        {"return getmetatable(host.Test.Echo).__index(io.stdout, 'ro')", "nil"},
        {"return getmetatable(host.Test.Echo).__index(5, 'ro')", "nil"},
        {"getmetatable(host.Test.Echo).__newindex(io.stdout, 'x', 1)",
         "!cannot set field 'x' of a non-host table"},
        {"getmetatable(host.Test.Echo).sgetters = 5 return host.Test.Echo.ro", "nil"},
        {"host.Test.Echo.ro = 1", "!cannot set field 'ro' of Test.Echo"},
        {"pcall(function() host.Test.Echo.ro = 1 end) return host.Test.Echo.ro", "7"},
        {"host.Test.Echo.rw = 5 return host.Test.Echo.rw", "5"},
        {"host.Test.Echo.extra = 5 return host.Test.Echo.extra", "5"},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        World w;
        Counter counter;
        w.SetGlobal("go", SceneObject::Create("hero"));
        w.SetGlobal("counter", &counter);
        w.SetGlobal("shared", std::make_shared<Tracked>());
        Expect(w, c);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(LuaBindingEdgeTest, LuaErrorsNeverSkipCppFrames) {
    World w;
    w.lua.DoString(R"(
        strict = setmetatable({ x = 1 }, { __index = function(_, k) error('no field ' .. k) end })
        function bad() error('callback failed') end
    )");
    const Case cases[] = {
        {"return host.Test.Echo.ReadField(strict, 'x')", "1"},
        {"return host.Test.Echo.ReadField(strict, 'y')", "!no field y"},
        {"return host.Test.Echo.ReadField({}, 'y')", "!bad field 'y' (number expected, got nil)"},
        {"return host.Test.Echo.CallBack(bad)", "!callback failed"},
    };
    for (const Case& c : cases) {
        Expect(w, c);
        EXPECT_EQ(Guard::live, 0) << "a C++ destructor was skipped: " << c.code;
    }
}

TEST_F(LuaBindingEdgeTest, StackIsBalancedAfterEveryCallAndError) {
    World w;
    World other;
    w.lua.DoString(R"(
        strict = setmetatable({ x = 1 }, {
            __index = function(_, k) error('no field ' .. k) end,
            __newindex = function(_, k) error('read-only ' .. k) end })
        obj = { n = 3 }
        function obj:get() return self.n end
        function obj:fail() error('method failed') end
        function sum(...) local s = 0 for _, v in ipairs({...}) do s = s + v end return s end
        function bad() error('callback failed') end
        function text() return 'not a number' end
    )");
    other.lua.DoString("function elsewhere() end");
    auto fn = [&](const char* name) { return Global<LuaFunction>(w, name); };
    auto table = [&](const char* name) { return Global<LuaTable>(w, name); };
    auto foreign = Global<LuaFunction>(other, "elsewhere");
    lua_pushinteger(w.lua, 5);
    LuaTable number(w.lua, -1);
    lua_pop(w.lua, 1);

    enum Outcome { Ok, Throws };
    struct Op {
        const char* name;
        Outcome outcome;
        std::function<void()> run;
    } ops[] = {
        {"Call", Ok, [&] { fn("sum").Call(1, 2); }},
        {"Call of an erroring function", Throws, [&] { fn("bad").Call(); }},
        {"Call with a reference of another state", Throws, [&] { fn("sum").Call(foreign); }},
        {"Invoke", Ok, [&] { EXPECT_EQ(fn("sum").Invoke<int>(1, 2), 3); }},
        {"Invoke with many arguments", Ok,
         [&] {
             auto many = [&]<size_t... I>(std::index_sequence<I...>) {
                 return fn("sum").Invoke<int>(static_cast<int>(I)...);
             };
             EXPECT_EQ(many(std::make_index_sequence<60>{}), 1770);
         }},
        {"Invoke with a bad result", Throws, [&] { fn("text").Invoke<int>(); }},
        {"Invoke of an erroring function", Throws, [&] { fn("bad").Invoke<int>(); }},
        {"Get", Ok, [&] { EXPECT_EQ(table("obj").Get<int>("n"), 3); }},
        {"Get of a missing field", Throws, [&] { table("obj").Get<int>("missing"); }},
        {"Get through a failing __index", Throws, [&] { table("strict").Get<int>("y"); }},
        {"Get from a number", Throws, [&] { number.Get<int>("x"); }},
        {"Has", Ok, [&] { EXPECT_TRUE(table("strict").Has("x")); }},
        {"Has through a failing __index", Throws, [&] { table("strict").Has("y"); }},
        {"Set", Ok, [&] { table("obj").Set("m", 5); }},
        {"Set through a failing __newindex", Throws, [&] { table("strict").Set("y", 1); }},
        {"Set of a reference of another state", Throws, [&] { table("obj").Set("f", foreign); }},
        {"CallMethod", Ok, [&] { table("obj").CallMethod("get"); }},
        {"CallMethod that fails", Throws, [&] { table("obj").CallMethod("fail"); }},
        {"CallMethod of a missing function", Throws, [&] { table("obj").CallMethod("absent"); }},
        {"CallMethod through a failing __index", Throws, [&] { table("strict").CallMethod("absent"); }},
        {"InvokeMethod", Ok, [&] { EXPECT_EQ(table("obj").InvokeMethod<int>("get"), 3); }},
        {"InvokeMethod with a bad result", Throws, [&] { table("obj").InvokeMethod<int>("fail"); }},
        {"DoString with a syntax error", Throws, [&] { w.lua.DoString("local = 1"); }},
        {"DoString with a runtime error", Throws, [&] { w.lua.DoString("error('x')"); }},
        {"references compared", Ok, [&] { EXPECT_FALSE(fn("sum") == fn("bad")); }},
        {"references of two states compared", Ok, [&] { EXPECT_FALSE(fn("sum") == foreign); }},
        {"housekeeping", Ok, [&] { HousekeepingTick(w.lua); }},
    };
    for (auto& op : ops) {
        lua_pushliteral(w.lua, "sentinel");
        bool threw = false;
        try {
            op.run();
        } catch (const std::exception&) {
            threw = true;
        }
        EXPECT_EQ(threw, op.outcome == Throws) << op.name;
        EXPECT_EQ(lua_gettop(w.lua), 1) << op.name;
        EXPECT_STREQ(lua_tostring(w.lua, -1), "sentinel") << op.name;
        lua_settop(w.lua, 0);
    }
}

TEST_F(LuaBindingEdgeTest, LuaErrorMessagesKeepEveryByte) {
    World w;
    try {
        w.lua.DoString("error('a\\1b\\0c', 0)");
        FAIL();
    } catch (const LuaError& e) {
        EXPECT_EQ(e.message(), std::string("a\1b\0c", 5));
        EXPECT_EQ(e.traceback().rfind("stack traceback:", 0), 0u) << e.traceback();
    }
}

TEST_F(LuaBindingEdgeTest, ReferencesOutlivingTheirStateThrow) {
    LuaFunction f;
    LuaTable t;
    std::function<int(int)> twice;
    {
        World w;
        w.lua.DoString("function twice(x) return 2 * x end tbl = { a = 1 }");
        lua_getglobal(w.lua, "twice");
        f = LuaFunction(w.lua, -1);
        twice = Stack<std::function<int(int)>>::Get(w.lua, -1);
        lua_getglobal(w.lua, "tbl");
        t = LuaTable(w.lua, -1);
        lua_settop(w.lua, 0);
        EXPECT_EQ(twice(4), 8);
    }
    EXPECT_FALSE(f.valid());
    EXPECT_FALSE(t.valid());
    struct {
        const char* name;
        std::function<void()> run;
    } uses[] = {
        {"Call", [&] { f.Call(1); }},
        {"Invoke", [&] { f.Invoke<int>(1); }},
        {"std::function", [&] { twice(1); }},
        {"Get", [&] { t.Get<int>("a"); }},
        {"Set", [&] { t.Set("a", 2); }},
        {"Has", [&] { t.Has("a"); }},
        {"CallMethod", [&] { t.CallMethod("a"); }},
    };
    for (auto& use : uses) {
        try {
            use.run();
            ADD_FAILURE() << use.name << " did not throw";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("closed"), std::string::npos)
                << use.name << ": " << e.what();
        }
    }
    // A dead reference pushes nil into a live state, and its last copy may go on any thread.
    World other;
    f.Push(other.lua);
    EXPECT_TRUE(lua_isnil(other.lua, -1));
    lua_pop(other.lua, 1);
    std::thread([moved = std::move(t)] {}).join();
}

TEST_F(LuaBindingEdgeTest, ReferencesStayInTheirState) {
    World a;
    World b;
    a.lua.DoString("function secret() return 'from a' end");
    lua_getglobal(a.lua, "secret");
    LuaFunction secret(a.lua, -1);
    lua_pop(a.lua, 1);
    Class<Echo>(b.lua, "Test.Echo").function("Foreign", [&] { return secret; });
    Expect(b,
           {"return host.Test.Echo.Foreign()", "!Foreign: a Lua reference was passed to another Lua state"});
    // A coroutine of the same state is the same state.
    Class<Echo>(a.lua, "Test.Echo").function("Own", [&] { return secret; });
    Expect(a, {"return coroutine.wrap(function() return host.Test.Echo.Own()() end)()", "from a"});

    // A state that LuaState did not make has no core: refusing is better than a dangling holder.
    lua_State* raw = luaL_newstate();
    lua_newtable(raw);
    EXPECT_THROW({ LuaTable t(raw, -1); }, std::runtime_error);
    lua_close(raw);
}

}  // namespace
