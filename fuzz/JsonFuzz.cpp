// The engine's JSON reader on any bytes; what it accepts is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Json.h"

using VornEngine::Json;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto value = Json::Parse(text);
    if (!value) return 0;
    std::string written = Json::Write(*value);
    auto again = Json::Parse(written);
    if (!again || Json::Write(*again) != written) std::abort();
    (void)value->ToText();
    return 0;
}
