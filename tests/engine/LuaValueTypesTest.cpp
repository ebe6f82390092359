// The engine's value types from Lua: arithmetic, helpers and fields, values as copies, a
// transform's placement, and the preferences store.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/SceneObject.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "tests/testkit/LuaFixture.h"
#include "tests/testkit/TempFolder.h"

using namespace VornEngine;
using namespace VornEngine::Lua;

namespace {

// Runs short Lua scripts against the bound value types, transforms and preferences, and compares
// each result's text with a table of expectations. SetUp resets the engine and puts the classes
// into short globals such as V3 and Q, which the scripts use. The tests hand their rows to Expect
// one by one in a single Lua state, so a row can lean on what earlier rows left behind. In the
// transform and preferences tables the order of the rows is therefore part of the test.
class LuaValueTypesTest : public VornTest::LuaFixture {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        RegisterEngineBindings(lua);
        // near allows an error under 1e-4, for results that pass through angles and pick up float
        // rounding; the other rows compare exact text.
        lua.DoString(
            "V2, V3, V4 = host.VornEngine.Vector2, host.VornEngine.Vector3, host.VornEngine.Vector4 "
            "Q, C, R = host.VornEngine.Quaternion, host.VornEngine.Color, host.VornEngine.Rect "
            "B, Ray, Ray2D = host.VornEngine.Bounds, host.VornEngine.Ray, host.VornEngine.Ray2D "
            "function near(a, b) return math.abs(a - b) < 1e-4 end");
    }
    // A leading '!' in expected turns the comparison into a search for the rest of the text within
    // the error, so the full message, which may carry a position, need not be spelled out.
    void Expect(const char* code, const char* expected) {
        std::string got = Run(code);
        if (expected[0] == '!')
            EXPECT_NE(got.find(expected + 1), std::string::npos) << code << "\n  gave " << got;
        else
            EXPECT_EQ(got, expected) << code;
        // Checked after failing scripts too: a value left on the stack would shift the state that
        // the next row starts from.
        EXPECT_EQ(lua_gettop(lua), 0) << code;
    }
};

TEST_F(LuaValueTypesTest, ArithmeticAndHelpers) {
    // Some results turn on clamping, defaults or edges. Lerp with t = 2 stops at 10 while
    // LerpUnclamped goes on to 20. C.New(1, 0.5, 0) gets alpha 1, so doubling it gives alpha 2. A
    // Rect excludes its far edge, so x = 10 is outside a width of 10, while Bounds includes its
    // own: (1, 1, 1) is inside a box of size 2. A Ray scales its direction to length 1, so (0, 0,
    // 5) and GetPoint(2) move 2 along z, not 10.
    const struct {
        const char* code;
        const char* expected;  // the result, or "!" and a part of the error
    } cases[] = {
        {"return V3.New(1, 2, 3) + V3.New(1, 1, 1)", "(2, 3, 4)"},
        {"return V3.New(1, 2, 3) - V3.New(1, 1, 1)", "(0, 1, 2)"},
        {"return V3.New(1, 2, 3) * 2", "(2, 4, 6)"},
        {"return 2 * V3.New(1, 2, 3)", "(2, 4, 6)"},
        {"return V3.New(2, 4, 6) / 2", "(1, 2, 3)"},
        {"return -V3.New(1, -2, 0.5)", "(-1, 2, -0.5)"},
        {"return V3.New(1, 2, 3) == V3.New(1, 2, 3)", "true"},
        {"return V3.New(1, 2, 3) == V3.New(1, 2, 4)", "false"},
        {"return V3.New(1, 2, 3) == V2.New(1, 2)", "false"},
        {"return V3.New(0, 3, 4).magnitude", "5.0"},
        {"return V3.New(0, 3, 4).sqrMagnitude", "25.0"},
        {"return V3.New(0, 0, 9).normalized", "(0, 0, 1)"},
        {"return V3.New(0, 0, 0).normalized", "(0, 0, 0)"},
        {"return V3.Dot(V3.New(1, 2, 3), V3.New(4, 5, 6))", "32.0"},
        {"return V3.Cross(V3.New(1, 0, 0), V3.New(0, 1, 0))", "(0, 0, 1)"},
        {"return V3.Distance(V3.New(1, 1, 1), V3.New(1, 1, 3))", "2.0"},
        {"return V3.Lerp(V3.New(0, 0, 0), V3.New(10, 0, 0), 2)", "(10, 0, 0)"},
        {"return V3.LerpUnclamped(V3.New(0, 0, 0), V3.New(10, 0, 0), 2)", "(20, 0, 0)"},
        {"return V3.Max(V3.New(1, 5, 2), V3.New(3, 0, 2))", "(3, 5, 2)"},
        {"return V3.New()", "(0, 0, 0)"},
        {"return V2.New(3, 4).magnitude + V2.New(1, 1).x", "6.0"},
        {"return V2.Scale(V2.New(2, 3), V2.New(4, 5))", "(8, 15)"},
        {"return V4.New(1, 2, 3, 4) * 0.5", "(0.5, 1, 1.5, 2)"},
        {"return Q.identity() * V3.New(1, 2, 3)", "(1, 2, 3)"},
        {"local v = Q.Euler(0, 90, 0) * V3.New(0, 0, 1) return near(v.x, 1) and near(v.z, 0)", "true"},
        {"local q = Q.AngleAxis(90, V3.New(0, 1, 0)) return near(Q.Angle(q, Q.identity()), 90)", "true"},
        {"local q = Q.Euler(V3.New(10, 20, 30)) local e = q.eulerAngles "
         "return near(e.x, 10) and near(e.y, 20) and near(e.z, 30)",
         "true"},
        {"local q = Q.Euler(0, 45, 0) local r = q * Q.Inverse(q) return near(r.w, 1)", "true"},
        {"return C.New(1, 0.5, 0) * 2", "RGBA(2, 1, 0, 2)"},
        {"return C.New(1, 1, 1, 1) * C.New(0.5, 0.5, 0.5, 0.5)", "RGBA(0.5, 0.5, 0.5, 0.5)"},
        {"return C.Lerp(C.New(0, 0, 0, 0), C.New(1, 1, 1, 1), 0.5).g", "0.5"},
        {"local r = R.New(0, 0, 10, 4) return tostring(r.center) .. tostring(r:Contains(V2.New(10, 1)))",
         "(5, 2)false"},
        {"return R.MinMaxRect(1, 2, 4, 6)", "Rect(1, 2, 3, 4)"},
        {"return R.New(0, 0, 2, 2):Overlaps(R.New(1, 1, 2, 2))", "true"},
        {"local b = B.New(V3.New(0, 0, 0), V3.New(2, 2, 2)) b:Encapsulate(V3.New(3, 0, 0)) return b.max",
         "(3, 1, 1)"},
        {"local b = B.New(V3.New(0, 0, 0), V3.New(2, 2, 2)) return b:Contains(V3.New(1, 1, 1)) and "
         "not b:Contains(V3.New(1.5, 0, 0))",
         "true"},
        {"return Ray.New(V3.New(1, 0, 0), V3.New(0, 0, 5)):GetPoint(2)", "(1, 0, 2)"},
        {"return Ray2D.New(V2.New(0, 0), V2.New(3, 0)).direction", "(1, 0)"},
        // Mistakes are errors, not wrong values.
        {"return V3.New(1, 2, 3) + 1", "!bad argument #2 (VornEngine.Vector3 expected, got number)"},
        {"return V3.New(1, 2, 3) * V3.New(1, 2, 3)", "!no overload of '__mul'"},
        {"return V3.New(1, 2)", "(1, 2, 0)"},
        {"return V3.New(1, 'x')", "!number expected, got string"},
        {"return Q.New(1, 2)", "!all four components or none"},
        {"return Q.New()", "(0, 0, 0, 1)"},
        {"return C.New()", "RGBA(1, 1, 1, 1)"},
        {"return C.New(1, 0)", "!r, g and b"},
        {"return B.New(V3.New(1, 1, 1))", "Center: (1, 1, 1), Extents: (0, 0, 0)"},
        {"return V3.New(1, 2, 3).w", "nil"},
        {"local v = V3.New() v.w = 1", "!cannot set field 'w' of VornEngine.Vector3"},
        {"local v = V3.New() v.x = 'a'", "!number expected, got string"},
        {"return V3.Dot(V2.New(), V3.New())", "!VornEngine.Vector3 expected, got VornEngine.Vector2"},
        {"return V3.Dot(io.stdout, V3.New())", "!VornEngine.Vector3 expected, got userdata"},
        // The metamethods called on values that are not ours, and a foreign value dressed in a copy
        // of the metatable: errors or nil, never a read of foreign memory.
        {"return getmetatable(V3.New()).__index(io.stdout, 'x')", "nil"},
        {"getmetatable(V3.New()).__newindex(io.stdout, 'x', 1)", "!cannot set field 'x' of userdata"},
        {"return getmetatable(V3.New()).__eq(io.stdout, V3.New())", "false"},
        {"local mt = getmetatable(io.stdout) for k, v in pairs(getmetatable(V3.New())) do mt[k] = v end "
         "return io.stdout.x",
         "!VornEngine.Vector3 expected, got userdata"},
    };
    // Order matters at the end of the table: the last row overwrites entries in the metatable of
    // io.stdout, which Lua's file handles share. A later row that used a file handle in this state
    // would meet Vector3's metamethods instead of its own.
    for (auto& c : cases) Expect(c.code, c.expected);
}

TEST_F(LuaValueTypesTest, ValuesAreCopies) {
    SceneObject* go = SceneObject::Create("mover");
    // Lua gets the same object that C++ holds in go, so a write through g.transform can be checked
    // from both sides.
    Push(lua, go);
    lua_setglobal(lua, "g");
    // In the third row p is changed to x = 7 after it was assigned, and the transform must still
    // read (1, 2, 3): the assignment stored the numbers and kept no link to p. The second row is
    // the reverse case, where changing a value read from the transform leaves the transform at
    // zero.
    const struct {
        const char* code;
        const char* expected;
    } cases[] = {
        // A write to a copy leaves the original alone, in Lua and in C++.
        {"local a = V3.New(1, 2, 3) local b = a b = b + V3.New(1, 1, 1) return a", "(1, 2, 3)"},
        {"local p = g.transform.localPosition p.x = 9 return g.transform.localPosition", "(0, 0, 0)"},
        {"local p = V3.New(1, 2, 3) g.transform.localPosition = p p.x = 7 return g.transform.localPosition",
         "(1, 2, 3)"},
        {"local b = B.New(V3.New(), V3.New(2, 2, 2)) local c = b.center c.x = 5 return b.center",
         "(0, 0, 0)"},
    };
    for (auto& c : cases) Expect(c.code, c.expected);
    // Relies on the third row being the last to write localPosition. The extra parentheses keep
    // the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(go->transform().localPosition, (Vector3{1, 2, 3}));
}

TEST_F(LuaValueTypesTest, TransformPlacementLocalAndWorld) {
    SceneObject* parent = SceneObject::Create("parent");
    // The child is created under parent, so its world placement combines its own local values with
    // the parent's.
    SceneObject* child = SceneObject::Create("child", parent);
    Push(lua, parent);
    lua_setglobal(lua, "p");
    Push(lua, child);
    lua_setglobal(lua, "c");
    // Each row starts from the pose the previous one left. With the parent at 10 and the child's
    // local x at 1, the world x is 11; setting the world position to 0 then needs a local x of
    // -10. Once the parent is turned by 90 degrees, a world angle of 0 needs a local one of -90,
    // which may also read as 270. The TransformPoint row clears the rotations and sets the
    // positions again, so 10 + 1 + 1 = 12, and the row after it undoes exactly that.
    const struct {
        const char* code;
        const char* expected;
    } cases[] = {
        {"p.transform.localPosition = V3.New(10, 0, 0) c.transform.localPosition = V3.New(1, 0, 0) "
         "return c.transform.position",
         "(11, 0, 0)"},
        {"c.transform.position = V3.New(0, 0, 0) return c.transform.localPosition", "(-10, 0, 0)"},
        {"p.transform.localScale = V3.New(2, 2, 2) return c.transform.lossyScale", "(2, 2, 2)"},
        {"p.transform.localScale = V3.New(1, 1, 1) p.transform.localRotation = Q.Euler(0, 90, 0) "
         "local e = c.transform.rotation.eulerAngles return near(e.y, 90)",
         "true"},
        {"c.transform.eulerAngles = V3.New(0, 0, 0) local e = c.transform.localEulerAngles "
         "return near(e.y, 270) or near(e.y, -90)",
         "true"},
        {"p.transform.localEulerAngles = V3.New(0, 0, 0) c.transform.localEulerAngles = V3.New(0, 0, 0) "
         "p.transform.localPosition = V3.New(10, 0, 0) c.transform.localPosition = V3.New(1, 0, 0) "
         "return c.transform:TransformPoint(V3.New(1, 0, 0))",
         "(12, 0, 0)"},
        {"return c.transform:InverseTransformPoint(V3.New(12, 0, 0))", "(1, 0, 0)"},
        {"c.transform.lossyScale = V3.New()", "!cannot set field 'lossyScale'"},
    };
    for (auto& c : cases) Expect(c.code, c.expected);
}

TEST_F(LuaValueTypesTest, PreferencesStoreStringsIntsAndFloats) {
    VornTest::TempFolder dir;
    // The path is set before the store is closed, so the next use of Preferences opens it in the
    // temporary folder and does not go on with one opened earlier.
    Application::SetWritableDataPath(dir.str());
    Preferences::Close();
    // Reads convert between types where the stored value allows it and otherwise return the
    // default. The integer -42 reads as the string "-42" and as the float -42.0, but 0.25 does not
    // read as an integer and gives 7, and "12abc" gives the default 3, not 12. With no default
    // given, a missing integer is 0. 2^40 does not fit a 32-bit integer and is an error, not a
    // truncated value.
    const struct {
        const char* code;
        const char* expected;
    } cases[] = {
        {"local P = host.VornEngine.Preferences P.SetString('s', 'a\\0b') return P.GetString('s') == 'a\\0b'",
         "true"},
        {"return host.VornEngine.Preferences.GetString('missing', 'dflt')", "dflt"},
        {"local P = host.VornEngine.Preferences P.SetInt('i', -42) return P.GetInt('i') .. P.GetString('i')",
         "-42-42"},
        {"local P = host.VornEngine.Preferences P.SetFloat('f', 0.25) return P.GetFloat('f')", "0.25"},
        {"return host.VornEngine.Preferences.GetInt('s', 7)", "7"},
        {"return host.VornEngine.Preferences.GetInt('f', 7)", "7"},
        {"return host.VornEngine.Preferences.GetInt('missing')", "0"},
        {"return host.VornEngine.Preferences.GetFloat('i')", "-42.0"},
        {"local P = host.VornEngine.Preferences P.SetString('n', '12abc') return P.GetInt('n', 3)", "3"},
        {"return host.VornEngine.Preferences.SetInt('big', 2^40)", "!integer in range"},
        {"local P = host.VornEngine.Preferences return tostring(P.HasKey('i')) .. tostring(P.HasKey('nope'))",
         "truefalse"},
        {"local P = host.VornEngine.Preferences P.DeleteKey('i') return P.HasKey('i')", "false"},
        {"host.VornEngine.Preferences.Save() return 1", "1"},
    };
    // The rows build on each other: 'i' is set, read as a float, then deleted, and Save comes last
    // so that the file holds the final state.
    for (auto& c : cases) Expect(c.code, c.expected);
    // What was saved is in the file: a fresh open reads it back.
    Preferences::Close();
    // The value was stored from Lua as a float and is read here as a string, so this checks the
    // text form as well as the saving.
    EXPECT_EQ(Preferences::GetString("f"), "0.25");
    // The deletion has to survive the reopening too, not just the values that were set.
    EXPECT_FALSE(Preferences::HasKey("i"));
    // Closes the store while dir, a local of this test, still exists.
    Preferences::Close();
}

}  // namespace
