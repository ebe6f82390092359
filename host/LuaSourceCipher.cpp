#include "host/LuaSourceCipher.h"

#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/Base64.h"
#include "host/Xxtea.h"

#ifndef VORN_LUA_SOURCE_KEY
#error "VORN_LUA_SOURCE_KEY must be defined by the build"
#endif

namespace ZVFwk::Core {
namespace {

// Bytes to words little-endian, the last word zero-filled.
std::vector<uint32_t> ToWords(std::string_view bytes, size_t n) {
    std::vector<uint32_t> words(n, 0);
    if (bytes.empty()) return words;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(words.data(), bytes.data(), bytes.size());
    } else {
        for (size_t i = 0; i < bytes.size(); ++i)
            words[i / 4] |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << (8 * (i % 4));
    }
    return words;
}

void FromWords(const std::vector<uint32_t>& words, char* out, size_t count) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, words.data(), count);
    } else {
        for (size_t i = 0; i < count; ++i) out[i] = static_cast<char>(words[i / 4] >> (8 * (i % 4)));
    }
}

std::runtime_error LengthError() {
    return std::runtime_error("encrypted Lua source fails the length check (wrong key or damaged file)");
}

}  // namespace

std::string_view LuaSourceCipher::SourceKey() {
    return VORN_LUA_SOURCE_KEY;
}

std::string LuaSourceCipher::Encrypt(std::string_view plain, std::string_view key) {
    if (plain.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("Lua source too large to encrypt");
    size_t n = (plain.size() + 3) / 4 + 1;
    std::vector<uint32_t> words = ToWords(plain, n);
    words[n - 1] = static_cast<uint32_t>(plain.size());
    Xxtea::Encrypt(words.data(), n, Xxtea::MakeKey(key));
    std::string cipher(4 * n, '\0');
    FromWords(words, cipher.data(), cipher.size());
    return VornEngine::Base64::Encode(cipher);
}

std::string LuaSourceCipher::Decrypt(std::string_view text, std::string_view key) {
    std::optional<std::string> cipher = VornEngine::Base64::Decode(text);
    if (!cipher) throw std::runtime_error("encrypted Lua source is not Base64 text");
    // Even an empty source has its length word, so no ciphertext at all is a damaged file.
    if (cipher->empty()) throw LengthError();
    std::vector<uint32_t> words = ToWords(*cipher, (cipher->size() + 3) / 4);
    size_t n = words.size();
    Xxtea::Decrypt(words.data(), n, Xxtea::MakeKey(key));
    // The length word must name a byte count that fits the words before it, less one word.
    uint64_t m = words[n - 1];
    if (m + 7 < 4 * n || m + 4 > 4 * n) throw LengthError();
    std::string plain(m, '\0');
    FromWords(words, plain.data(), m);
    return plain;
}

}  // namespace ZVFwk::Core
