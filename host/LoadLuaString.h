#pragma once
// Compiles Lua text in the shared machine.
#include <string_view>

#include "engine/Component.h"
#include "engine/lua/LuaRef.h"

namespace ZVFwk::Core {

class LoadLuaString : public VornEngine::Component {
public:
    // The function compiled from `text` in ZVLuaEnv's machine under the chunk name "chunk",
    // with the global environment. Text only: a precompiled binary chunk is refused, since a
    // malformed one can break the machine. A syntax error throws LuaError with Lua's message.
    VornEngine::Lua::LuaFunction LoadString(std::string_view text);
};

}  // namespace ZVFwk::Core
