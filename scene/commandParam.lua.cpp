/*
 * Lets scripts build commands, read and write their members and call the initialisers. The
 * DataInit overloads share one Lua name, with a lambda for each argument list. The target is a
 * property, not a field, because the command stores a handle to the scene object and looks the
 * transform up at each read.
 */
#include "scene/commandParam.h"
#include "engine/SceneObject.h"
#include "engine/lua/LuaBinding.h"
#include "scene/SceneBindings.h"

using namespace VornEngine::Lua;
using VornEngine::Transform;
using VornEngine::Vector3;

void BindcommandParam(lua_State* L) {
    using C = commandParam;
    // A command built here moves nothing by itself: a script assigns it to the command property of
    // a TransformCtrl, and both then share the one object.
    Class<C>(L, "commandParam")
        .constructor<>()
        .field("l_pos", &C::l_pos)
        .field("d_pos", &C::d_pos)
        .field("command_type", &C::command_type)
        .field("duration", &C::duration)
        .field("ct", &C::ct)
        .property("targetTransform", &C::targetTransform, &C::SetTargetTransform)
        .method("DataInit", [](C* c, int32_t type) { Self(c)->DataInit(type); })
        .method("DataInit", [](C* c, int32_t type, Vector3 d) { Self(c)->DataInit(type, d); })
        .method("DataInit", [](C* c, int32_t type, std::vector<Vector3> v) { Self(c)->DataInit(type, v); })
        .method("DataInit", [](C* c, int32_t type, double d, double ct) { Self(c)->DataInit(type, d, ct); })
        .method("DataInit",
                [](C* c, int32_t type, double d, double ct, Vector3 p) { Self(c)->DataInit(type, d, ct, p); })
        .method("DateInitObject", [](C* c, Transform* t) { Self(c)->DateInitObject(t); });
}
