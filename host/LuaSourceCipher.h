#pragma once
// The encrypted Lua source format: Base64 text of XXTEA ciphertext whose last word is the
// plaintext's byte count. The module loader, loadstring, xxteaDirectory and `vorn-pack lua`
// all read and write it through this class.
#include <string>
#include <string_view>

namespace ZVFwk::Core {

class LuaSourceCipher {
public:
    // The Lua source key (a build setting).
    static std::string_view SourceKey();
    // Plain source bytes to file text; never empty, as the length word is always there.
    static std::string Encrypt(std::string_view plain, std::string_view key = SourceKey());
    // File text to plain source bytes; throws std::runtime_error for text that is not Base64
    // or a ciphertext that fails the length test (an empty one included).
    static std::string Decrypt(std::string_view text, std::string_view key = SourceKey());
};

}  // namespace ZVFwk::Core
