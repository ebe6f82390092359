#include "engine/ContainedPath.h"

#include "engine/Path.h"

namespace VornEngine {
namespace {

std::optional<std::string> Refuse(ContainedPath::Refusal reason, ContainedPath::Refusal* why) {
    if (why) *why = reason;
    return std::nullopt;
}

std::string_view WithoutTrailingSlash(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

}  // namespace

std::optional<std::string> ContainedPath::Resolve(std::string_view folder, std::string_view name,
                                                  Refusal* why) {
    if (why) *why = Refusal::None;
    if (name.find('\0') != std::string_view::npos || folder.find('\0') != std::string_view::npos)
        return Refuse(Refusal::NulByte, why);
    std::string relative(name);
    for (char& c : relative)
        if (c == '\\') c = '/';
    if (!relative.empty() && relative.front() == '/') return Refuse(Refusal::Absolute, why);
    if (relative.size() >= 2 && relative[1] == ':') return Refuse(Refusal::DriveName, why);
    bool named = false;
    for (size_t start = 0; start <= relative.size();) {
        size_t slash = relative.find('/', start);
        if (slash == std::string::npos) slash = relative.size();
        std::string_view part = std::string_view(relative).substr(start, slash - start);
        if (part == "..") return Refuse(Refusal::ParentSegment, why);
        if (!part.empty() && part != ".") named = true;
        start = slash + 1;
    }
    if (!named) return Refuse(Refusal::NoName, why);
    std::string root = Path::GetFullPath(folder);
    std::string target = Path::GetFullPath(Path::Combine(root, relative));
    // Checked again on the resolved text, whatever the steps above let through: strictly below.
    std::string_view bareRoot = WithoutTrailingSlash(root), bareTarget = WithoutTrailingSlash(target);
    if (bareTarget == bareRoot || !Path::IsWithin(bareRoot, bareTarget)) return Refuse(Refusal::Outside, why);
    return target;
}

const char* ContainedPath::Describe(Refusal why) {
    switch (why) {
        case Refusal::None:
            return "accepted";
        case Refusal::NulByte:
            return "name holds a NUL byte";
        case Refusal::NoName:
            return "names the folder itself";
        case Refusal::Absolute:
            return "absolute name";
        case Refusal::DriveName:
            return "drive name";
        case Refusal::ParentSegment:
            return "parent-folder segment";
        case Refusal::Outside:
            return "resolves outside the folder";
    }
    return "refused";
}

}  // namespace VornEngine
