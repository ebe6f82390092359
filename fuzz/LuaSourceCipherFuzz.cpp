// The encrypted Lua source decoder on any text; what it decodes encrypts and decodes back to
// the same bytes, and any bytes encrypt to a text that decodes to them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/LuaSourceCipher.h"

using ZVFwk::Core::LuaSourceCipher;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // The build's key, so that the seeds are files as vorn-pack writes them.
    const std::string_view key = LuaSourceCipher::SourceKey();
    try {
        std::string plain = LuaSourceCipher::Decrypt(input, key);
        if (LuaSourceCipher::Decrypt(LuaSourceCipher::Encrypt(plain, key), key) != plain) std::abort();
    } catch (const std::runtime_error&) {
    }
    if (LuaSourceCipher::Decrypt(LuaSourceCipher::Encrypt(input, key), key) != input) std::abort();
    return 0;
}
