// The cost of a call across the Lua binding against a plain C function written against the Lua C
// API that does the same work, all in one Lua state. Each row prints its ratio to its reference
// and the heap allocations per call: C++ operator new and the Lua allocator, counted apart.
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"

// ---- counting allocators ----------------------------------------------------------------------
namespace {
// Runs short Lua loops over bound C++ functions and over hand-written C functions, and reports
// time and allocations per call for both. TheWorld builds the one Lua state with both sides in it,
// and Rows pairs a bound and a reference benchmark with a target ratio. RunLua turns a row's Lua
// text into a loop, warms it up, and takes the allocations as the difference of these two counters
// around the timed part. Collector turns the measured times into nanoseconds per call, from which
// main prints the table. The counters cover the whole process, so only differences between two
// readings mean anything.
std::atomic<size_t> cppAllocations{0};
std::atomic<size_t> luaAllocations{0};

// Follows Lua's allocator contract: a new size of 0 frees the block and returns null, anything
// else allocates or resizes. Resizes count like fresh blocks, frees do not count.
void* LuaCountingAlloc(void*, void* ptr, size_t, size_t nsize) {
    if (nsize == 0) {
        std::free(ptr);
        return nullptr;
    }
    luaAllocations.fetch_add(1, std::memory_order_relaxed);
    // With a null ptr this acts as malloc. On failure it returns null and leaves the old block
    // intact, as Lua expects.
    return std::realloc(ptr, nsize);
}
}  // namespace

// The replaced operators pair malloc with free; GCC cannot see that through the replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
    cppAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for 0 bytes, while operator new must return a real pointer, so an
    // empty request asks for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Goes through the single-object form, so an array is counted once, in the same counter.
void* operator new[](size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

using namespace VornEngine;
using namespace VornEngine::Lua;

namespace {

// One benchmark iteration makes this many calls, which spreads the cost of entering the loop
// thinly. Count and Collector divide by the same number, so loops that ignored it would report
// wrong figures.
constexpr int kCallsPerIteration = 1000;

// ---- the bound side ---------------------------------------------------------------------------
struct Api {
    // RefZero raises this same counter, so both sides do the same visible work. The same goes for
    // level, which both property paths read and write.
    static inline int64_t counter = 0;
    static inline int64_t level = 0;
    static int64_t Zero() { return ++counter; }
    static double One(double x) { return x + 1; }
    static double Three(double a, double b, double c) { return a + b * c; }
    static std::string Reverse(std::string s) {
        std::reverse(s.begin(), s.end());
        return s;
    }
    static Vector3 Twice(const Vector3& v) { return v * 2.0f; }
};

// Heal returns the new total: from hp 0, Heal(1) gives 1 and the next call 2. Both sides work on
// the same Unit, so hp carries over between rows unless a write row sets it.
struct Unit : Component {
    int64_t hp = 0;
    int64_t Heal(int64_t n) { return hp += n; }
};

// The components ahead of the one that GetComponent looks for.
struct Filler : Component {};
struct OtherFiller : Component {};

// ---- the plain C references -------------------------------------------------------------------
struct RefUnit {
    Unit* unit;
    // A plain pointer, so the userdata keeps nothing alive. Its object field is checked on each
    // access and counts as destroyed when null.
    Lifeline* life;
};
// These names key metatables in the Lua registry. luaL_checkudata compares a userdata's metatable
// with the one under the name, which makes them the type tags of the reference side.
constexpr const char* kRefUnitMeta = "bench.RefUnit";
constexpr const char* kRefVectorMeta = "bench.RefVector3";
constexpr const char* kRefObjectMeta = "bench.RefSceneObject";

// The reference's scene object: its pointer and lifeline, and the userdata it pushes for each of
// its components (made once, as the reference's sceneObject is).
struct RefObject {
    SceneObject* object;
    Lifeline* life;
};
// Maps a component to the registry reference of its userdata. World's constructor fills it for the
// components of "parts" alone; RefGetComponent answers nil for any other.
std::map<const Component*, int>& refComponents() {
    static std::map<const Component*, int> refs;
    return refs;
}

int sceneObjectRef = LUA_NOREF;  // the reference's object: a userdata made once

// Both checks leave through a Lua error and do not return, so a caller that gets a pointer back
// can use it without a test.
Unit* CheckRefUnit(lua_State* L) {
    auto* u = static_cast<RefUnit*>(luaL_checkudata(L, 1, kRefUnitMeta));
    if (!u->life->object) luaL_error(L, "destroyed");
    return u->unit;
}

int RefZero(lua_State* L) {
    lua_pushinteger(L, ++Api::counter);
    return 1;
}
int RefOne(lua_State* L) {
    lua_pushnumber(L, luaL_checknumber(L, 1) + 1);
    return 1;
}
int RefThree(lua_State* L) {
    lua_pushnumber(L, luaL_checknumber(L, 1) + luaL_checknumber(L, 2) * luaL_checknumber(L, 3));
    return 1;
}
int RefReverse(lua_State* L) {
    size_t n = 0;
    const char* s = luaL_checklstring(L, 1, &n);
    // The stack buffer keeps this side free of C++ heap allocations. A string of 64 bytes still
    // fits and 65 is refused; 'abcdef' is copied from its last byte and comes out as 'fedcba'.
    char buf[64];
    if (n > sizeof buf) return luaL_error(L, "too long");
    for (size_t i = 0; i < n; ++i) buf[i] = s[n - 1 - i];
    lua_pushlstring(L, buf, n);
    return 1;
}
int RefTwice(lua_State* L) {
    auto* v = static_cast<const float*>(luaL_checkudata(L, 1, kRefVectorMeta));
    auto* out = static_cast<float*>(lua_newuserdatauv(L, 3 * sizeof(float), 0));
    for (int i = 0; i < 3; ++i) out[i] = v[i] * 2.0f;
    // Without the metatable the result would have no x, y and z and would fail the type check when
    // passed back in.
    luaL_setmetatable(L, kRefVectorMeta);
    return 1;
}
int RefVectorIndex(lua_State* L) {
    auto* v = static_cast<const float*>(luaL_checkudata(L, 1, kRefVectorMeta));
    const char* key = lua_tostring(L, 2);
    // The test for a zero second character rejects longer keys such as "xy". Key "y" gives index
    // 1, so the vector 1, 2, 3 answers 2.
    if (key && key[0] >= 'x' && key[0] <= 'z' && key[1] == 0)
        lua_pushnumber(L, v[key[0] - 'x']);
    else
        lua_pushnil(L);
    return 1;
}
int RefNewVector(lua_State* L) {
    auto* out = static_cast<float*>(lua_newuserdatauv(L, 3 * sizeof(float), 0));
    // The userdata pushed above lands behind the three arguments, so they keep their positions 1
    // to 3.
    for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(luaL_checknumber(L, i + 1));
    luaL_setmetatable(L, kRefVectorMeta);
    return 1;
}
int RefStaticIndex(lua_State* L) {
    const char* key = lua_tostring(L, 2);
    if (key && std::strcmp(key, "frameCount") == 0)
        lua_pushinteger(L, Time::frameCount());
    else if (key && std::strcmp(key, "level") == 0)
        lua_pushinteger(L, Api::level);
    else
        lua_pushnil(L);
    return 1;
}
int RefStaticNewIndex(lua_State* L) {
    const char* key = lua_tostring(L, 2);
    if (!key || std::strcmp(key, "level") != 0) return luaL_error(L, "cannot set field");
    // The value goes to the C++ variable and not into the Lua table. The table stays empty, and so
    // each later read or write still reaches these two functions instead of finding a raw field.
    Api::level = luaL_checkinteger(L, 3);
    return 0;
}
int RefUnitHeal(lua_State* L) {
    Unit* u = CheckRefUnit(L);
    lua_pushinteger(L, u->Heal(luaL_checkinteger(L, 2)));
    return 1;
}
// Nothing is allocated on any branch: the scene object is a userdata made beforehand and fetched
// by reference, and a C function without upvalues is a plain value.
int RefUnitIndex(lua_State* L) {
    Unit* u = CheckRefUnit(L);
    const char* key = lua_tostring(L, 2);
    if (key && std::strcmp(key, "hp") == 0)
        lua_pushinteger(L, u->hp);
    else if (key && std::strcmp(key, "sceneObject") == 0)
        lua_rawgeti(L, LUA_REGISTRYINDEX, sceneObjectRef);
    else if (key && std::strcmp(key, "Heal") == 0)
        lua_pushcfunction(L, RefUnitHeal);
    else
        lua_pushnil(L);
    return 1;
}
// A hand-written GetComponent: the class by its name from the binding's own table, then the
// object's first live component of it.
using RefGetFn = Component* (*)(SceneObject*);
// The std::less<> comparator lets find take a string_view, so a lookup builds no std::string that
// would show up in the allocation counts.
const std::map<std::string, RefGetFn, std::less<>>& RefComponentClasses() {
    static const std::map<std::string, RefGetFn, std::less<>> classes = {
        {"Bench.Filler", [](SceneObject* o) -> Component* { return o->GetComponent<Filler>(); }},
        {"Bench.OtherFiller", [](SceneObject* o) -> Component* { return o->GetComponent<OtherFiller>(); }},
        {"Bench.Unit", [](SceneObject* o) -> Component* { return o->GetComponent<Unit>(); }},
    };
    return classes;
}
// Goes from class name to getter, from getter to component, and from component to a ready-made
// userdata in the registry. An unknown class, a missing component and an unlisted one all end in
// nil.
int RefGetComponent(lua_State* L) {
    auto* ro = static_cast<RefObject*>(luaL_checkudata(L, 1, kRefObjectMeta));
    if (!ro->life->object) return luaL_error(L, "destroyed");
    size_t n = 0;
    const char* name = luaL_checklstring(L, 2, &n);
    auto it = RefComponentClasses().find(std::string_view(name, n));
    Component* c = it == RefComponentClasses().end() ? nullptr : it->second(ro->object);
    auto ref = c ? refComponents().find(c) : refComponents().end();
    if (ref == refComponents().end())
        lua_pushnil(L);
    else
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref->second);
    return 1;
}
int RefObjectIndex(lua_State* L) {
    // The pointer is not needed here; the call is made for its type check, which raises an error
    // for a wrong first argument.
    luaL_checkudata(L, 1, kRefObjectMeta);
    const char* key = lua_tostring(L, 2);
    if (key && std::strcmp(key, "GetComponent") == 0)
        lua_pushcfunction(L, RefGetComponent);
    else
        lua_pushnil(L);
    return 1;
}
int RefUnitNewIndex(lua_State* L) {
    Unit* u = CheckRefUnit(L);
    const char* key = lua_tostring(L, 2);
    if (!key || std::strcmp(key, "hp") != 0) return luaL_error(L, "cannot set field");
    u->hp = luaL_checkinteger(L, 3);
    return 0;
}

// ---- the one Lua state of the run -------------------------------------------------------------
struct World {
    LuaState lua;
    Unit* unit = nullptr;
    int callbackRef = LUA_NOREF;

    World() {
        // Has to come before the scene objects below are created, since they must last for the
        // whole run.
        Engine::Reset();
        Log::SetEcho(false);
        // Blocks allocated before this line will be resized and freed by the new function, so the
        // allocator they came from must be based on malloc too.
        lua_setallocf(lua, LuaCountingAlloc, nullptr);
        RegisterEngineBindings(lua);
        Class<Api>(lua, "Bench.Api")
            .function("Zero", &Api::Zero)
            .function("One", &Api::One)
            .function("Three", &Api::Three)
            .function("Reverse", &Api::Reverse)
            .function("Twice", &Api::Twice)
            .staticField("level", &Api::level);
        Class<Unit>(lua, "Bench.Unit").base<Component>().field("hp", &Unit::hp).method("Heal", &Unit::Heal);
        Class<Filler>(lua, "Bench.Filler").base<Component>();
        Class<OtherFiller>(lua, "Bench.OtherFiller").base<Component>();
        unit = SceneObject::Create("unit")->AddComponent<Unit>();
        Push(lua, unit);
        lua_setglobal(lua, "unit");
        SceneObject* parts = SceneObject::Create("parts");
        parts->AddComponent<Filler>();
        parts->AddComponent<OtherFiller>();
        parts->AddComponent<Filler>();
        // Unit goes in last, so a search in order of addition passes three other components first.
        parts->AddComponent<Unit>();
        Push(lua, parts);
        lua_setglobal(lua, "parts");

        lua_State* L = lua;
        lua_newtable(L);
        const luaL_Reg fns[] = {{"Zero", RefZero},       {"One", RefOne},     {"Three", RefThree},
                                {"Reverse", RefReverse}, {"Twice", RefTwice}, {"NewVector", RefNewVector},
                                {nullptr, nullptr}};
        luaL_setfuncs(L, fns, 0);
        // The stack now holds the ref table, this empty class table and, next, its metatable. Each
        // setfield pops the value it stores, lua_setmetatable pops the metatable, and storing
        // "Static" leaves just ref for lua_setglobal.
        lua_newtable(L);  // the class table of the static properties
        lua_newtable(L);
        lua_pushcfunction(L, RefStaticIndex);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, RefStaticNewIndex);
        lua_setfield(L, -2, "__newindex");
        lua_setmetatable(L, -2);
        lua_setfield(L, -2, "Static");
        lua_setglobal(L, "ref");
        luaL_newmetatable(L, kRefVectorMeta);
        lua_pushcfunction(L, RefVectorIndex);
        lua_setfield(L, -2, "__index");
        lua_pop(L, 1);
        luaL_newmetatable(L, kRefUnitMeta);
        lua_pushcfunction(L, RefUnitIndex);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, RefUnitNewIndex);
        lua_setfield(L, -2, "__newindex");
        lua_pop(L, 1);
        // Holds two plain pointers that need no cleanup, so the metatable has no __gc.
        auto* ru = static_cast<RefUnit*>(lua_newuserdatauv(L, sizeof(RefUnit), 0));
        *ru = {unit, unit->lifeline().get()};
        luaL_setmetatable(L, kRefUnitMeta);
        lua_setglobal(L, "refUnit");
        lua_newuserdatauv(L, sizeof(void*), 0);
        // luaL_ref pops the userdata and returns an integer key. The registry entry keeps it from
        // being collected, and its contents are not read anywhere here.
        sceneObjectRef = luaL_ref(L, LUA_REGISTRYINDEX);
        luaL_newmetatable(L, kRefObjectMeta);
        lua_pushcfunction(L, RefObjectIndex);
        lua_setfield(L, -2, "__index");
        lua_pop(L, 1);
        auto* ro = static_cast<RefObject*>(lua_newuserdatauv(L, sizeof(RefObject), 0));
        *ro = {parts, parts->lifeline().get()};
        luaL_setmetatable(L, kRefObjectMeta);
        lua_setglobal(L, "refParts");
        for (auto& c : parts->components()) {
            lua_newuserdatauv(L, sizeof(void*), 0);
            refComponents()[c.get()] = luaL_ref(L, LUA_REGISTRYINDEX);
        }

        // The sum lives in a local captured by the function, so a call does a little arithmetic
        // and allocates nothing for its result.
        lua.DoString("local s = 0 callback = function(a, b) s = s + a + b end");
        lua_getglobal(L, "callback");
        callbackRef = luaL_ref(L, LUA_REGISTRYINDEX);
    }
};

// Built on the first call and kept until the program ends. main makes that call before anything is
// timed.
World& TheWorld() {
    static World world;
    return world;
}

// A Lua function running `body` kCallsPerIteration times, with `setup` before the loop.
LuaFunction Loop(const std::string& setup, const std::string& body) {
    World& w = TheWorld();
    // For setup "local f = ref.One" and body "f(i)" this yields: __loop = function(n) local f =
    // ref.One for i = 1, n do f(i) end end. The lookup happens once per run of the loop, so the
    // body measures the call and not the search for the function.
    w.lua.DoString("__loop = function(n) " + setup + " for i = 1, n do " + body + " end end");
    lua_getglobal(w.lua, "__loop");
    LuaFunction f(w.lua, -1);
    lua_pop(w.lua, 1);
    return f;
}

// Takes the counter readings from before the timed loop and must be called after it. With 500
// iterations there are 500,000 calls, so 1,000,000 new allocations show as 2.00.
void Count(benchmark::State& state, size_t cpp, size_t lua) {
    double calls = static_cast<double>(state.iterations()) * kCallsPerIteration;
    state.counters["new/call"] = static_cast<double>(cppAllocations - cpp) / calls;
    state.counters["lua/call"] = static_cast<double>(luaAllocations - lua) / calls;
}

void RunLua(benchmark::State& state, const std::string& setup, const std::string& body) {
    LuaFunction loop = Loop(setup, body);
    loop.Call(kCallsPerIteration);  // warm: caches, interned strings
    // Read after compiling and warming up, so that one-time allocations stay out of the per-call
    // figures.
    size_t cpp = cppAllocations, lua = luaAllocations;
    for (auto _ : state) loop.Call(kCallsPerIteration);
    Count(state, cpp, lua);
}

struct Row {
    const char* name;
    std::function<void(benchmark::State&)> bound;
    std::function<void(benchmark::State&)> reference;
    double target;  // the ratio to stay within
};

// Copies both strings into the returned function, as the arguments are gone by the time it runs.
// Lua is not touched until then.
std::function<void(benchmark::State&)> Lua(std::string setup, std::string body) {
    return [setup, body](benchmark::State& s) { RunLua(s, setup, body); };
}

void ReferenceCallback(benchmark::State& state) {
    lua_State* L = TheWorld().lua;
    int ref = TheWorld().callbackRef;
    size_t cpp = cppAllocations, lua = luaAllocations;
    for (auto _ : state)
        for (int i = 0; i < kCallsPerIteration; ++i) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
            lua_pushnumber(L, i);
            lua_pushnumber(L, 2.0);
            // lua_pcall removes the function and both arguments and is asked for no results, so
            // the stack is level after each round. On an error the message is on top, where index
            // -1 reads it.
            if (lua_pcall(L, 2, 0, 0) != LUA_OK) throw std::runtime_error(lua_tostring(L, -1));
        }
    Count(state, cpp, lua);
}

LuaFunction CallbackFunction() {
    lua_State* L = TheWorld().lua;
    lua_getglobal(L, "callback");
    LuaFunction f(L, -1);
    lua_pop(L, 1);
    return f;
}

void BoundCallback(benchmark::State& state) {
    LuaFunction f = CallbackFunction();
    size_t cpp = cppAllocations, lua = luaAllocations;
    for (auto _ : state)
        for (int i = 0; i < kCallsPerIteration; ++i) f.Call(static_cast<double>(i), 2.0);
    // The function object was made before the first reading, so only the calls themselves are
    // counted.
    Count(state, cpp, lua);
}

void BoundStdFunctionCallback(benchmark::State& state) {
    lua_State* L = TheWorld().lua;
    lua_getglobal(L, "callback");
    // Converts the Lua function once, ahead of the counter readings, so the cost of building the
    // std::function is left out.
    auto fn = Stack<std::function<void(double, double)>>::Get(L, -1);
    lua_pop(L, 1);
    size_t cpp = cppAllocations, lua = luaAllocations;
    for (auto _ : state)
        for (int i = 0; i < kCallsPerIteration; ++i) fn(static_cast<double>(i), 2.0);
    Count(state, cpp, lua);
}

// main walks this table twice, to register and to print, and finds results by name, so row names
// must be unique. The two callback rows share a reference function but time it separately.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"static function, 0 arguments", Lua("local f = host.Bench.Api.Zero", "f()"),
         Lua("local f = ref.Zero", "f()"), 1.5},
        {"static function, 1 number", Lua("local f = host.Bench.Api.One", "f(i)"),
         Lua("local f = ref.One", "f(i)"), 1.5},
        {"static function, 3 numbers", Lua("local f = host.Bench.Api.Three", "f(i, 2, 3)"),
         Lua("local f = ref.Three", "f(i, 2, 3)"), 1.5},
        {"static function, short string", Lua("local f = host.Bench.Api.Reverse", "f('abcdef')"),
         Lua("local f = ref.Reverse", "f('abcdef')"), 1.5},
        {"static property read", Lua("local T = host.VornEngine.Time", "local x = T.frameCount"),
         Lua("local T = ref.Static", "local x = T.frameCount"), 1.5},
        {"static property write", Lua("local T = host.Bench.Api", "T.level = i"),
         Lua("local T = ref.Static", "T.level = i"), 1.5},
        {"object property read", Lua("local u = unit", "local x = u.hp"),
         Lua("local u = refUnit", "local x = u.hp"), 2.0},
        {"object property write", Lua("local u = unit", "u.hp = i"), Lua("local u = refUnit", "u.hp = i"),
         2.0},
        {"object property, an object", Lua("local u = unit", "local x = u.sceneObject"),
         Lua("local u = refUnit", "local x = u.sceneObject"), 2.0},
        {"object method, 1 argument", Lua("local u = unit", "u:Heal(1)"),
         Lua("local u = refUnit", "u:Heal(1)"), 2.0},
        {"GetComponent by class name", Lua("local o = parts", "local c = o:GetComponent('Bench.Unit')"),
         Lua("local o = refParts", "local c = o:GetComponent('Bench.Unit')"), 2.0},
        {"vector in and out",
         Lua("local f, v = host.Bench.Api.Twice, host.VornEngine.Vector3.New(1, 2, 3)", "local r = f(v)"),
         Lua("local f, v = ref.Twice, ref.NewVector(1, 2, 3)", "local r = f(v)"), 2.5},
        {"vector field read", Lua("local v = host.VornEngine.Vector3.New(1, 2, 3)", "local x = v.y"),
         Lua("local v = ref.NewVector(1, 2, 3)", "local x = v.y"), 2.5},
        {"callback from C++, LuaFunction::Call", BoundCallback, ReferenceCallback, 1.5},
        {"callback from C++, std::function", BoundStdFunctionCallback, ReferenceCallback, 1.5},
    };
    return rows;
}

// Keeps each run's time per call and counters, printed with the ratios at the end.
class Collector : public benchmark::ConsoleReporter {
public:
    struct Result {
        double ns = 0;
        double cpp = 0;
        double lua = 0;
    };
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With repetitions the library also reports aggregates such as mean and median, which
            // are skipped. Repeated runs share a name, so the last one stays.
            if (run.run_type != Run::RT_Iteration) continue;
            Result& r = results[run.benchmark_name()];
            // The adjusted time is per iteration in the run's own unit, and the multiplier is the
            // number of such units in a second. 50 microseconds become 50 / 1e6 * 1e9 / 1000 = 50
            // ns per call.
            r.ns = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9 /
                   kCallsPerIteration;
            auto count = [&](const char* name) {
                auto it = run.counters.find(name);
                return it == run.counters.end() ? 0.0 : it->second.value;
            };
            r.cpp = count("new/call");
            r.lua = count("lua/call");
        }
        // Hands the runs on to the base class, without which the usual console table would not
        // appear.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Result> results;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Builds the state up front, so its construction does not fall into the first benchmark's
    // time.
    TheWorld();
    for (const Row& row : Rows()) {
        benchmark::RegisterBenchmark((std::string(row.name) + "/bound").c_str(), row.bound)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string(row.name) + "/reference").c_str(), row.reference)
            ->Unit(benchmark::kMicrosecond);
    }
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    std::printf("\n%-40s %9s %9s %7s %7s %9s %9s\n", "per call", "bound ns", "ref ns", "ratio", "target",
                "new/call", "lua/call");
    for (const Row& row : Rows()) {
        auto b = collector.results.find(std::string(row.name) + "/bound");
        auto r = collector.results.find(std::string(row.name) + "/reference");
        // A filter on the command line can leave out either half of a pair; such a row is not
        // printed.
        if (b == collector.results.end() || r == collector.results.end()) continue;
        double ratio = b->second.ns / r->second.ns;
        // Both allocation columns belong to the bound side. A row is marked only when it exceeds
        // its target: 60 ns against 30 ns is 2.00 and still passes a target of 2.0.
        std::printf("%-40s %9.1f %9.1f %7.2f %7.1f %9.2f %9.2f%s\n", row.name, b->second.ns, r->second.ns,
                    ratio, row.target, b->second.cpp, b->second.lua, ratio > row.target ? "  over" : "");
    }
    benchmark::Shutdown();
    return 0;
}
