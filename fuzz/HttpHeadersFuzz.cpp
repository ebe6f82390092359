// An answer's head on any bytes: the first line as a status line, every other line as a header,
// and every header value as a Content-Range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/HttpHeaders.h"

using VornEngine::HttpHeaders;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view head(reinterpret_cast<const char*>(data), size);
    bool first = true;
    while (!head.empty()) {
        size_t end = head.find('\n');
        std::string_view line = head.substr(0, end == std::string_view::npos ? head.size() : end + 1);
        head.remove_prefix(line.size());
        if (first) {
            HttpHeaders::StatusLine status = HttpHeaders::ParseStatusLine(line);
            if (status.code != 0 && (status.code < 100 || status.code > 999)) std::abort();
            first = false;
            continue;
        }
        auto header = HttpHeaders::ParseHeaderLine(line);
        if (!header) continue;
        if (auto range = HttpHeaders::ParseContentRange(header->second)) {
            if (range->first < 0 || range->last < 0 || range->total < -1) std::abort();
        }
        (void)HttpHeaders::ParseContentRange(line);
    }
    return 0;
}
