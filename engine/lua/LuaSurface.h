#pragma once
// What a script can reach, asked by full name: which names are bound as classes, value types or
// enumerations, and whether a name has a member. The binders record each name as they bind it;
// the tests walk the surface with these.
#include <lua.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace VornEngine::Lua {

struct ClassInfo;
struct ValueTypeInfo;

enum class BoundKind { None, Class, ValueType, Enum };

// Called by the binders.
void RecordBoundClass(lua_State* L, const ClassInfo* cls);
void RecordBoundValueType(lua_State* L, const ValueTypeInfo* info);
void RecordBoundEnum(lua_State* L, const std::string& dottedName);

BoundKind KindOf(lua_State* L, std::string_view dottedName);
// Every full name bound in this state, sorted.
std::vector<std::string> BoundNames(lua_State* L);
// A static member (function, field, static property or enumeration value) of the class table, an
// instance member (method, property) of the class or one of its bases, or a value type's field,
// property, method or metamethod ("__add").
bool HasMember(lua_State* L, std::string_view dottedName, std::string_view member);

}  // namespace VornEngine::Lua
