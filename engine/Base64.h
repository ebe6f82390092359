#pragma once
// Base64 of RFC 4648 (alphabet A-Z a-z 0-9 + /, "=" padding).
#include <optional>
#include <string>
#include <string_view>

namespace VornEngine {

class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    // White space between characters is skipped; anything else outside the alphabet, a
    // misplaced "=" or a dangling single character gives nullopt. Missing padding is accepted.
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace VornEngine
