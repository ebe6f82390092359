/*
 * Checks an entry name as text, then joins it to the root and checks where the full path lands.
 * The text checks work on a copy whose backslashes are already slashes, so they see both
 * separators alike.
 */
#include "launcher/ZipEntryPath.h"

#include <cctype>

#include "engine/Path.h"

using VornEngine::Path;

std::optional<std::string> ZipEntryPath::Resolve(std::string_view root, std::string_view name,
                                                 std::string& why) {
    std::string relative(name);
    for (char& c : relative)
        if (c == '\\') c = '/';
    if (relative.find('\0') != std::string::npos) {
        why = "name holds a NUL byte";
        return std::nullopt;
    }
    if (!relative.empty() && relative.front() == '/') {
        why = "absolute name";
        return std::nullopt;
    }
    if (relative.size() >= 2 && std::isalpha(static_cast<unsigned char>(relative[0])) && relative[1] == ':') {
        why = "drive name";
        return std::nullopt;
    }
    // Whole segments are compared: "a..b" passes, while "a/../b" is refused even though it would
    // stay inside the root.
    for (size_t start = 0; start <= relative.size();) {
        size_t slash = relative.find('/', start);
        if (slash == std::string::npos) slash = relative.size();
        if (std::string_view(relative).substr(start, slash - start) == "..") {
            why = "parent-folder segment";
            return std::nullopt;
        }
        start = slash + 1;
    }
    std::string target = Path::GetFullPath(Path::Combine(root, relative));
    // Judged on the full path, after the text checks have passed.
    if (!Path::IsWithin(root, target)) {
        why = "resolves outside the output folder";
        return std::nullopt;
    }
    return target;
}
