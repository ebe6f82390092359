#pragma once
// Parsers of an HTTP answer's head, apart from the transfer so that any bytes can be fed to them:
// the status line, one header line and the value of a Content-Range header.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace VornEngine {

class HttpHeaders {
public:
    struct StatusLine {
        int code = 0;  // 100 to 999; 0 when the line has no three-digit code
        std::string message;
    };
    // A line that starts with "HTTP/", line break included or not: "HTTP/1.1 206 Partial Content".
    static StatusLine ParseStatusLine(std::string_view line);

    // "Name: value", both trimmed; nothing for a line without a colon.
    static std::optional<std::pair<std::string, std::string>> ParseHeaderLine(std::string_view line);

    struct ContentRange {
        int64_t first = 0;
        int64_t last = 0;
        int64_t total = -1;  // -1 for "*", a length not known yet
    };
    // "bytes first-last/total", each a decimal that fits 64 bits; whether the three fit together
    // (a range past the total, say) is the caller's to judge, who may report it.
    static std::optional<ContentRange> ParseContentRange(std::string_view value);

    // Blanks, tabs and line breaks off both ends.
    static std::string_view Trim(std::string_view s);
};

}  // namespace VornEngine
