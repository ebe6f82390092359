#pragma once
// Archives written by libzip in memory, for the unzip tests.
#include <zip.h>

#include <cstdint>
#include <string>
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

}  // namespace VornTest
