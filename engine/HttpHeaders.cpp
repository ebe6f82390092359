/*
 * Cuts the text at its separators and copies out the parts that are kept, so no parsed result
 * points into the caller's buffer. Malformed input shows in the result: a bad status code stays 0,
 * and the other parsers return nothing. Range numbers go to ParseCount untrimmed, so a stray blank
 * refuses the range.
 */
#include "engine/HttpHeaders.h"

#include <limits>

namespace VornEngine {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A non-negative decimal of digits only, without overflow.
std::optional<int64_t> ParseCount(std::string_view s) {
    if (s.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : s) {
        if (!IsDigit(c)) return std::nullopt;
        int digit = c - '0';
        // Tested before multiplying, since signed overflow is undefined. After 922337203685477580
        // a 7 still fits, but an 8 lowers the bound to 922337203685477579 and is refused.
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

std::string_view HttpHeaders::Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

HttpHeaders::StatusLine HttpHeaders::ParseStatusLine(std::string_view line) {
    StatusLine status;
    line = Trim(line);
    size_t sp = line.find(' ');
    if (sp == std::string_view::npos) return status;
    std::string_view rest = line.substr(sp + 1);
    size_t sp2 = rest.find(' ');
    // Without a second blank sp2 is npos, so the code is the whole rest and the message stays
    // empty.
    std::string_view code = rest.substr(0, sp2);
    if (code.size() == 3 && code[0] >= '1' && code[0] <= '9' && IsDigit(code[1]) && IsDigit(code[2]))
        status.code = (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
    if (sp2 != std::string_view::npos) status.message = std::string(Trim(rest.substr(sp2 + 1)));
    return status;
}

std::optional<std::pair<std::string, std::string>> HttpHeaders::ParseHeaderLine(std::string_view line) {
    // Only the first colon splits: "Host: a:80" gives "Host" and "a:80".
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    return std::pair{std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))};
}

std::optional<HttpHeaders::ContentRange> HttpHeaders::ParseContentRange(std::string_view value) {
    if (value.substr(0, 6) != "bytes ") return std::nullopt;
    value.remove_prefix(6);
    size_t dash = value.find('-'), slash = value.find('/');
    // A slash before the dash would make the unsigned length below wrap around. In "0-99/200" they
    // stand at 4 and 1, so last reads 2 characters, "99".
    if (dash == std::string_view::npos || slash == std::string_view::npos || dash > slash)
        return std::nullopt;
    auto first = ParseCount(value.substr(0, dash));
    auto last = ParseCount(value.substr(dash + 1, slash - dash - 1));
    if (!first || !last) return std::nullopt;
    ContentRange range{*first, *last, -1};
    std::string_view total = value.substr(slash + 1);
    if (total != "*") {
        auto known = ParseCount(total);
        if (!known) return std::nullopt;
        range.total = *known;
    }
    return range;
}

}  // namespace VornEngine
