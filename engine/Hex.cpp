/*
 * Turns bytes into pairs of hexadecimal digits and back, with encoding built on Append and
 * decoding on Digit.
 */
#include "engine/Hex.h"

namespace VornEngine {
namespace {

constexpr char kLower[] = "0123456789abcdef";
constexpr char kUpper[] = "0123456789ABCDEF";

int Digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // The value -1 lets Decode tell a bad character from the digit 0.
    return -1;
}

}  // namespace

void Hex::Append(std::string& out, uint8_t byte, Case letters) {
    const char* digits = letters == Case::Upper ? kUpper : kLower;
    // The high four bits come first: byte 167 gives "a7".
    out.push_back(digits[byte >> 4]);
    out.push_back(digits[byte & 15]);
}

std::string Hex::Encode(const void* data, size_t size, Case letters, std::string_view after) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::string out;
    out.reserve(size * (2 + after.size()));
    for (size_t i = 0; i < size; ++i) {
        Append(out, bytes[i], letters);
        out.append(after);
    }
    return out;
}

std::optional<std::vector<uint8_t>> Hex::Decode(std::string_view text, size_t* badPair) {
    // Halving rounds down, so five characters give two bytes and the last character is never read.
    std::vector<uint8_t> out(text.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        int hi = Digit(text[2 * i]), lo = Digit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            if (badPair) *badPair = 2 * i;
            return std::nullopt;
        }
        // For example "4f" gives 4 * 16 + 15 = 79.
        out[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return out;
}

}  // namespace VornEngine
