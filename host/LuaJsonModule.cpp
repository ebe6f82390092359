#include "host/LuaNativeModules.h"

extern "C" {
#include <lua5.4/lua-cjson.h>
}

namespace ZVFwk::Core {

int OpenJsonModule(lua_State* L) {
    return luaopen_cjson(L);
}

}  // namespace ZVFwk::Core
