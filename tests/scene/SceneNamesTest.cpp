// The scene classes as scripts reach them: every class, member and enumeration under its name.
#include "tests/scene/SceneLuaFixture.h"

namespace {

// Checks that Lua finds the scene classes, their members and enumeration values under the expected
// names, by evaluating small expressions. The one test goes from method names to fields written in
// Lua and read back, then to the defaults of a new component and to enumeration values. The empty
// log at the end shows that nothing was reported on the way.
class SceneNamesTest : public SceneLuaFixture {};

TEST_F(SceneNamesTest, EveryMemberAnswersUnderItsName) {
    for (const char* method : {"CommandHandle", "SetState", "GetState", "SetSpeed", "Pause", "Continue",
                               "SetDir", "GetDir", "SetPos", "SetStartPosition", "GetStartPosition", "Move"})
        EXPECT_EQ(Eval(std::string("type(mover.") + method + ")"), "function") << method;
    for (const char* method : {"DataInit", "DateInitObject"})
        EXPECT_EQ(Eval(std::string("type(host.commandParam.New().") + method + ")"), "function") << method;
    EXPECT_EQ(Eval("type(host.VornEngineObjectExtention.IsNull)"), "function");
    // Fields read and write; the callbacks start unset.
    lua.DoString(R"(
        c = host.commandParam.New()
        c.l_pos = V(1, 2, 3) c.d_pos = V(4, 5, 6) c.command_type = 7 c.duration = 0.5 c.ct = 0.25
        c.targetTransform = mover.transform
        mover.command = c
    )");
    // 3 + 4 + 7 = 14, printed as "14.0" because the vector parts are floats in Lua.
    EXPECT_EQ(Eval("mover.command.l_pos.z + mover.command.d_pos.x + mover.command.command_type"), "14.0");
    EXPECT_EQ(Eval("mover.command.duration + mover.command.ct"), "0.75");
    EXPECT_EQ(Eval("rawequal(mover.command.targetTransform, mover.transform)"), "true");
    EXPECT_EQ(ctrl->command->command_type, 7)
        << "the command is a reference: the component sees Lua's object";
    // The fixture has already set the callbacks of `mover`, so their unset state needs a second
    // component.
    lua.DoString("mover2 = host.VornEngine.SceneObject.New('m2'):AddComponent('TransformCtrl')");
    for (const char* callback :
         {"_DirChangeCallback", "_StateStartCallback", "_StateChangeCallback", "_StateFinishCallback"})
        EXPECT_EQ(Eval(std::string("mover2.") + callback), "nil") << callback;
    // Three values joined without a separator: command type 0, direction x 1.0 and state 0.
    EXPECT_EQ(Eval("mover2.command.command_type .. mover2:GetDir().x .. mover2:GetState()"), "01.00");
    struct Member {
        const char* name;
        int value;
    } members[] = {
        {"MoveState.Idle", 0},          {"MoveState.Move", 1},          {"MoveState.Offset", 2},
        {"MoveState.Repel", 10},        {"MoveState.Hitfly", 11},       {"MoveState.Blow", 12},
        {"MoveState.Hover", 13},        {"MoveState.Rush", 14},         {"MoveState.Back", 15},
        {"MoveState.Patrol", 28},       {"MoveState.Follow", 29},       {"MoveState.Dodge", 30},
        {"SpecialMoveState.Offset", 2}, {"SpecialMoveState.Repel", 10}, {"SpecialMoveState.Hitfly", 11},
        {"SpecialMoveState.Blow", 12}};
    for (auto& m : members) EXPECT_EQ(Eval(std::string("host.") + m.name), std::to_string(m.value)) << m.name;
    EXPECT_EQ(logs.size(), 0u);
}

}  // namespace
