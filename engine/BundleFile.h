#pragma once
// The bundle file format and its reader. A file is
//   "VNAB", u32 version (1), u32 asset count,
//   per asset: u8 type (AssetType), string name, u64 offset, u64 size,
//   then the payloads (AssetPayload), each at its offset from the start of the file.
// Integers are little-endian; a string is a u16 length and its bytes. Parse checks the magic,
// the version, the count against the bytes there are, every name (not empty, not repeated),
// every type, and every payload range (after the header, inside the file, without overflow).
// A file that fails any check is refused whole. Payloads are decoded, and checked, on demand.
// Parse and Decode run on any thread; a parsed file is immutable.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/AssetPayload.h"

namespace VornEngine {

struct BundleEntry {
    std::string name;
    AssetType type = AssetType::TextAsset;
    uint64_t offset = 0;
    uint64_t size = 0;
};

class BundleFile {
public:
    static constexpr char kMagic[4] = {'V', 'N', 'A', 'B'};
    static constexpr uint32_t kVersion = 1;

    // The parsed file, or nullptr with the reason in `error`.
    static std::shared_ptr<const BundleFile> Parse(std::string bytes, std::string& error);

    BundleFile() = default;
    BundleFile(const BundleFile&) = delete;  // the index points into the entries
    BundleFile& operator=(const BundleFile&) = delete;

    const std::vector<BundleEntry>& entries() const { return entries_; }
    const BundleEntry* Find(std::string_view name) const;
    std::string_view Payload(const BundleEntry& entry) const;
    std::optional<AssetContent> Decode(const BundleEntry& entry, std::string& error) const;
    size_t byteSize() const { return bytes_.size(); }

private:
    std::string bytes_;
    std::vector<BundleEntry> entries_;
    std::unordered_map<std::string_view, size_t> index_;  // views into entries_' names
};

// Builds a bundle file from named contents.
class BundleWriter {
public:
    // Throws std::invalid_argument for an empty or repeated name, and what AssetPayload::Encode
    // throws.
    void Add(std::string name, const AssetContent& content);
    // The whole file.
    std::string Finish() const;
    // Writes the file beside `path` and renames it over `path` (folders made as needed); throws
    // std::runtime_error when it cannot.
    void WriteFile(const std::string& path) const;

private:
    struct Item {
        std::string name;
        AssetType type;
        std::string payload;
    };
    std::vector<Item> items_;
};

}  // namespace VornEngine
