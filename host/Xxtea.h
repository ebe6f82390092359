#pragma once
// XXTEA, the corrected block TEA of Wheeler and Needham: encrypts or decrypts an array of
// 32-bit words in place under a 128-bit key. LuaSourceCipher builds the Lua source format on it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ZVFwk::Core {

class Xxtea {
public:
    using Key = std::array<uint32_t, 4>;

    // Key bytes cut to 16 or filled up with zero bytes, read as four little-endian words.
    static Key MakeKey(std::string_view bytes);
    // Fewer than two words are left unchanged.
    static void Encrypt(uint32_t* words, size_t n, const Key& key);
    static void Decrypt(uint32_t* words, size_t n, const Key& key);
};

}  // namespace ZVFwk::Core
