#pragma once
// Static services the scripts reach by name: the platform identifier, escaping of characters
// outside printable ASCII, and the editor-only load stub.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/Object.h"

namespace ZVFwk::Core {

class Core {
public:
    // Kept for the scripts; no operation reads or writes it.
    static std::map<std::string, VornEngine::Handle<VornEngine::Object>> cache;

    // Loading by name exists only in the editor: logs a warning and never calls `cb`.
    static void Load(std::string_view name, std::string_view type,
                     const std::function<void(VornEngine::Object*)>& cb, std::string_view asset_lab);

    // 11 on Android, 8 on iOS, and kDesktopPlatformId for the desktop player.
    static int GetPlatformId();
    // The identifier scripts already know as a desktop player's.
    static constexpr int kDesktopPlatformId = 2;

    // Every UTF-16 code unit of `text` at or below 32 or above 126 as "\uXXXX" (upper-case hex).
    static std::string GetUnicode(std::string_view text);
};

}  // namespace ZVFwk::Core
