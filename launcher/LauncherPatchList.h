#pragma once
// The update file server's lists as the patcher reads them: the bundle list's "res_list" map and
// the flat configuration and code package lists, each a map of name to {"md5", "size"}, read in
// the order the file names them. A list is taken whole or not at all: a body that is not an
// object, an entry without a text "md5" or a whole, non-negative "size", or one name that could
// leave its folder or land on a key the launcher keeps for itself refuses the list. Pure work on
// the caller's thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LauncherPatchList {
public:
    struct Entry {
        std::string name;
        std::string md5;
        int64_t size = 0;
    };
    // The entries, or nothing with the reason in `why`.
    struct Parsed {
        std::optional<std::vector<Entry>> entries;
        std::string why;
    };

    // The "res_list" member of a bundle list; names are files below `folder`.
    static Parsed ParseBundleList(std::string_view text, std::string_view folder);
    // A flat package list; each name P becomes the file P + ".zip" below `folder`.
    static Parsed ParsePackageList(std::string_view text, std::string_view folder);

    // Empty when `name` (with `suffix`, as it will be written) stays below `folder` and is no
    // key of the launcher's own; else why not.
    static std::string RefuseName(std::string_view name, std::string_view folder,
                                  std::string_view suffix = "");

    // Digests compare without regard to letter case.
    static bool SameMd5(std::string_view a, std::string_view b);
};
