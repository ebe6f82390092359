#pragma once
// Archives built in memory for the unzip tests: by libzip, and by a small raw writer for the
// names, attributes and layouts that libzip will not write.
#include <zip.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace VornTest {

struct ZipTestEntry {
    std::string name;  // ending in "/": a folder entry
    std::string data;
    bool stored = false;  // deflated unless stored
};

// With no entries, the bare end record (libzip writes nothing for an empty archive).
inline std::vector<uint8_t> LibZip(const std::vector<ZipTestEntry>& entries) {
    if (entries.empty()) return {'P', 'K', 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(src);
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &error);
    for (const ZipTestEntry& e : entries) {
        if (e.name.back() == '/') {
            zip_dir_add(za, e.name.c_str(), 0);
            continue;
        }
        zip_source_t* data = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
        zip_int64_t index = zip_file_add(za, e.name.c_str(), data, 0);
        if (e.stored) zip_set_file_compression(za, index, ZIP_CM_STORE, 0);
    }
    EXPECT_EQ(zip_close(za), 0);
    std::vector<uint8_t> bytes;
    zip_source_open(src);
    zip_source_seek(src, 0, SEEK_END);
    bytes.resize(static_cast<size_t>(zip_source_tell(src)));
    zip_source_seek(src, 0, SEEK_SET);
    zip_source_read(src, bytes.data(), bytes.size());
    zip_source_close(src);
    zip_source_free(src);
    return bytes;
}

inline uint32_t Crc32(const std::string& data) {
    uint32_t crc = ~0u;
    for (unsigned char b : data) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Stored entries with any name bytes (repeated ones too), optional Unix mode bits (a symbolic
// link, say), and directory records that point into other entries' local records.
class RawZip {
public:
    RawZip& Add(std::string name, std::string data, uint32_t unixMode = 0) {
        entries_.push_back({std::move(name), std::move(data), unixMode, std::nullopt});
        return *this;
    }

    // Directory records keep their sizes and local header offsets in zip64 extra fields.
    RawZip& Zip64() {
        zip64_ = true;
        return *this;
    }

    // A directory record only: `name` with the stored data `data`, whose local header is read
    // `into` bytes into the local record of the entry added as number `entry` (0 is the first).
    RawZip& Alias(std::string name, std::string data, size_t entry, size_t into = 0) {
        entries_.push_back({std::move(name), std::move(data), 0, std::make_pair(entry, into)});
        return *this;
    }

    // The local record (header, name, data) of a stored entry, as Build writes it.
    static std::string LocalRecord(const std::string& name, const std::string& data) {
        std::string out;
        uint32_t crc = Crc32(data), size = static_cast<uint32_t>(data.size());
        U32(out, 0x04034b50), U16(out, 20), U16(out, 0), U16(out, 0), U16(out, 0), U16(out, 0x21);
        U32(out, crc), U32(out, size), U32(out, size), U16(out, name.size()), U16(out, 0);
        return out + name + data;
    }

    std::vector<uint8_t> Build() const {
        std::string out, cd;
        std::vector<uint32_t> offsets;
        for (const Entry& e : entries_) {
            offsets.push_back(static_cast<uint32_t>(out.size()));
            if (!e.alias) out += LocalRecord(e.name, e.data);
        }
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            uint32_t offset =
                e.alias ? offsets[e.alias->first] + static_cast<uint32_t>(e.alias->second) : offsets[i];
            uint32_t crc = Crc32(e.data), size = static_cast<uint32_t>(e.data.size());
            std::string extra;
            if (zip64_) {
                U16(extra, 0x0001), U16(extra, 24), U64(extra, size), U64(extra, size), U64(extra, offset);
                size = offset = 0xFFFFFFFF;
            }
            U32(cd, 0x02014b50), U16(cd, e.unixMode ? 0x0314 : 20), U16(cd, 20), U16(cd, 0), U16(cd, 0);
            U16(cd, 0), U16(cd, 0x21), U32(cd, crc), U32(cd, size), U32(cd, size), U16(cd, e.name.size());
            U16(cd, extra.size()), U16(cd, 0), U16(cd, 0), U16(cd, 0), U32(cd, e.unixMode << 16),
                U32(cd, offset);
            cd += e.name + extra;
        }
        uint32_t cdOffset = static_cast<uint32_t>(out.size());
        out += cd;
        U32(out, 0x06054b50), U16(out, 0), U16(out, 0), U16(out, entries_.size()), U16(out, entries_.size());
        U32(out, static_cast<uint32_t>(cd.size())), U32(out, cdOffset), U16(out, 0);
        return std::vector<uint8_t>(out.begin(), out.end());
    }

private:
    struct Entry {
        std::string name, data;
        uint32_t unixMode;
        std::optional<std::pair<size_t, size_t>> alias;  // entry, bytes into its local record
    };
    static void U16(std::string& o, size_t v) {
        o += static_cast<char>(v & 0xff);
        o += static_cast<char>((v >> 8) & 0xff);
    }
    static void U32(std::string& o, uint32_t v) {
        U16(o, v & 0xffff);
        U16(o, v >> 16);
    }
    static void U64(std::string& o, uint64_t v) {
        U32(o, static_cast<uint32_t>(v));
        U32(o, static_cast<uint32_t>(v >> 32));
    }
    std::vector<Entry> entries_;
    bool zip64_ = false;
};

}  // namespace VornTest
