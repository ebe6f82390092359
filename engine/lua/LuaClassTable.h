#pragma once
// The Lua side of a bound class: its metatable for instances (methods, getters, setters)
// and its class table under the root table "host" (static functions and fields). A member is
// looked up in these tables on its first use and then found through a cache of the metatable, so
// a script that rewires the tables afterwards is not seen; a binding empties the caches.
#include <lua.hpp>

#include <string_view>

namespace VornEngine::Lua {

struct ClassInfo;

// Pushes the instance metatable of `cls` in this state, making it on first use.
void PushClassMetatable(lua_State* L, const ClassInfo* cls);
// Pushes the table at host.<dotted name>, making missing tables on the way.
void PushClassTable(lua_State* L, std::string_view dottedName);
// Pushes the table of static getters or setters of the class table at idx.
void PushStaticAccessors(lua_State* L, int classTableIdx, const char* which);
// Pushes the table of methods, getters or setters of the instance metatable of `cls`.
void PushMemberTable(lua_State* L, const ClassInfo* cls, const char* which);
// Sets __index and __newindex of a value type's metatable (at idx): its fields, properties and
// methods, found through a cache as a class's members are.
void SetValueMetamethods(lua_State* L, int metatableIdx);
// Empties the caches through which members are found (filled on first use), after a binding
// changed the member tables or a class's bases. PushStaticAccessors and PushMemberTable call it.
void MemberTablesChanged(lua_State* L);

}  // namespace VornEngine::Lua
