#pragma once
// The update file server's lists as the patcher reads them: the bundle list's "res_list" map and
// the flat configuration and code package lists, each a map of name to {"md5", "size"}, read in
// the order the file names them. A list is taken whole or not at all: a body that is not an
// object, an entry without a text "md5" or a whole, non-negative "size", or one name that could
// leave its folder or land on a key the launcher keeps for itself refuses the list. A bundle list
// that names "res_list" twice, or an entry that names "md5" or "size" twice, is read by the first
// one. Pure work on the caller's thread.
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

    // A list read in one pass into one block: each entry's name and digest back to back in
    // `text`, and per entry where they are and its size. A 100,000-entry list takes a few MiB.
    struct Listing {
        struct Item {
            uint64_t at = 0;  // the name's first byte in `text`; the digest follows it
            uint32_t nameSize = 0;
            uint32_t md5Size = 0;
            int64_t size = 0;
        };
        std::string text;
        std::vector<Item> items;

        size_t count() const { return items.size(); }
        std::string_view name(size_t i) const { return {text.data() + items[i].at, items[i].nameSize}; }
        std::string_view md5(size_t i) const {
            return {text.data() + items[i].at + items[i].nameSize, items[i].md5Size};
        }
        int64_t size(size_t i) const { return items[i].size; }
    };
    // The listing, or nothing with the reason in `why`.
    struct Read {
        std::optional<Listing> listing;
        std::string why;
    };

    // The "res_list" member of a bundle list; names are files below `folder`.
    static Read ReadBundleList(std::string_view text, std::string_view folder);
    // A flat package list; each name P becomes the file P + ".zip" below `folder`.
    static Read ReadPackageList(std::string_view text, std::string_view folder);
    // The same lists as entries of their own.
    static Parsed ParseBundleList(std::string_view text, std::string_view folder);
    static Parsed ParsePackageList(std::string_view text, std::string_view folder);

    // Empty when `name` (with `suffix`, as it will be written) stays below `folder` and is no
    // key of the launcher's own; else why not.
    static std::string RefuseName(std::string_view name, std::string_view folder,
                                  std::string_view suffix = "");

    // Digests compare without regard to letter case.
    static bool SameMd5(std::string_view a, std::string_view b);
};
