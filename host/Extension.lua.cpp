/*
 * Publishes the functions of Extension to scripts as one table under the name
 * ZVFwk.Core.Extension. Nothing but registration runs here: a later script call goes to the C++
 * function paired with the name. RegisterHostBindings calls this after the engine's classes are
 * bound.
 */
#include "host/HostBindings.h"

#include "engine/Transform.h"
#include "engine/lua/LuaBinding.h"
#include "host/Extension.h"

namespace ZVFwk::Core {

using namespace VornEngine::Lua;

void BindExtension(lua_State* L) {
    // Scripts look the functions up by these strings, so a C++ function can be renamed while its
    // string stays the same, but a changed string breaks the scripts that use it.
    Class<Extension>(L, "ZVFwk.Core.Extension")
        .function("IsNull", &Extension::IsNull)
        // A transform is no Object but dies with its scene object; a destroyed one takes the
        // overload above, as nil.
        .function("IsNull", [](const VornEngine::Transform* t) { return t == nullptr; })
        .function("EncodeMd5", &Extension::EncodeMd5)
        .function("EncodeMd5_byte", &Extension::EncodeMd5_byte)
        .function("bytelen", &Extension::bytelen)
        .function("opcode", &Extension::opcode)
        .function("cpp_code", &Extension::cpp_code)
        .function("lua_code", &Extension::lua_code)
        .function("bytes2string", &Extension::bytes2string)
        .function("bytes2string1", &Extension::bytes2string1)
        .function("CRC16", &Extension::CRC16)
        .function("FoleToCRC16", &Extension::FoleToCRC16)
        .function("ToCRC16", &Extension::ToCRC16)
        .function("EncodeMd5File", &Extension::EncodeMd5File)
        .function("EncodeMd5File_base64", &Extension::EncodeMd5File_base64)
        .function("WriteFile", &Extension::WriteFile)
        .function("CopyDirectory", &Extension::CopyDirectory)
        .function("xxteaDirectory", &Extension::xxteaDirectory)
        .function("EncodeBase64", &Extension::EncodeBase64)
        .function("DecodeBase64", &Extension::DecodeBase64)
        .function("randomkey", &Extension::randomkey)
        .function("dhsecret", &Extension::dhsecret)
        .function("dhexchange", &Extension::dhexchange);
}

}  // namespace ZVFwk::Core
