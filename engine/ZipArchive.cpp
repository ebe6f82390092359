#include "engine/ZipArchive.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <stdexcept>

namespace VornEngine {
namespace {

constexpr const char* kEmpty = "not a zip archive (empty)";

std::string ErrorText(zip_error_t* error) {
    return zip_error_strerror(error);
}

// The text of a source's error. The text is kept in the error and a source does not always
// free it, so it is freed here.
std::string SourceErrorText(zip_source_t* src) {
    zip_error_t* error = zip_source_error(src);
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

// A seekable std::istream as a libzip source, from the position it had when it was handed over.
struct StreamSource {
    StreamSource(std::istream* in, std::streamoff base, zip_uint64_t size) : in(in), base(base), size(size) {
        zip_error_init(&error);
    }
    std::istream* in;
    std::streamoff base;
    zip_uint64_t size;
    zip_uint64_t position = 0;
    zip_error_t error;

    static zip_int64_t Call(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
        auto* self = static_cast<StreamSource*>(userdata);
        switch (cmd) {
            case ZIP_SOURCE_OPEN:
                self->position = 0;
                return 0;
            case ZIP_SOURCE_READ: {
                length = std::min(length, self->size - std::min(self->position, self->size));
                self->in->clear();
                self->in->seekg(self->base + static_cast<std::streamoff>(self->position));
                self->in->read(static_cast<char*>(data), static_cast<std::streamsize>(length));
                std::streamsize got = self->in->gcount();
                if (self->in->bad() || (got == 0 && length > 0)) {
                    zip_error_set(&self->error, ZIP_ER_READ, EIO);
                    return -1;
                }
                self->position += static_cast<zip_uint64_t>(got);
                return got;
            }
            case ZIP_SOURCE_CLOSE:
                return 0;
            case ZIP_SOURCE_STAT: {
                auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &self->error);
                if (!st) return -1;
                zip_stat_init(st);
                st->size = self->size;
                st->valid |= ZIP_STAT_SIZE;
                return sizeof(*st);
            }
            case ZIP_SOURCE_ERROR:
                return zip_error_to_data(&self->error, data, length);
            case ZIP_SOURCE_FREE:
                zip_error_fini(&self->error);
                delete self;
                return 0;
            case ZIP_SOURCE_SEEK: {
                zip_int64_t to =
                    zip_source_seek_compute_offset(self->position, self->size, data, length, &self->error);
                if (to < 0) return -1;
                self->position = static_cast<zip_uint64_t>(to);
                return 0;
            }
            case ZIP_SOURCE_TELL:
                return static_cast<zip_int64_t>(self->position);
            case ZIP_SOURCE_SUPPORTS:
                return zip_source_make_command_bitmap(
                    ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
                    ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
            default:
                zip_error_set(&self->error, ZIP_ER_OPNOTSUPP, 0);
                return -1;
        }
    }
};

uint64_t Le(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

bool ReadAt(zip_source_t* src, uint64_t offset, size_t length, std::vector<uint8_t>& out) {
    out.resize(length);
    if (zip_source_seek(src, static_cast<zip_int64_t>(offset), SEEK_SET) < 0) return false;
    for (size_t got = 0; got < length;) {
        zip_int64_t n = zip_source_read(src, out.data() + got, length - got);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// Reads a byte range of a source front to back, a window at a time, so that a directory of any
// claimed size costs no more memory than the window.
class RangeReader {
public:
    RangeReader(zip_source_t* src, uint64_t begin, uint64_t end) : src_(src), next_(begin), end_(end) {}

    // The next `n` bytes, or nothing past the end of the range or on a read error.
    const uint8_t* Next(size_t n) {
        static const uint8_t nothing = 0;
        if (n == 0) return &nothing;
        if (window_.size() - at_ < n) {
            window_.erase(window_.begin(), window_.begin() + static_cast<std::ptrdiff_t>(at_));
            at_ = 0;
            size_t want = static_cast<size_t>(std::min<uint64_t>(std::max(n, kWindow), end_ - next_));
            if (window_.size() + want < n || !ReadAt(src_, next_, want, chunk_)) return nullptr;
            window_.insert(window_.end(), chunk_.begin(), chunk_.end());
            next_ += want;
        }
        const uint8_t* p = window_.data() + at_;
        at_ += n;
        return p;
    }

private:
    static constexpr size_t kWindow = 1 << 20;
    zip_source_t* src_;
    uint64_t next_, end_;
    std::vector<uint8_t> window_, chunk_;
    size_t at_ = 0;
};

// Collects the NUL-holding names of a central directory of `entries` records.
bool WalkDirectory(RangeReader& cd, uint64_t entries, std::unordered_set<std::string>& names) {
    for (uint64_t k = 0; k < entries; ++k) {
        const uint8_t* header = cd.Next(46);
        if (!header || Le(header, 4) != 0x02014b50) return false;
        size_t nameLength = Le(header + 28, 2);
        size_t skip = Le(header + 30, 2) + Le(header + 32, 2);
        const uint8_t* stored = cd.Next(nameLength);
        if (!stored) return false;
        std::string name(reinterpret_cast<const char*>(stored), nameLength);
        if (name.find('\0') != std::string::npos) {
            std::replace(name.begin(), name.end(), '\0', ' ');
            names.insert(std::move(name));
        }
        if (!cd.Next(skip)) return false;
    }
    return true;
}

// The stored names that hold a NUL byte, read from the central directory as stored. Lenient:
// a directory this simple reader cannot follow yields no names, and libzip stays the judge of
// whether the archive opens.
std::unordered_set<std::string> NulNames(zip_source_t* src, uint64_t size) {
    std::unordered_set<std::string> names;
    constexpr size_t kEndRecord = 22;
    size_t tailLength = static_cast<size_t>(std::min<uint64_t>(size, kEndRecord + 0xFFFF));
    uint64_t tailStart = size - tailLength;
    std::vector<uint8_t> tail, record;
    if (tailLength < kEndRecord || !ReadAt(src, tailStart, tailLength, tail)) return names;
    for (size_t i = tailLength - kEndRecord + 1; i-- > 0;) {
        if (Le(&tail[i], 4) != 0x06054b50) continue;
        uint64_t entries = Le(&tail[i + 10], 2), cdSize = Le(&tail[i + 12], 4),
                 cdOffset = Le(&tail[i + 16], 4);
        uint64_t at = tailStart + i;
        if ((entries == 0xFFFF || cdSize == 0xFFFFFFFF || cdOffset == 0xFFFFFFFF) && at >= 20 &&
            ReadAt(src, at - 20, 20, record) && Le(record.data(), 4) == 0x07064b50) {
            uint64_t zip64 = Le(&record[8], 8);
            if (zip64 > size || size - zip64 < 56 || !ReadAt(src, zip64, 56, record) ||
                Le(record.data(), 4) != 0x06064b50)
                continue;
            entries = Le(&record[32], 8);
            cdSize = Le(&record[40], 8);
            cdOffset = Le(&record[48], 8);
        }
        if (cdOffset > size || cdSize > size - cdOffset) continue;
        RangeReader cd(src, cdOffset, cdOffset + cdSize);
        if (WalkDirectory(cd, entries, names)) return names;
        names.clear();
    }
    return names;
}

}  // namespace

ZipArchive ZipArchive::FromFile(const std::string& path) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_file_create(path.c_str(), 0, -1, &error);
    if (!src) {
        std::string text = path + ": " + ErrorText(&error);
        zip_error_fini(&error);
        throw std::runtime_error(text);
    }
    ZipArchive archive;
    archive.Open(src, path);
    return archive;
}

ZipArchive ZipArchive::FromBytes(const uint8_t* data, size_t size) {
    // libzip's buffer source cannot seek in an empty buffer; it is no archive anyway.
    if (size == 0) throw std::runtime_error(std::string("archive bytes: ") + kEmpty);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(data, size, 0, &error);
    if (!src) {
        std::string text = ErrorText(&error);
        zip_error_fini(&error);
        throw std::runtime_error(text);
    }
    ZipArchive archive;
    archive.Open(src, "archive bytes");
    return archive;
}

ZipArchive ZipArchive::FromStream(std::istream& in) {
    ZipArchive archive;
    std::streamoff base = in.tellg();
    std::streamoff end = -1;
    if (base >= 0 && in.seekg(0, std::ios::end)) end = in.tellg();
    zip_source_t* src = nullptr;
    zip_error_t error;
    zip_error_init(&error);
    if (base >= 0 && end == base) throw std::runtime_error(std::string("archive stream: ") + kEmpty);
    if (base >= 0 && end > base) {
        in.seekg(base);
        auto* stream = new StreamSource(&in, base, static_cast<zip_uint64_t>(end - base));
        src = zip_source_function_create(&StreamSource::Call, stream, &error);
        if (!src) delete stream;
    } else {
        // A stream that cannot seek is read whole: the central directory sits at its end.
        in.clear();
        archive.owned_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (archive.owned_.empty()) throw std::runtime_error(std::string("archive stream: ") + kEmpty);
        src = zip_source_buffer_create(archive.owned_.data(), archive.owned_.size(), 0, &error);
    }
    if (!src) {
        std::string text = ErrorText(&error);
        zip_error_fini(&error);
        throw std::runtime_error(text);
    }
    zip_error_fini(&error);
    archive.Open(src, "archive stream");
    return archive;
}

void ZipArchive::Open(zip_source_t* src, const std::string& what) {
    auto fail = [&](const std::string& reason) {
        zip_source_free(src);
        throw std::runtime_error(what + ": " + reason);
    };
    if (zip_source_open(src) < 0) fail(SourceErrorText(src));
    zip_int64_t size = -1;
    if (zip_source_seek(src, 0, SEEK_END) == 0) size = zip_source_tell(src);
    if (size < 0) {
        std::string reason = SourceErrorText(src);
        zip_source_close(src);
        fail(reason);
    }
    // libzip takes an empty input for a new, empty archive; for reading it is no archive at all.
    if (size == 0) {
        zip_source_close(src);
        fail(kEmpty);
    }
    nulNames_ = NulNames(src, static_cast<uint64_t>(size));
    zip_source_close(src);

    zip_error_t error;
    zip_error_init(&error);
    archive_ = zip_open_from_source(src, ZIP_RDONLY, &error);
    if (!archive_) {
        std::string reason = ErrorText(&error);
        zip_error_fini(&error);
        fail(reason);
    }
    zip_error_fini(&error);
}

ZipArchive::ZipArchive(ZipArchive&& other) noexcept
    : archive_(other.archive_), nulNames_(std::move(other.nulNames_)), owned_(std::move(other.owned_)) {
    other.archive_ = nullptr;
}

ZipArchive::~ZipArchive() {
    if (archive_) zip_discard(archive_);
}

int64_t ZipArchive::count() const {
    return archive_ ? zip_get_num_entries(archive_, 0) : 0;
}

}  // namespace VornEngine
