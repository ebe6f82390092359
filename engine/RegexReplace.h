#pragma once
// Regular-expression replacement with PCRE2 (UTF-8 patterns and subjects), bounded by a match
// limit so that a pattern that backtracks catastrophically fails instead of running on. The
// replacement text uses PCRE2's forms ($1, ${name}, $$). Any thread.
#include <stdexcept>
#include <string>
#include <string_view>

namespace VornEngine {

class RegexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RegexReplace {
public:
    static constexpr uint32_t kDefaultMatchLimit = 1'000'000;

    // Every match of `pattern` in `subject` replaced. Throws RegexError with PCRE2's message for a
    // pattern that does not compile, a reached limit or a subject that is not UTF-8.
    static std::string ReplaceAll(std::string_view subject, std::string_view pattern,
                                  std::string_view replacement, uint32_t matchLimit = kDefaultMatchLimit);
};

}  // namespace VornEngine
