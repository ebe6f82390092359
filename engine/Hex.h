#pragma once
// Hexadecimal text of bytes, the one digit table of the tree: digests, keys, checksums and the
// escapes of URLs and texts. Pure functions, any thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VornEngine {

class Hex {
public:
    enum class Case { Lower, Upper };

    // Two digits a byte, high digit first, each pair followed by `after` ("" or " ", say).
    static std::string Encode(const void* data, size_t size, Case letters = Case::Lower,
                              std::string_view after = {});
    static std::string Encode(std::string_view bytes, Case letters = Case::Lower,
                              std::string_view after = {}) {
        return Encode(bytes.data(), bytes.size(), letters, after);
    }
    // Appends the two digits of one byte.
    static void Append(std::string& out, uint8_t byte, Case letters = Case::Lower);
    // Each pair of digits (either case) as a byte; a final unpaired digit is ignored. Nothing for
    // a pair that is not two hexadecimal digits, and its offset in `badPair`.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text, size_t* badPair = nullptr);
};

}  // namespace VornEngine
