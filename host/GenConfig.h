#pragma once
// The reach of the Lua-facing surface, in three lists: the host types whose members scripts call,
// the callback kinds a Lua function may stand in for, and the members left out of the surface
// (editor-only or other-platform members of engine and base-library types). Types are named by
// their full Lua names. The tests hold the bindings to these lists.
#include <string>
#include <vector>

namespace Qel {

class GenConfig {
public:
    static const std::vector<std::string> LuaCallHost;
    static const std::vector<std::string> HostCallLua;
    // Each entry: the declaring type, the member, and for a method its parameter types in order.
    static const std::vector<std::vector<std::string>> BlackList;
};

}  // namespace Qel
