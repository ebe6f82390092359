#pragma once
// Named text encodings for the Base64 utilities: our own name table over glibc's iconv. Host
// text is UTF-8; what an encoding lacks becomes "?" when encoding, and bytes that do not decode
// become U+FFFD.
#include <optional>
#include <string>
#include <string_view>

namespace ZVFwk::Core {

class TextEncoding {
public:
    // The encoding registered under `name` (letter case ignored), or nullopt.
    static std::optional<TextEncoding> Find(std::string_view name);

    // The bytes of UTF-8 `text` in this encoding. Ill-formed UTF-8 reads as U+FFFD, except that
    // UTF-8 to UTF-8 hands the bytes over unchanged.
    std::string GetBytes(std::string_view text) const;
    // The UTF-8 text of `bytes` read in this encoding; an undecodable byte (or UTF-16 unit, or
    // an incomplete sequence at the end) becomes U+FFFD.
    std::string GetString(std::string_view bytes) const;

    struct Entry;

private:
    explicit TextEncoding(const Entry* entry) : entry_(entry) {}
    const Entry* entry_;
};

}  // namespace ZVFwk::Core
