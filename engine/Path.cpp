/*
 * Joins, normalises and compares path text; the one thing asked of the system is the working
 * folder, so links and existence are not looked at. GetFullPath puts relative text onto the
 * working folder through Combine, then rebuilds it from its parts. IsWithin compares characters
 * and resolves nothing, so it relies on arguments already in GetFullPath's form.
 */
#include "engine/Path.h"

#include <filesystem>
#include <vector>

namespace VornEngine {

std::string Path::Combine(std::string_view a, std::string_view b) {
    if (b.empty()) return std::string(a);
    if (a.empty() || b.front() == '/' || b.front() == '\\') return std::string(b);
    std::string out(a);
    if (out.back() != '/' && out.back() != '\\') out.push_back('/');
    out.append(b);
    return out;
}

std::string Path::GetFullPath(std::string_view path) {
    std::string text(path);
    for (char& c : text)
        if (c == '\\') c = '/';
    if (text.empty() || text.front() != '/') text = Combine(std::filesystem::current_path().string(), text);
    bool trailing = text.size() > 1 && text.back() == '/';
    std::vector<std::string_view> parts;
    std::string_view rest(text);
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // A ".." at the root is dropped: "/a/../../b" gives "/b".
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (auto part : parts) {
        out.push_back('/');
        out.append(part);
    }
    if (out.empty() || trailing) out.push_back('/');
    return out;
}

bool Path::IsWithin(std::string_view folder, std::string_view path) {
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    if (path.substr(0, folder.size()) != folder) return false;
    // A separator must follow the prefix, or "/ab" would count as inside "/a". The root already
    // ends in one, hence its own case.
    return path.size() == folder.size() || path[folder.size()] == '/' || folder == "/";
}

}  // namespace VornEngine
