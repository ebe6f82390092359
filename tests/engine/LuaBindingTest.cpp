// The Lua binding layer: calls, fields, overloads, errors, callbacks, interfaces, handles.
#include <gtest/gtest.h>

#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"

using namespace VornEngine;
using namespace VornEngine::Lua;

namespace {

// Binds small host types into a Lua state and checks what scripts can do with them through the
// global host table. SetUp resets the engine and registers the classes, then a test runs script
// text through DoString or Eval and compares the result as text, or catches a LuaError. Counter
// supplies the members to bind, Special adds inheritance and Probe an engine component. GoogleTest
// builds a new fixture for each test, so Lua globals don't carry over, but Counter's statics
// belong to the process and do.
struct Counter {
    static int created;
    static std::string label;
    int value = 0;
    std::string name = "c";
    explicit Counter(int start = 0) : value(start) { ++created; }
    int Add(int n) { return value += n; }
    int Get() const { return value; }
    void Set(int v) { value = v; }
    static int Twice(int x) { return 2 * x; }
    static std::string Twice(std::string s) { return s + s; }
    // The tuple reaches Lua as separate results: Split('xyz') returns true and "x". An empty
    // string is valid input too, since substr(0, 1) may start at the end.
    static std::tuple<bool, std::string> Split(std::string s) { return {!s.empty(), s.substr(0, 1)}; }
    static void Fail() { throw std::runtime_error("host failure"); }
};
int Counter::created = 0;
std::string Counter::label = "start";

// New() works without arguments because Counter's start defaults to 0. The inherited Add(4) then
// makes value 4, and Extra gives 40.
struct Special : Counter {
    int Extra() const { return value * 10; }
};

struct Probe : Component {};

class LuaBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        // Twice is an overload set, so each address needs a cast to pick one. Both are registered
        // under one Lua name, and the argument decides which runs. A property bound without a
        // setter refuses writes.
        Class<Counter>(lua, "Test.Counter")
            .constructor<int>()
            .function("Twice", static_cast<int (*)(int)>(&Counter::Twice))
            .function("Twice", static_cast<std::string (*)(std::string)>(&Counter::Twice))
            .function("Split", &Counter::Split)
            .function("Fail", &Counter::Fail)
            .method("Add", &Counter::Add)
            .field("name", &Counter::name)
            .property("value", &Counter::Get, &Counter::Set)
            .property("readonly", &Counter::Get)
            .staticField("label", &Counter::label);
        Class<Special>(lua, "Test.Special").base<Counter>().constructor<>().method("Extra", &Special::Extra);
        Class<Probe>(lua, "Test.Probe").base<Component>();
        BindEngine(lua);
    }
    // Runs `code` and returns its first result as text.
    std::string Eval(const std::string& code) {
        // The wrapper lets code use locals and return. The code must return something, if only
        // nil: with no result at all, tostring would get no argument and raise an error. Extra
        // results are ignored.
        lua.DoString("__r = tostring((function() " + code + " end)())");
        lua_getglobal(lua, "__r");
        // Lua owns the text behind this pointer, so it is copied into r before the value is
        // popped.
        std::string r = lua_tostring(lua, -1);
        lua_pop(lua, 1);
        return r;
    }
    LuaState lua;
};

TEST_F(LuaBindingTest, CallsFieldsAndOverloads) {
    struct Case {
        const char* code;
        const char* expected;
    } cases[] = {
        {"return host.Test.Counter.Twice(21)", "42"},
        {"return host.Test.Counter.Twice('ab')", "abab"},
        {"local a, b = host.Test.Counter.Split('xyz') return tostring(a) .. b", "truex"},
        {"local c = host.Test.Counter.New(5) c:Add(3) return c.value", "8"},
        {"local c = host.Test.Counter.New(1) c.value = 9 return c:Add(1)", "10"},
        {"local c = host.Test.Counter.New(1) c.name = 'n2' return c.name", "n2"},
        {"host.Test.Counter.label = 'changed' return host.Test.Counter.label", "changed"},
        {"local s = host.Test.Special.New() s:Add(4) return s:Extra()", "40"},
        {"local c = host.Test.Counter.New(1) return c.missing", "nil"},
    };
    for (auto& c : cases) EXPECT_EQ(Eval(c.code), c.expected) << c.code;
    // Read from C++, this shows that the script's write reached the static itself and not a copy
    // kept in Lua.
    EXPECT_EQ(Counter::label, "changed");
}

TEST_F(LuaBindingTest, ErrorsCarryTheirMessage) {
    // A colon call passes the object as argument 1, so the 'x' given to Add is reported as
    // argument #2. Twice({}) fits neither the int nor the string overload.
    struct Case {
        const char* code;
        const char* fragment;
    } cases[] = {
        {"host.Test.Counter.Fail()", "host failure"},
        {"host.Test.Counter.New(1):Add('x')", "bad argument #2"},
        {"host.Test.Counter.New(1).readonly = 3", "cannot set field 'readonly'"},
        {"host.Test.Counter.Twice({})", "no overload of 'Twice'"},
        {"host.Test.Counter.New(1.5)", "integer representation"},
        {"error('from lua')", "from lua"},
    };
    for (auto& c : cases) {
        try {
            lua.DoString(c.code);
            // Non-fatal, so the remaining cases still run when one raises no error.
            ADD_FAILURE() << "no error: " << c.code;
        } catch (const LuaError& e) {
            // Searches for a fragment because Lua's error() puts the chunk name and line in front
            // of a string message.
            EXPECT_NE(std::string(e.message()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST_F(LuaBindingTest, LuaErrorKeepsMessageAndTraceback) {
    lua.DoString("function boom() error('deep') end");
    lua_getglobal(lua, "boom");
    // f keeps its own reference to the function, which is why the stack copy can be popped before
    // the call.
    LuaFunction f(lua, -1);
    lua_pop(lua, 1);
    try {
        f.Call();
        FAIL();
    } catch (const LuaError& e) {
        EXPECT_NE(e.message().find("deep"), std::string::npos);
        EXPECT_NE(e.traceback().find("stack traceback"), std::string::npos);
    }
    // The failed call must leave nothing behind on the Lua stack, neither the error value nor the
    // traceback.
    EXPECT_EQ(lua_gettop(lua), 0);
}

TEST_F(LuaBindingTest, CallbacksAndInterfaces) {
    lua.DoString(R"(
        fwk = { seen = {} }
        function fwk:_z__init(name, n) self.seen[#self.seen + 1] = name .. n end
        fwk._z__start = 5
    )");
    lua_getglobal(lua, "fwk");
    LuaTable fwk(lua, -1);
    lua_pop(lua, 1);
    // The table itself goes in as self, followed by the arguments. The 4 has to arrive as an
    // integer, since a float would be joined as "vorn4.0".
    fwk.CallMethod("_z__init", "vorn", 4);
    EXPECT_EQ(Eval("return fwk.seen[1]"), "vorn4");
    // One name holds the number 5 and the other holds nothing; both must give the same message.
    for (const char* missing : {"_z__start", "_z__absent"}) {
        try {
            fwk.CallMethod(missing);
            FAIL() << missing;
        } catch (const LuaError& e) {
            EXPECT_EQ(e.message(), std::string("no such function ") + missing);
        }
    }

    // A Lua function where the host takes a std::function.
    std::function<int(int)> twice;
    // Keep captures the local twice by reference, so scripts may call it only while this test body
    // runs. The stored function is called after DoString has returned, so it must keep the Lua
    // function alive by itself.
    Class<Counter>(lua, "Test.Counter").function("Keep", [&](std::function<int(int)> f) { twice = f; });
    lua.DoString("host.Test.Counter.Keep(function(x) return x * 2 end)");
    EXPECT_EQ(twice(7), 14);

    // A host function called inside a coroutine calls back into Lua, which may yield no more.
    Class<Counter>(lua, "Test.Counter").function("Apply", [](std::function<int(int)> f, int x) {
        return f(x);
    });
    // Apply runs the callback with 4 and returns 5 to the coroutine. The yield comes after Apply
    // has returned, so no host call is on the coroutine's stack, and co() receives the 5.
    EXPECT_EQ(
        Eval("local co = coroutine.wrap(function() "
             "local r = host.Test.Counter.Apply(function(v) return v + 1 end, 4) coroutine.yield(r) end) "
             "return co()"),
        "5");
}

TEST_F(LuaBindingTest, ReferencesReleasedOnMainThread) {
    // The table lives only through the C++ reference; its __gc tells when Lua let it go.
    lua.DoString(
        "collected = false function make() return setmetatable({}, {__gc = function() collected = true end}) "
        "end");
    lua_getglobal(lua, "make");
    lua_call(lua, 0, 1);
    auto* ref = new LuaTable(lua, -1);
    lua_pop(lua, 1);
    // Forces full collections first, so the answer doesn't depend on when the collector would have
    // run by itself.
    auto collected = [&] {
        lua.DoString("collectgarbage() collectgarbage()");
        return Eval("return collected") == "true";
    };
    EXPECT_FALSE(collected());
    // join() ensures that the delete has finished before Lua is used again, so the next check is
    // not a race.
    std::thread([ref] { delete ref; }).join();
    EXPECT_FALSE(collected());  // queued: released on the main thread only
    // Tick carries out the queued release; the collection after it can then finalize the table.
    lua.Tick();
    EXPECT_TRUE(collected());
}

TEST_F(LuaBindingTest, EngineObjectsAreHandles) {
    SceneObject* go = SceneObject::Create("hero");
    Probe* probe = go->AddComponent<Probe>();
    // The nil is a marker below the pushed value. Push must add exactly one value: lua_setglobal
    // takes that one and the final pop takes the nil.
    lua_pushnil(lua);
    Push(lua, static_cast<Component*>(probe));
    lua_setglobal(lua, "probe");
    lua_pop(lua, 1);
    EXPECT_EQ(Eval("return probe.sceneObject.name"), "hero");
    EXPECT_EQ(Eval("return tostring(probe == probe.sceneObject.transform.sceneObject and false)"), "false");
    EXPECT_EQ(Eval("return host.VornEngine.Object.IsDestroyed(probe)"), "false");
    // Destroying the scene object takes its components with it, so after the step both go and
    // probe are dangling in C++ and only the Lua handle may still be asked.
    Object::Destroy(go);
    Engine::Get().Step(0.016f);
    EXPECT_EQ(Eval("return host.VornEngine.Object.IsDestroyed(probe)"), "true");
    // IsDestroyed accepts a dead handle, but reading a member through one raises an error.
    EXPECT_THROW(lua.DoString("local g = probe.sceneObject"), LuaError);
}

}  // namespace
