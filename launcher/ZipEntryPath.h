#pragma once
// Where an archive entry lands below the folder it is unpacked into. Names come from outside, so
// a name that could reach past the folder is refused whole rather than repaired.
#include <optional>
#include <string>
#include <string_view>

class ZipEntryPath {
public:
    // The full path of entry `name` below `root` (a full path, as Path::GetFullPath gives it),
    // with "\" read as "/". Nothing, and the reason in `why`, for an absolute name, a drive name,
    // a NUL byte, a ".." segment, or anything else that resolves outside `root`.
    static std::optional<std::string> Resolve(std::string_view root, std::string_view name, std::string& why);
};
