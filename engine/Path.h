#pragma once
// Path text as the system handles it: "/" separators, joins that insert a separator only when
// needed, and full paths with "." and ".." resolved.
#include <string>
#include <string_view>

namespace VornEngine {

class Path {
public:
    // a + "/" + b, without doubling a separator; b when it is absolute; a when b is empty.
    static std::string Combine(std::string_view a, std::string_view b);
    // The absolute form (relative to the working folder), "." and ".." steps resolved,
    // "\" read as "/"; a trailing separator stays.
    static std::string GetFullPath(std::string_view path);
    // True when `path` names `folder` itself or something below it (both full paths).
    static bool IsWithin(std::string_view folder, std::string_view path);
};

}  // namespace VornEngine
