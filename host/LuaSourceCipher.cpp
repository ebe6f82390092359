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

// Base64 decoding straight into the words, for the one-line text that Encrypt writes. Each
// table holds a character's six bits at its place in a group of four; kBad marks the rest.
constexpr uint32_t kBad = 0x80000000u;
struct QuadTables {
    uint32_t t[4][256];
};
constexpr QuadTables MakeQuadTables() {
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QuadTables q{};
    for (int k = 0; k < 4; ++k) {
        for (auto& v : q.t[k]) v = kBad;
        for (uint32_t i = 0; i < 64; ++i) q.t[k][static_cast<uint8_t>(alphabet[i])] = i << (6 * (3 - k));
    }
    return q;
}
constexpr QuadTables kQuad = MakeQuadTables();

inline uint32_t Quad(const uint8_t* s) {
    return kQuad.t[0][s[0]] | kQuad.t[1][s[1]] | kQuad.t[2][s[2]] | kQuad.t[3][s[3]];
}

// False for anything else (white space, misplaced padding, other characters): the general
// decoder then takes the text.
bool DecodeWordsFast(std::string_view text, std::vector<uint32_t>& words, size_t& byteCount) {
    if constexpr (std::endian::native != std::endian::little) return false;
    size_t size = text.size();
    if (size == 0 || size % 4 != 0) return false;
    auto* s = reinterpret_cast<const uint8_t*>(text.data());
    size_t pads = s[size - 1] == '=' ? (s[size - 2] == '=' ? 2 : 1) : 0;
    size_t quads = size / 4 - (pads ? 1 : 0);
    byteCount = size / 4 * 3 - pads;
    words.assign((byteCount + 3) / 4, 0);
    auto* out = reinterpret_cast<uint8_t*>(words.data());
    uint32_t bad = 0;
    for (size_t q = 0; q < quads; ++q, s += 4, out += 3) {
        uint32_t v = Quad(s);
        bad |= v;
        out[0] = static_cast<uint8_t>(v >> 16);
        out[1] = static_cast<uint8_t>(v >> 8);
        out[2] = static_cast<uint8_t>(v);
    }
    if (pads) {
        uint8_t last[4] = {s[0], s[1], pads == 2 ? uint8_t{'A'} : s[2], uint8_t{'A'}};
        uint32_t v = Quad(last);
        bad |= v;
        out[0] = static_cast<uint8_t>(v >> 16);
        if (pads == 1) out[1] = static_cast<uint8_t>(v >> 8);
    }
    return (bad & kBad) == 0;
}

}  // namespace

std::string_view LuaSourceCipher::SourceKey() {
    return VORN_LUA_SOURCE_KEY;
}

std::string LuaSourceCipher::Encrypt(std::string_view plain, std::string_view key) {
    if (plain.empty()) return {};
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
    std::vector<uint32_t> words;
    size_t byteCount = 0;
    if (!DecodeWordsFast(text, words, byteCount)) {
        std::optional<std::string> cipher = VornEngine::Base64::Decode(text);
        if (!cipher) throw std::runtime_error("encrypted Lua source is not Base64 text");
        byteCount = cipher->size();
        words = ToWords(*cipher, (byteCount + 3) / 4);
    }
    if (byteCount == 0) return {};
    size_t n = words.size();
    Xxtea::Decrypt(words.data(), n, Xxtea::MakeKey(key));
    // The length word must name a byte count that fits the words before it, less one word.
    uint64_t m = words[n - 1];
    if (m + 7 < 4 * n || m + 4 > 4 * n)
        throw std::runtime_error("encrypted Lua source fails the length check (wrong key or damaged file)");
    std::string plain(m, '\0');
    FromWords(words, plain.data(), m);
    return plain;
}

}  // namespace ZVFwk::Core
