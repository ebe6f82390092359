/*
 * Unpacks zip archives into a folder and packs files and folders into one, through libzip. The
 * three unzip forms differ in how they open the archive; each runs under Guarded and passes it to
 * Extract, which checks the sizes of the whole archive first and then resolves, filters and writes
 * entry by entry. Zip opens one archive and lets ZipDirectory and ZipFile add to it through a
 * Writer, with the data written at zip_close. Both directions end in a Report, whose return value
 * is also the caller's. The two unzip limits are atomics shared by all threads.
 */
#include "launcher/ZipUtility.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <unordered_set>

#include "engine/AtomicFile.h"
#include "engine/ContainedPath.h"
#include "engine/Log.h"
#include "engine/Path.h"
#include "engine/ZipArchive.h"

using VornEngine::AtomicFile;
using VornEngine::ContainedPath;
using VornEngine::Log;
using VornEngine::Path;
using VornEngine::ZipArchive;
namespace fs = std::filesystem;

namespace {

constexpr const char* kOpenLog = "[ZipUtility.UnzipFile@@]: ";
constexpr const char* kUnzipLog = "[ZipUtility.UnzipFile]: ";
constexpr const char* kZipLog = "[ZipUtility.Zip]: ";
constexpr const char* kZipDirectoryLog = "[ZipUtility.ZipDirectory]: ";
constexpr const char* kZipFileLog = "[ZipUtility.ZipFile]: ";
constexpr size_t kCopyBuffer = 256 * 1024;

// Limit on the sum of the entries' directory sizes in one archive, 4 GiB unless set.
std::atomic<uint64_t> maxUnzipBytes{uint64_t{4} << 30};
std::atomic<uint64_t> maxCompressionRatio{1000};
// Entries up to this size unpack whatever their ratio.
constexpr uint64_t kDenseFloor = uint64_t{1} << 20;

// True when `size` bytes unpacked from `compSize` bytes is more than `ratio` to one.
bool TooDense(uint64_t size, uint64_t compSize, uint64_t ratio) {
    if (size <= kDenseFloor) return false;
    // Stops a division by zero below. The quotient there is rounded up: with ratio 1000, 2,000,001
    // bytes need at least 2001 compressed, so 2000 is too dense and 2001 is not.
    if (ratio == 0) return true;
    // size > ratio * compSize, without the product.
    return compSize < size / ratio + (size % ratio != 0);
}

void LogError(const char* prefix, std::string_view text) {
    Log::Error(std::string(prefix).append(text));
}

// Calls a callback object's OnFinished once, whatever path reaches it; a throw from the
// callback is logged, so it can neither escape nor lead to a second report.
template <class Callback>
class Report {
public:
    Report(Callback* callback, const char* prefix) : callback_(callback), prefix_(prefix) {}
    // Returns its own argument also when the report was made earlier, so a caller can end with it
    // on any path.
    bool operator()(bool result) {
        if (done_) return result;
        // Set before the call, so that a throwing callback still counts as told.
        done_ = true;
        if (!callback_) return result;
        try {
            callback_->OnFinished(result);
        } catch (const std::exception& e) {
            LogError(prefix_, e.what());
        } catch (...) {
            LogError(prefix_, "unknown exception in OnFinished");
        }
        return result;
    }

private:
    // Not owned, may be null, and must outlive this object.
    Callback* callback_;
    const char* prefix_;
    bool done_ = false;
};
using UnzipReport = Report<ZipUtility::UnzipCallback>;

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

bool IsSymlink(zip_t* za, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    // The upper 16 bits of the attributes hold the Unix mode: 0120777 masked with S_IFMT leaves
    // 0120000, a symbolic link. They are read so only when the entry names Unix as its system.
    return zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) == 0 &&
           opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Copies one entry's data into a file beside `target` and renames it over `target`. Reads at
// most one byte past the directory size, so that an entry that yields more is caught at once.
void WriteEntry(zip_t* za, zip_uint64_t index, const std::string& name, uint64_t size,
                const std::string& target, std::vector<char>& buffer) {
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(za, index, 0));
    if (!file) throw std::runtime_error(name + ": " + zip_strerror(za));
    AtomicFile out(target);
    uint64_t written = 0;
    for (;;) {
        uint64_t remaining = size - written;
        // The extra byte asks for data past the declared end. For a size of 10 the first read
        // wants 11 and gets 10, the next wants 1 and gets 0, which ends the loop. The +1 fits, as
        // remaining is below the buffer size in that case.
        size_t want = remaining < buffer.size() ? static_cast<size_t>(remaining) + 1 : buffer.size();
        zip_int64_t n = zip_fread(file.get(), buffer.data(), want);
        if (n < 0) throw std::runtime_error(name + ": " + zip_file_strerror(file.get()));
        if (n == 0) break;
        written += static_cast<uint64_t>(n);
        // Tested before the write, so the surplus never reaches the file and size - written cannot
        // wrap below zero.
        if (written > size)
            throw std::runtime_error(name + ": entry holds more data than its directory size");
        out.Write(buffer.data(), static_cast<size_t>(n));
    }
    // Released first, or the deleter would close it a second time. The target is replaced only
    // after this close succeeds.
    if (zip_fclose(file.release()) != 0) throw std::runtime_error(name + ": " + zip_strerror(za));
    out.Commit();
}

// The common body of the three unzip forms. A failure while writing a file entry (or thrown by
// OnPostUnzip) is reported here; any other failure throws, for the form to report.
bool Extract(ZipArchive& archive, std::string outputPath, const std::string& password,
             ZipUtility::UnzipCallback* callback, UnzipReport& report) {
    zip_t* za = archive.get();
    if (!password.empty() && zip_set_default_password(za, password.c_str()) != 0)
        throw std::runtime_error(zip_strerror(za));
    zip_uint64_t count = static_cast<zip_uint64_t>(archive.count());

    // Checked before anything is written. Each entry's data is bounded by its directory size as
    // it is written, so these sizes bound what the archive can unpack to.
    if (!archive.OverlapFault().empty()) throw std::runtime_error(archive.OverlapFault());
    // Read once, so a limit changed during the unzip does not affect it.
    uint64_t total = 0, limit = ZipUtility::MaxUnzipBytes(), ratio = ZipUtility::MaxCompressionRatio();
    for (zip_uint64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, i, 0, &st) != 0) throw std::runtime_error(zip_strerror(za));
        // An entry of unknown size adds nothing here and is later written with a size of 0, so its
        // first byte of data fails the unzip.
        if (!(st.valid & ZIP_STAT_SIZE)) continue;
        // Compares with the room left, as total + size could overflow: with a limit of 100 and 90
        // taken, a size of 20 exceeds the 10 left.
        if (st.size > limit - std::min(total, limit))
            throw std::runtime_error("the entries would unpack to more than " + std::to_string(limit) +
                                     " bytes");
        total += st.size;
        if ((st.valid & ZIP_STAT_COMP_SIZE) && TooDense(st.size, st.comp_size, ratio))
            throw std::runtime_error(
                "entry \"" + std::string((st.valid & ZIP_STAT_NAME) && st.name ? st.name : "") +
                "\" would unpack to more than " + std::to_string(ratio) + " times its compressed size");
    }

    std::replace(outputPath.begin(), outputPath.end(), '\\', '/');
    fs::create_directories(outputPath);
    std::string root = Path::GetFullPath(outputPath);
    // Keeps root in the form that the parent paths cut from targets have, but leaves "/" itself
    // whole.
    if (root.size() > 1 && root.back() == '/') root.pop_back();

    std::vector<char> buffer(kCopyBuffer);
    std::unordered_set<std::string> folders{root};
    std::unordered_set<std::string> taken;  // the resolved names of the entries accepted so far
    auto ensureFolder = [&folders](const std::string& folder) {
        if (folders.count(folder)) return;
        fs::create_directories(folder);
        folders.insert(folder);
    };

    for (zip_uint64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, i, 0, &st) != 0) throw std::runtime_error(zip_strerror(za));
        std::string name = (st.valid & ZIP_STAT_NAME) && st.name ? st.name : "";
        if (name.empty()) continue;
        ZipEntry entry;
        entry.name = name;
        // A folder shows only by its closing separator, of either kind.
        entry.isDirectory = name.back() == '/' || name.back() == '\\';
        entry.time = (st.valid & ZIP_STAT_MTIME) ? st.mtime : 0;
        entry.size = (st.valid & ZIP_STAT_SIZE) ? static_cast<int64_t>(st.size) : 0;
        // Comes before the name is judged, so an entry skipped below gets this call but no
        // OnPostUnzip.
        if (callback) callback->OnPreUnzip(entry);

        ContainedPath::Refusal refusal;
        std::optional<std::string> target = ContainedPath::Resolve(root, name, &refusal);
        std::string why = ContainedPath::Describe(refusal);
        // The NUL check needs the stored bytes: libzip converts a name that is not UTF-8 from CP437.
        const char* raw = zip_get_name(za, i, ZIP_FL_ENC_RAW);
        if (target && archive.HadNul(raw ? raw : name)) {
            target.reset();
            why = "name holds a NUL byte";
        } else if (target && IsSymlink(za, i)) {
            target.reset();
            why = "symbolic link";
        }
        // A refused entry is left out and the rest goes on, so the unzip can still report true.
        if (!target) {
            Log::Warning(std::string(kUnzipLog) + "skipped entry \"" + name + "\": " + why);
            continue;
        }
        // Names that resolve to one path ("a", "./a", "a/") are one entry: the first is unpacked.
        std::string path = target->back() == '/' ? target->substr(0, target->size() - 1) : *target;
        if (!taken.insert(path).second) {
            LogError(kUnzipLog, "skipped entry \"" + name + "\": an earlier entry has the same name");
            continue;
        }
        if (entry.isDirectory) {
            // The folder may exist already, made for an earlier file's path; ensureFolder allows
            // that. Folders get no OnPostUnzip.
            ensureFolder(path);
            continue;
        }
        // Archives need not list their folders: "docs/a.txt" under "/out" makes "/out/docs" first.
        // A failure to create it throws to Guarded, as it lies outside the try.
        std::string folder = target->substr(0, target->rfind('/'));
        ensureFolder(folder);
        // The first failure ends the unzip; files unpacked before it stay.
        try {
            WriteEntry(za, i, name, (st.valid & ZIP_STAT_SIZE) ? st.size : 0, *target, buffer);
            if (callback) callback->OnPostUnzip(entry);
        } catch (const std::exception& e) {
            LogError(kUnzipLog, e.what());
            return report(false);
        } catch (...) {
            LogError(kUnzipLog, "unknown exception");
            return report(false);
        }
    }
    return report(true);
}

// Runs one unzip form's body and turns whatever it throws into a logged false report.
template <class Body>
bool Guarded(const char* prefix, UnzipReport& report, Body&& body) {
    try {
        // The body reports for itself unless it throws. By the time a handler runs, the body's
        // archive has been destroyed, while a report from Extract comes with the archive still
        // open.
        return body();
    } catch (const std::exception& e) {
        LogError(prefix, e.what());
    } catch (...) {
        LogError(prefix, "unknown exception");
    }
    return report(false);
}

// Everything after the last slash: "a/b" gives "b", and "a/" or "/" gives an empty string.
std::string LastComponent(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Join(const std::string& parent, const std::string& name) {
    if (parent.empty()) return name;
    if (name.empty()) return parent;
    return parent + "/" + name;
}

}  // namespace

bool ZipUtility::UnzipCallback::OnPreUnzip(const ZipEntry& _entry) {
    if (OnPre) OnPre(_entry);
    return true;
}

void ZipUtility::UnzipCallback::OnPostUnzip(const ZipEntry& _entry) {
    if (OnPost) OnPost(_entry);
}

void ZipUtility::UnzipCallback::OnFinished(bool _result) {
    if (OnFinish) OnFinish(_result);
}

// The default takes every file and folder; a false answer leaves out the item, and for a folder
// all below it.
bool ZipUtility::ZipCallback::OnPreZip(const ZipEntry&) {
    return true;
}
void ZipUtility::ZipCallback::OnPostZip(const ZipEntry&) {}
void ZipUtility::ZipCallback::OnFinished(bool) {}

bool ZipUtility::UnzipFile(const std::string& _filePathName, const std::string& _outputPath,
                           const std::string& _password, UnzipCallback* _unzipCallback) {
    UnzipReport report(_unzipCallback, kUnzipLog);
    // Refused without a log line, though the callback is still told.
    if (_filePathName.empty() || _outputPath.empty()) return report(false);
    return Guarded(kOpenLog, report, [&] {
        ZipArchive archive = ZipArchive::FromFile(_filePathName);
        return Extract(archive, _outputPath, _password, _unzipCallback, report);
    });
}

bool ZipUtility::UnzipFile(const std::vector<uint8_t>& _fileBytes, const std::string& _outputPath,
                           const std::string& _password, UnzipCallback* _unzipCallback) {
    UnzipReport report(_unzipCallback, kUnzipLog);
    if (_outputPath.empty()) return report(false);
    return Guarded(kUnzipLog, report, [&] {
        ZipArchive archive = ZipArchive::FromBytes(_fileBytes.data(), _fileBytes.size());
        return Extract(archive, _outputPath, _password, _unzipCallback, report);
    });
}

bool ZipUtility::UnzipFile(std::istream* _inputStream, const std::string& _outputPath,
                           const std::string& _password, UnzipCallback* _unzipCallback) {
    UnzipReport report(_unzipCallback, kUnzipLog);
    if (!_inputStream || _outputPath.empty()) return report(false);
    return Guarded(kUnzipLog, report, [&] {
        ZipArchive archive = ZipArchive::FromStream(*_inputStream);
        return Extract(archive, _outputPath, _password, _unzipCallback, report);
    });
}

void ZipUtility::SetMaxUnzipBytes(uint64_t bytes) {
    maxUnzipBytes = bytes;
}

uint64_t ZipUtility::MaxUnzipBytes() {
    return maxUnzipBytes;
}

// Zero refuses entries above kDenseFloor whose compressed size is known.
void ZipUtility::SetMaxCompressionRatio(uint64_t ratio) {
    maxCompressionRatio = ratio;
}

uint64_t ZipUtility::MaxCompressionRatio() {
    return maxCompressionRatio;
}

// libzip writes the archive at zip_close, into a temporary file beside the target that it
// renames over it, and reads each file's data from disk only then, in pieces.
struct ZipUtility::Writer {
    // Owned by Zip, which closes or discards it; the other functions only add to it.
    zip_t* archive;
    std::string password;
};

bool ZipUtility::Zip(const std::vector<std::string>& _fileOrDirectoryArray,
                     const std::string& _outputPathName, const std::string& _password,
                     ZipCallback* _zipCallback) {
    Report<ZipCallback> report(_zipCallback, kZipLog);
    if (_outputPathName.empty()) return report(false);
    int code = 0;
    // Starts from an empty archive whatever the target holds; the old file stays until the new one
    // is written.
    zip_t* za = zip_open(_outputPathName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        // Without an archive handle the message has to come from the bare code. The text belongs
        // to error, so it is used before zip_error_fini.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        LogError(kZipLog, _outputPathName + ": " + zip_error_strerror(&error));
        zip_error_fini(&error);
        return report(false);
    }
    Writer writer{za, _password};
    bool ok = true;
    try {
        for (const std::string& path : _fileOrDirectoryArray) {
            std::error_code ec;
            // With an error code a missing path is a status and not an exception, and lands in the
            // last branch. Links are followed.
            fs::file_status status = fs::status(path, ec);
            if (fs::is_directory(status)) {
                ok = ZipDirectory(path, "", writer, _zipCallback);
            } else if (fs::is_regular_file(status)) {
                ok = ZipFile(path, "", writer, _zipCallback);
            } else {
                LogError(kZipLog, path + ": no such file or folder");
                ok = false;
            }
            if (!ok) break;
        }
        // Happens for an empty list, for example, or when OnPreZip turned everything down.
        if (ok && zip_get_num_entries(za, 0) == 0) {
            // libzip writes no file for an archive without entries; write the bare end record.
            zip_discard(za);
            // Keeps the discard at the end from freeing it twice.
            za = nullptr;
            static const char kEmptyArchive[22] = {'P', 'K', 5, 6};
            AtomicFile out(_outputPathName);
            out.Write(kEmptyArchive, sizeof kEmptyArchive);
            out.Commit();
        } else if (ok && zip_close(za) != 0) {
            // A failed zip_close leaves the archive open, so za stays set and is discarded below.
            LogError(kZipLog, _outputPathName + ": " + zip_strerror(za));
            ok = false;
        } else if (ok) {
            za = nullptr;
        }
    } catch (const std::exception& e) {
        LogError(kZipLog, e.what());
        ok = false;
    } catch (...) {
        LogError(kZipLog, "unknown exception");
        ok = false;
    }
    // Set here only after a failure: drops what was queued without writing the target.
    if (za) zip_discard(za);
    return report(ok);
}

bool ZipUtility::ZipDirectory(const std::string& _path, const std::string& _parentRelPath,
                              Writer& _zipOutputStream, ZipCallback* _zipCallback) {
    try {
        // The folder's own name, also when it is given as "." or "a/..".
        std::string relPath = Join(_parentRelPath, LastComponent(Path::GetFullPath(_path)));
        ZipEntry entry;
        entry.name = relPath + "/";
        entry.isDirectory = true;
        entry.time = std::time(nullptr);
        // Left out with everything below it, which counts as success.
        if (_zipCallback && !_zipCallback->OnPreZip(entry)) return true;
        zip_t* za = _zipOutputStream.archive;
        // An empty relPath, as "/" gives, has no folder entry of its own, and its contents go to
        // the top level.
        if (entry.name != "/") {
            zip_int64_t index = zip_dir_add(za, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
            if (index < 0 || zip_file_set_mtime(za, static_cast<zip_uint64_t>(index), entry.time, 0) != 0)
                throw std::runtime_error(entry.name + ": " + zip_strerror(za));
        }
        // directory_iterator has no fixed order; sorting gives the same tree the same entry order
        // each time.
        std::vector<fs::path> files, folders;
        for (const fs::directory_entry& item : fs::directory_iterator(_path)) {
            // With an error code a failed test means false, so a dangling link goes to files,
            // where ZipFile rejects it.
            std::error_code ec;
            (item.is_directory(ec) ? folders : files).push_back(item.path());
        }
        std::sort(files.begin(), files.end());
        std::sort(folders.begin(), folders.end());
        for (const fs::path& file : files)
            if (!ZipFile(file.string(), relPath, _zipOutputStream, _zipCallback)) return false;
        for (const fs::path& folder : folders)
            if (!ZipDirectory(folder.string(), relPath, _zipOutputStream, _zipCallback)) return false;
        if (_zipCallback) _zipCallback->OnPostZip(entry);
        return true;
    } catch (const std::exception& e) {
        LogError(kZipDirectoryLog, e.what());
    } catch (...) {
        LogError(kZipDirectoryLog, "unknown exception");
    }
    return false;
}

bool ZipUtility::ZipFile(const std::string& _filePathName, const std::string& _parentRelPath,
                         Writer& _zipOutputStream, ZipCallback* _zipCallback) {
    try {
        ZipEntry entry;
        entry.name = Join(_parentRelPath, LastComponent(_filePathName));
        // The time of zipping, not the file's own modification time.
        entry.time = std::time(nullptr);
        if (_zipCallback && !_zipCallback->OnPreZip(entry)) return true;
        // Throws for a file that is missing or no regular file (a dangling link, a socket).
        entry.size = static_cast<int64_t>(fs::file_size(_filePathName));
        zip_t* za = _zipOutputStream.archive;
        // Names the whole file, from offset 0 to its end. Nothing is read yet, so the file must
        // stay in place until zip_close.
        zip_source_t* src = zip_source_file(za, _filePathName.c_str(), 0, -1);
        if (!src) throw std::runtime_error(_filePathName + ": " + zip_strerror(za));
        zip_int64_t index = zip_file_add(za, entry.name.c_str(), src, ZIP_FL_ENC_UTF_8);
        // On success the archive owns src; on failure it is still ours to free.
        if (index < 0) {
            zip_source_free(src);
            throw std::runtime_error(entry.name + ": " + zip_strerror(za));
        }
        auto i = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(za, i, ZIP_CM_DEFLATE, 5) != 0 ||
            zip_file_set_mtime(za, i, entry.time, 0) != 0 ||
            (!_zipOutputStream.password.empty() &&
             zip_file_set_encryption(za, i, ZIP_EM_TRAD_PKWARE, _zipOutputStream.password.c_str()) != 0))
            throw std::runtime_error(entry.name + ": " + zip_strerror(za));
        // The entry is queued by now, not yet written.
        if (_zipCallback) _zipCallback->OnPostZip(entry);
        return true;
    } catch (const std::exception& e) {
        LogError(kZipFileLog, e.what());
    } catch (...) {
        LogError(kZipFileLog, "unknown exception");
    }
    return false;
}
