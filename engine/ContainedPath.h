#pragma once
// Where a name that comes from outside (an archive entry, a download's file name, a server list)
// lands below the folder it belongs in. A name that could reach past the folder is refused whole
// rather than repaired. Pure text work on any thread; nothing on disk is read or made.
#include <optional>
#include <string>
#include <string_view>

namespace VornEngine {

class ContainedPath {
public:
    enum class Refusal {
        None,
        NulByte,        // the system calls would read only up to it
        NoName,         // empty, or only "." steps: it names the folder itself
        Absolute,       // starts with "/" or "\"
        DriveName,      // "C:..." and the like
        ParentSegment,  // a ".." segment, also one that would stay inside
        Outside,        // resolves outside the folder all the same
    };

    // The full path of `name` below `folder` ("\" read as "/", "." steps resolved, a trailing
    // "/" kept), or nothing and the reason in `why`. `folder` may be relative; it is made full
    // first. The result is compared with the folder by whole path components, so "lua_zip/x" is
    // not inside "lua".
    static std::optional<std::string> Resolve(std::string_view folder, std::string_view name,
                                              Refusal* why = nullptr);
    static const char* Describe(Refusal why);
};

}  // namespace VornEngine
