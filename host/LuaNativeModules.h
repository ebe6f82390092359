#pragma once
// The native Lua modules that LuaLoader registers: "json" (lua-cjson's encode and decode),
// "pb" (protobuf messages of loaded descriptor sets as Lua tables) and "lz4" (LZ4 frames).
// Each is a module opener for package.preload: it leaves the module table on the stack.
#include <lua.hpp>

namespace ZVFwk::Core {

// json.encode(value) -> text, json.decode(text) -> value, and the rest of lua-cjson's table.
int OpenJsonModule(lua_State* L);
// pb.load(descriptor_set_bytes) -> true; pb.encode(type_name, table) -> bytes;
// pb.decode(type_name, bytes) -> table.
int OpenPbModule(lua_State* L);
// lz4.compress(bytes) -> LZ4 frame; lz4.decompress(frame) -> bytes.
int OpenLz4Module(lua_State* L);

}  // namespace ZVFwk::Core
