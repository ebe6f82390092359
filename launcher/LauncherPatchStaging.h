#pragma once
// The staging folder "/lua_zip" and its index: the order in which the patcher staged each
// archive, whether the archive passed its verification, and the preference it records once it
// is unpacked into the Lua tree. The index is a small JSON file beside the archives, replaced
// whole at each change. The unpack order is the staging order; archives staged without the index
// (an older run) come first, by modification time, then by name. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class LauncherPatchStaging {
public:
    static constexpr const char* kIndexName = "staged_order.json";

    struct Staged {
        std::string name;  // the archive's file name
        int64_t order = 0;
        bool verified = false;
        std::string key;  // recorded once unpacked; "" for none
        std::string value;
    };

    explicit LauncherPatchStaging(std::string folder);

    // A new staging of `name` (later than every other); not verified yet.
    void Stage(const std::string& name, std::string key, std::string value);
    void SetVerified(const std::string& name);
    void Remove(const std::string& name);
    std::optional<Staged> Find(const std::string& name) const;

    struct Archive {
        std::string path;
        std::optional<Staged> staged;  // none for an archive staged without the index
    };
    // The folder's archives in unpack order. Entries that are not regular ".zip" files (a
    // partial download, a folder) and indexed archives that did not pass their verification are
    // deleted, and dropped from the index.
    std::vector<Archive> ArchivesInOrder();

private:
    void Load();
    void Save() const;
    std::string folder_;
    std::vector<Staged> staged_;
};
