// The zip reader on any bytes, with the entry-name rule: every entry is stated, named, resolved
// below a fixed folder and read to its end (bounded), as the unzip does it.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Path.h"
#include "launcher/ZipArchive.h"
#include "launcher/ZipEntryPath.h"

namespace {

constexpr const char* kRoot = "/fuzz/out";
constexpr uint64_t kMaxEntryBytes = 1 << 20;

void ReadEntry(zip_t* za, zip_uint64_t index) {
    zip_file_t* file = zip_fopen_index(za, index, 0);
    if (!file) return;
    std::vector<char> buffer(4096);
    uint64_t total = 0;
    for (;;) {
        zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
        if (n <= 0) break;
        total += static_cast<uint64_t>(n);
        if (total > kMaxEntryBytes) break;
    }
    zip_fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        ZipArchive archive = ZipArchive::FromBytes(data, size);
        zip_t* za = archive.get();
        int64_t count = archive.count();
        for (int64_t i = 0; i < count; ++i) {
            zip_stat_t st;
            if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
            std::string name = (st.valid & ZIP_STAT_NAME) && st.name ? st.name : "";
            std::string why;
            auto target = ZipEntryPath::Resolve(kRoot, name, why);
            const char* raw = zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
            (void)archive.HadNul(raw ? raw : name);
            if (target && !VornEngine::Path::IsWithin(kRoot, *target)) std::abort();
            if (!target && why.empty()) std::abort();
            ReadEntry(za, static_cast<zip_uint64_t>(i));
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
