#include "engine/Base64.h"

#include <array>
#include <cstdint>

namespace VornEngine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kSkip = -2, kBad = -1, kPad = -3;

constexpr std::array<int8_t, 256> MakeTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = kBad;
    for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    for (char c : {' ', '\t', '\r', '\n', '\f', '\v'}) t[static_cast<uint8_t>(c)] = kSkip;
    t['='] = kPad;
    return t;
}
constexpr auto kTable = MakeTable();

// Each table holds a character's six bits at its place in a group of four; kBadBits marks the
// characters outside the alphabet.
constexpr uint32_t kBadBits = 0x80000000u;
struct QuadTables {
    uint32_t t[4][256];
};
constexpr QuadTables MakeQuadTables() {
    QuadTables q{};
    for (int k = 0; k < 4; ++k) {
        for (auto& v : q.t[k]) v = kBadBits;
        for (uint32_t i = 0; i < 64; ++i) q.t[k][static_cast<uint8_t>(kAlphabet[i])] = i << (6 * (3 - k));
    }
    return q;
}
constexpr QuadTables kQuad = MakeQuadTables();

inline uint32_t Quad(const uint8_t* s) {
    return kQuad.t[0][s[0]] | kQuad.t[1][s[1]] | kQuad.t[2][s[2]] | kQuad.t[3][s[3]];
}

// One-line padded text, four characters at a time; false hands anything else (white space,
// misplaced padding, other characters) to the general decoder.
bool DecodeFast(std::string_view text, std::string& out) {
    size_t size = text.size();
    if (size == 0 || size % 4 != 0) return false;
    auto* s = reinterpret_cast<const uint8_t*>(text.data());
    size_t pads = s[size - 1] == '=' ? (s[size - 2] == '=' ? 2 : 1) : 0;
    size_t quads = size / 4 - (pads ? 1 : 0);
    out.resize(size / 4 * 3 - pads);
    auto* o = reinterpret_cast<uint8_t*>(out.data());
    uint32_t bad = 0;
    for (size_t q = 0; q < quads; ++q, s += 4, o += 3) {
        uint32_t v = Quad(s);
        bad |= v;
        o[0] = static_cast<uint8_t>(v >> 16);
        o[1] = static_cast<uint8_t>(v >> 8);
        o[2] = static_cast<uint8_t>(v);
    }
    if (pads) {
        uint8_t last[4] = {s[0], s[1], pads == 2 ? uint8_t{'A'} : s[2], uint8_t{'A'}};
        uint32_t v = Quad(last);
        bad |= v;
        o[0] = static_cast<uint8_t>(v >> 16);
        if (pads == 1) o[1] = static_cast<uint8_t>(v >> 8);
    }
    return (bad & kBadBits) == 0;
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string out;
    out.resize((bytes.size() + 2) / 3 * 4);
    auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t n = bytes.size(), o = 0, i = 0;
    for (; i + 3 <= n; i += 3) {
        uint32_t v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        out[o++] = kAlphabet[v >> 18];
        out[o++] = kAlphabet[(v >> 12) & 63];
        out[o++] = kAlphabet[(v >> 6) & 63];
        out[o++] = kAlphabet[v & 63];
    }
    if (n - i == 1) {
        uint32_t v = in[i] << 16;
        out[o++] = kAlphabet[v >> 18];
        out[o++] = kAlphabet[(v >> 12) & 63];
        out[o++] = '=';
        out[o++] = '=';
    } else if (n - i == 2) {
        uint32_t v = (in[i] << 16) | (in[i + 1] << 8);
        out[o++] = kAlphabet[v >> 18];
        out[o++] = kAlphabet[(v >> 12) & 63];
        out[o++] = kAlphabet[(v >> 6) & 63];
        out[o++] = '=';
    }
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    std::string out;
    if (DecodeFast(text, out)) return out;
    out.clear();
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t acc = 0;
    int have = 0, pads = 0;
    for (unsigned char c : text) {
        int8_t v = kTable[c];
        if (v == kSkip) continue;
        if (v == kBad) return std::nullopt;
        if (v == kPad) {
            ++pads;
            continue;
        }
        if (pads) return std::nullopt;  // data after padding
        acc = (acc << 6) | static_cast<uint32_t>(v);
        if (++have == 4) {
            out.push_back(static_cast<char>(acc >> 16));
            out.push_back(static_cast<char>((acc >> 8) & 0xFF));
            out.push_back(static_cast<char>(acc & 0xFF));
            acc = 0;
            have = 0;
        }
    }
    if (have == 1 || pads > 2) return std::nullopt;
    if (have == 2) {
        if (pads != 0 && pads != 2) return std::nullopt;
        out.push_back(static_cast<char>(acc >> 4));
    } else if (have == 3) {
        if (pads != 0 && pads != 1) return std::nullopt;
        out.push_back(static_cast<char>(acc >> 10));
        out.push_back(static_cast<char>((acc >> 2) & 0xFF));
    } else if (pads) {
        return std::nullopt;
    }
    return out;
}

}  // namespace VornEngine
