/*
 * Publishes the static functions of `Crypt` to Lua as `Skynet.Crypt`, without any state of its
 * own. The names `DesDecode` and `MD5` are registered twice each, once per argument list. The
 * modular arithmetic helpers and the constants of the class stay on the C++ side.
 */
#include "platform/PlatformBindings.h"

#include "engine/lua/LuaBinding.h"
#include "platform/Crypt.h"

namespace Skynet {

using namespace VornEngine::Lua;
using Bytes = Crypt::Bytes;

// The casts pick one overload: `&Crypt::MD5` alone names two functions, so the template could not
// deduce its type. `DesDecode` with an output buffer needs a lambda, because its third parameter
// is a non-const reference that must bind to a real `Bytes` object.
void BindCrypt(lua_State* L) {
    Class<Crypt>(L, "Skynet.Crypt")
        .function("RandomKey", &Crypt::RandomKey)
        .function("DesEncode", &Crypt::DesEncode)
        .function("DesDecode", static_cast<Bytes (*)(const Bytes&, const Bytes&)>(&Crypt::DesDecode))
        // The script's string is copied into `output`: only the length comes back.
        .function("DesDecode",
                  [](Bytes key, Bytes text, Bytes output) { return Crypt::DesDecode(key, text, output); })
        .function("HashKey", &Crypt::HashKey)
        .function("HexEncode", &Crypt::HexEncode)
        .function("HexDecode", &Crypt::HexDecode)
        .function("HMAC64", &Crypt::HMAC64)
        .function("HMAC64_str", &Crypt::HMAC64_str)
        .function("HMAC64_MD5", &Crypt::HMAC64_MD5)
        .function("HMAC_HASH", &Crypt::HMAC_HASH)
        .function("MD5", static_cast<Bytes (*)(const Bytes&)>(&Crypt::MD5))
        .function("MD5", static_cast<Bytes (*)(const Bytes&, int32_t, int32_t)>(&Crypt::MD5))
        .function("SHA1", &Crypt::SHA1)
        .function("HMAC_MD5", &Crypt::HMAC_MD5)
        .function("HMAC_SHA1", &Crypt::HMAC_SHA1)
        .function("Base64Encode", &Crypt::Base64Encode)
        .function("Base64Decode", &Crypt::Base64Decode)
        .function("DHExchange", &Crypt::DHExchange)
        .function("DHSecret", &Crypt::DHSecret)
        .function("DHSecret_str", &Crypt::DHSecret_str);
}

}  // namespace Skynet
