// The zip reader and the unzip on any bytes.
// The reader: the archive is opened (which reads its central directory as stored, for the NUL
// names and the overlap check), and every entry is stated, named, resolved below a fixed folder
// and read to its end (bounded).
// The unzip: the bytes are unpacked into a scratch folder with low limits, through every check of
// the real unzip (overlapping and too dense entries, repeated and hostile names, the total). It
// must report exactly once, with the value it returns, and make nothing beside its folder.
#include <unistd.h>
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ContainedPath.h"
#include "engine/Log.h"
#include "engine/Path.h"
#include "engine/ZipArchive.h"
#include "launcher/ZipUtility.h"

namespace {

namespace fs = std::filesystem;
using VornEngine::ContainedPath;
using VornEngine::ZipArchive;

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

void Read(const uint8_t* data, size_t size) {
    try {
        ZipArchive archive = ZipArchive::FromBytes(data, size);
        zip_t* za = archive.get();
        int64_t count = archive.count();
        (void)archive.OverlapFault();
        for (int64_t i = 0; i < count; ++i) {
            zip_stat_t st;
            if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
            std::string name = (st.valid & ZIP_STAT_NAME) && st.name ? st.name : "";
            ContainedPath::Refusal why;
            auto target = ContainedPath::Resolve(kRoot, name, &why);
            const char* raw = zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
            (void)archive.HadNul(raw ? raw : name);
            if (target && !VornEngine::Path::IsWithin(kRoot, *target)) std::abort();
            if (!target && why == ContainedPath::Refusal::None) std::abort();
            ReadEntry(za, static_cast<zip_uint64_t>(i));
        }
    } catch (const std::runtime_error&) {
    }
}

struct Counter : ZipUtility::UnzipCallback {
    std::vector<bool> finished;
    Counter() {
        OnFinish = [this](bool result) { finished.push_back(result); };
    }
};

// A folder of its own per process, in memory where the system has one.
const fs::path& Scratch() {
    static const fs::path dir = [] {
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("vorn-fuzz-zip-" + std::to_string(getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void Unzip(const uint8_t* data, size_t size) {
    const fs::path& scratch = Scratch();
    fs::path out = scratch / "out";
    Counter counter;
    bool result = ZipUtility::UnzipFile(std::vector<uint8_t>(data, data + size), out.string(), "", &counter);
    if (counter.finished != std::vector<bool>{result}) std::abort();
    for (const fs::directory_entry& item : fs::directory_iterator(scratch))
        if (item.path() != out) std::abort();
    fs::remove_all(out);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    VornEngine::Log::SetEnabled(false);
    // Low enough to keep each run quick, high enough for the ratio check (entries above 1 MiB).
    ZipUtility::SetMaxUnzipBytes(8 << 20);
    Scratch();  // made before the exit handler is registered, so it is still there when it runs
    std::atexit([] { fs::remove_all(Scratch()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Read(data, size);
    Unzip(data, size);
    return 0;
}
