#pragma once
// An archive open for reading through its central directory, from a file, from bytes in memory
// or from a stream. Owns the libzip handle; the launcher's unzip reads through it. Any thread:
// one archive is used by one thread at a time.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <unordered_set>
#include <vector>

struct zip;
struct zip_source;

namespace VornEngine {

class ZipArchive {
public:
    // Each throws std::runtime_error with libzip's reason when the archive cannot be opened; an
    // empty file, empty bytes or an empty stream is no archive.
    static ZipArchive FromFile(const std::string& path);
    // The bytes must outlive the archive.
    static ZipArchive FromBytes(const uint8_t* data, size_t size);
    // Reads from the stream's current position; the stream must outlive the archive.
    static ZipArchive FromStream(std::istream& in);

    ZipArchive(ZipArchive&& other) noexcept;
    ZipArchive& operator=(ZipArchive&&) = delete;
    ~ZipArchive();

    zip* get() const { return archive_; }
    int64_t count() const;
    // True when the stored name that libzip reports as `name` (its raw form, ZIP_FL_ENC_RAW) held
    // a NUL byte (libzip reads each NUL of a name as a space, which would hide it from the name
    // checks).
    bool HadNul(const std::string& name) const { return nulNames_.count(name) > 0; }
    // Empty when the stored bytes of the entries lie apart. Otherwise why they do not: the local
    // header, name, extra field and compressed data of two entries overlap (one stream named by
    // several entries), or the central directory could not be read back as libzip read it, so
    // that where the entries lie is unknown. An archive with such a fault is not for unpacking.
    const std::string& OverlapFault() const { return overlapFault_; }

private:
    ZipArchive() = default;
    // Takes `source` (freed on failure); `what` names the input in error texts.
    void Open(::zip_source* source, const std::string& what);
    // Reads the central directory that libzip opened as stored, for the NUL names and the fault.
    void ReadStoredDirectory(::zip_source* source, uint64_t size);

    zip* archive_ = nullptr;
    std::unordered_set<std::string> nulNames_;
    std::string overlapFault_;
    std::vector<uint8_t> owned_;  // the contents of a stream that cannot seek
};

}  // namespace VornEngine
