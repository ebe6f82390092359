#pragma once
// UTF-8 text as the platform's decoders read it: ill-formed sequences become U+FFFD.
#include <string>
#include <string_view>

namespace VornEngine {

class Utf8 {
public:
    // The text with every ill-formed sequence replaced by U+FFFD (one per maximal bad part).
    static std::string Sanitize(std::string_view bytes);
    static bool IsValid(std::string_view bytes);
    // Drops a leading byte-order mark.
    static std::string_view StripBom(std::string_view text);
    // UTF-16 code units of the (sanitized) text and back; unpaired surrogates become U+FFFD.
    static std::u16string ToUtf16(std::string_view bytes);
    static std::string FromUtf16(std::u16string_view units);
};

}  // namespace VornEngine
