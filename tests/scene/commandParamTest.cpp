// commandParam's initialisers from Lua (each sets only what it names), its target that reads as
// nil once the object is gone, and VornEngineObjectExtention.IsNull.
#include "tests/scene/SceneLuaFixture.h"

namespace {

// Drives the command object through Lua snippets and compares the text that Lua gives back. SetUp
// adds two helpers to the fixture's machine: one builds an object filled with marker values, the
// other prints its members as one line. The tests either build their object within one expression
// or keep it in a Lua global, so that later checks can read it after an engine object was
// destroyed.
class commandParamTest : public SceneLuaFixture {
protected:
    void SetUp() override {
        SceneLuaFixture::SetUp();
        // The markers differ from member to member (type 9, d 8, l 7, duration 6, ct 5), so the
        // printed line shows which one an initialiser touched.
        lua.DoString(R"(
            function fields(c)
                return string.format('%d d=%g,%g,%g l=%g,%g,%g %g %g', c.command_type, c.d_pos.x, c.d_pos.y,
                    c.d_pos.z, c.l_pos.x, c.l_pos.y, c.l_pos.z, c.duration, c.ct)
            end
            function fresh()
                local c = host.commandParam.New()
                c.l_pos = V(7, 7, 7) c.d_pos = V(8, 8, 8) c.command_type = 9 c.duration = 6 c.ct = 5
                return c
            end
        )");
    }
};

// A lone vector goes to d_pos, the first two of a list go to d_pos and l_pos, and two numbers go
// to duration and ct; whatever a call leaves out must still show its marker.
TEST_F(commandParamTest, EachInitialiserSetsOnlyTheMembersItNames) {
    struct Case {
        const char* init;
        const char* fields;
    } cases[] = {
        {"c:DataInit(3)", "3 d=8,8,8 l=7,7,7 6 5"},
        {"c:DataInit(3, V(1, 2, 3))", "3 d=1,2,3 l=7,7,7 6 5"},
        {"c:DataInit(3, {V(1, 2, 3), V(4, 5, 6), V(0, 0, 0)})", "3 d=1,2,3 l=4,5,6 6 5"},
        {"c:DataInit(3, 1.5, 0.25)", "3 d=8,8,8 l=7,7,7 1.5 0.25"},
        {"c:DataInit(3, 1.5, 0.25, V(1, 2, 3))", "3 d=1,2,3 l=7,7,7 1.5 0.25"},
        // Doubles are stored as floats; one beyond the float range as an infinity.
        {"c:DataInit(3, 0.1, 1e300)", "3 d=8,8,8 l=7,7,7 0.1 inf"},
        {"c:DateInitObject(nil)", "9 d=8,8,8 l=7,7,7 6 5"},
    };
    for (auto& c : cases) {
        // A function called on the spot packs the statements into the one expression that Eval
        // takes, with a fresh object for each case.
        std::string got =
            Eval(std::string("(function() local c = fresh() ") + c.init + " return fields(c) end)()");
        EXPECT_EQ(got, c.fields) << c.init;
    }
    EXPECT_EQ(Eval("pcall(function() fresh():DataInit(3, {V(1, 2, 3)}) end)"), "false");
    // A list with one vector raises an error, and the type must still be 9, not 3: the failed call
    // may not leave the object half set.
    EXPECT_EQ(
        Eval("(function() local c = fresh() pcall(c.DataInit, c, 3, {V(1, 2, 3)}) return fields(c) end)()"),
        "9 d=8,8,8 l=7,7,7 6 5");
}

TEST_F(commandParamTest, TheTargetReadsAsNilOnceItsObjectIsGone) {
    auto* target = VornEngine::SceneObject::Create("target");
    // `c` is a global so that it outlives this chunk and the Evals below can reach it.
    lua.DoString(R"(
        c = host.commandParam.New()
        c:DateInitObject(host.VornEngine.SceneObject.Find('target').transform)
    )");
    EXPECT_EQ(Eval("c.targetTransform.sceneObject.name"), "target");
    // DateInitObject sets no type, so this is the value a new object starts with.
    EXPECT_EQ(Eval("c.command_type"), "0");
    // No Step follows: the very next read must already give nil.
    VornEngine::Object::DestroyAtOnce(target);
    EXPECT_EQ(Eval("c.targetTransform"), "nil");
    lua.DoString("c.targetTransform = mover.transform");
    EXPECT_EQ(Eval("c.targetTransform.sceneObject.name"), "mover");
}

TEST_F(commandParamTest, IsNullIsTrueForAbsentAndDestroyedEngineObjects) {
    lua.DoString(R"(
        IsNull = host.VornEngineObjectExtention.IsNull
        o = host.VornEngine.SceneObject.New('o')
        t = o.transform
    )");
    EXPECT_EQ(Eval("IsNull(nil)"), "true");
    EXPECT_EQ(Eval("IsNull(o)"), "false");
    EXPECT_EQ(Eval("IsNull(t)"), "false");
    EXPECT_EQ(Eval("IsNull(mover)"), "false");
    // The globals o and t keep their Lua values after this, so comparing them with nil would not
    // reveal the loss; IsNull has to.
    lua.DoString("host.VornEngine.Object.Destroy(o)");
    Step();
    EXPECT_EQ(Eval("IsNull(o)"), "true");
    EXPECT_EQ(Eval("IsNull(t)"), "true") << "a transform outlived its object";
    // pcall gives false when the call raises an error: an argument of the wrong kind is refused
    // instead of being answered with true or false.
    EXPECT_EQ(Eval("pcall(IsNull, {})"), "false") << "a table passed for an engine object";
    EXPECT_EQ(Eval("pcall(IsNull, host.commandParam.New())"), "false") << "a plain host object passed";
}

}  // namespace
