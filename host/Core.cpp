/*
 * Answers the scripts' static calls: a load stub that only logs, a platform number, and text
 * escaping. The methods share no state.
 */
#include "host/Core.h"

#include "engine/Application.h"
#include "engine/Hex.h"
#include "engine/Log.h"
#include "engine/Utf8.h"

namespace ZVFwk::Core {

std::map<std::string, VornEngine::Handle<VornEngine::Object>> Core::cache;

void Core::Load(std::string_view, std::string_view, const std::function<void(VornEngine::Object*)>&,
                std::string_view) {
    VornEngine::Log::Warning("Qel.Core.Core.Load only in Editor mode");
}

int Core::GetPlatformId() {
    switch (VornEngine::Application::platform()) {
        case VornEngine::PlatformKind::Android:
            return 11;
        case VornEngine::PlatformKind::Ios:
            return 8;
        case VornEngine::PlatformKind::Desktop:
            break;
    }
    // Desktop leaves the switch to land here, as would a value outside the cases.
    return kDesktopPlatformId;
}

std::string Core::GetUnicode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t unit : VornEngine::Utf8::ToUtf16(text)) {
        if (unit > 32 && unit <= 126) {
            out += static_cast<char>(unit);
            continue;
        }
        out += "\\u";
        VornEngine::Hex::Append(out, static_cast<uint8_t>(unit >> 8), VornEngine::Hex::Case::Upper);
        VornEngine::Hex::Append(out, static_cast<uint8_t>(unit & 0xFF), VornEngine::Hex::Case::Upper);
    }
    return out;
}

}  // namespace ZVFwk::Core
