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
