#include "host/Core.h"

#include "engine/Application.h"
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
    return kDesktopPlatformId;
}

std::string Core::GetUnicode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char16_t unit : VornEngine::Utf8::ToUtf16(text)) {
        if (unit > 32 && unit <= 126) {
            out += static_cast<char>(unit);
            continue;
        }
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 15];
    }
    return out;
}

}  // namespace ZVFwk::Core
