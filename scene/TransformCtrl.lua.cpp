/*
 * Exposes the motion component to Lua: its command object, its callbacks, its methods and two
 * tables of state names. CommandHandle and SetPos are overloaded in C++, so each signature gets a
 * lambda of its own and all of them share one Lua name. The command is shared with the scripts:
 * one that keeps the object it read from the property sees the component's clock advance in it,
 * and a script's write reaches the running motion.
 */
#include "scene/TransformCtrl.h"
#include "engine/SceneObject.h"
#include "engine/lua/LuaBinding.h"
#include "scene/SceneBindings.h"

using namespace VornEngine::Lua;
using VornEngine::Transform;
using VornEngine::Vector3;

void BindTransformCtrl(lua_State* L) {
    using T = TransformCtrl;
    // A new overload of CommandHandle or SetPos in the class stays out of Lua's reach until it
    // gets an entry here. SetPos with two numbers places the object at z 0.
    Class<T>(L, "TransformCtrl")
        .base<VornEngine::Component>()
        .property(
            "command", [](T* t) { return Self(t)->command; },
            [](T* t, std::shared_ptr<commandParam> c) { Self(t)->command = std::move(c); })
        .field("_DirChangeCallback", &T::_DirChangeCallback)
        .field("_StateStartCallback", &T::_StateStartCallback)
        .field("_StateChangeCallback", &T::_StateChangeCallback)
        .field("_StateFinishCallback", &T::_StateFinishCallback)
        .method("CommandHandle", [](T* t, int32_t type) { Self(t)->CommandHandle(type); })
        .method("CommandHandle", [](T* t, int32_t type, Vector3 d) { Self(t)->CommandHandle(type, d); })
        .method("CommandHandle",
                [](T* t, int32_t type, std::vector<Vector3> v) { Self(t)->CommandHandle(type, v); })
        .method("CommandHandle",
                [](T* t, int32_t type, Transform* target) { Self(t)->CommandHandle(type, target); })
        .method("CommandHandle",
                [](T* t, int32_t type, double d, double ct) { Self(t)->CommandHandle(type, d, ct); })
        .method("CommandHandle", [](T* t, int32_t type, double d, double ct,
                                    Vector3 p) { Self(t)->CommandHandle(type, d, ct, p); })
        .method("SetState", &T::SetState)
        .method("GetState", &T::GetState)
        .method("SetSpeed", &T::SetSpeed)
        .method("Pause", &T::Pause)
        .method("Continue", &T::Continue)
        .method("SetDir", &T::SetDir)
        .method("GetDir", &T::GetDir)
        .method("SetPos", [](T* t, float x, float y, float z) { Self(t)->SetPos(x, y, z); })
        .method("SetPos", [](T* t, float x, float y) { Self(t)->SetPos(x, y); })
        .method("SetPos", [](T* t, Vector3 p) { Self(t)->SetPos(p); })
        .method("SetStartPosition", &T::SetStartPosition)
        .method("GetStartPosition", &T::GetStartPosition)
        .method("Move", &T::Move);
    // The entries name enumerators, not numbers, so a renumbered enum carries over, but a new
    // state must be added by hand. SetState and CommandHandle take a plain int32_t, so their
    // signatures do not limit a script to these values.
    Enum<MoveState>(L, "MoveState",
                    {{"Idle", MoveState::Idle},
                     {"Move", MoveState::Move},
                     {"Offset", MoveState::Offset},
                     {"Repel", MoveState::Repel},
                     {"Hitfly", MoveState::Hitfly},
                     {"Blow", MoveState::Blow},
                     {"Hover", MoveState::Hover},
                     {"Rush", MoveState::Rush},
                     {"Back", MoveState::Back},
                     {"Patrol", MoveState::Patrol},
                     {"Follow", MoveState::Follow},
                     {"Dodge", MoveState::Dodge}});
    // These names also stand in the table above, and are the states that run on during a pause; a
    // further state of that kind needs an entry in both.
    Enum<SpecialMoveState>(L, "SpecialMoveState",
                           {{"Offset", SpecialMoveState::Offset},
                            {"Repel", SpecialMoveState::Repel},
                            {"Hitfly", SpecialMoveState::Hitfly},
                            {"Blow", SpecialMoveState::Blow}});
}
