/*
 * Compiles the pattern anew on each call, then substitutes into a string that is enlarged at most
 * once if the first guess is too short. The PCRE2 objects are held by unique_ptr, so they are
 * released on every throw as well as on return.
 */
#include "engine/RegexReplace.h"

// Must come before the include: it makes the unsuffixed pcre2 names stand for the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>

namespace VornEngine {
namespace {

std::string Message(int code) {
    PCRE2_UCHAR buffer[256];
    int n = pcre2_get_error_message(code, buffer, sizeof buffer);
    return n < 0 ? "regular expression error " + std::to_string(code)
                 : std::string(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
}

}  // namespace

std::string RegexReplace::ReplaceAll(std::string_view subject, std::string_view pattern,
                                     std::string_view replacement, uint32_t matchLimit) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code(
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), PCRE2_UTF, &error,
                      &offset, nullptr),
        &pcre2_code_free);
    if (!code) throw RegexError(Message(error) + " at offset " + std::to_string(offset));
    std::unique_ptr<pcre2_match_context, decltype(&pcre2_match_context_free)> context(
        pcre2_match_context_create(nullptr), &pcre2_match_context_free);
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(code.get(), nullptr), &pcre2_match_data_free);
    if (!context || !data) throw RegexError("out of memory");
    // The limits apply to each match attempt, not to the whole call, so a long subject with many
    // matches can do far more work in total.
    pcre2_set_match_limit(context.get(), matchLimit);
    pcre2_set_depth_limit(context.get(), matchLimit);

    std::string out(subject.size() + 64, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        PCRE2_SIZE size = out.size();
        int rc = pcre2_substitute(code.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0,
                                  PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH, data.get(),
                                  context.get(), reinterpret_cast<PCRE2_SPTR>(replacement.data()),
                                  replacement.size(), reinterpret_cast<PCRE2_UCHAR*>(out.data()), &size);
        if (rc >= 0) {
            out.resize(size);
            return out;
        }
        if (rc != PCRE2_ERROR_NOMEMORY || attempt == 1) throw RegexError(Message(rc));
        // The overflow option makes a failed first pass report the required size, terminator
        // included. On success the size excludes the terminator, so the resize above trims to the
        // text alone.
        out.assign(size, '\0');  // the length it needs, with room for the terminator
    }
    throw RegexError("regular expression result too large");
}

}  // namespace VornEngine
