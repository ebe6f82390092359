#include "engine/ZipArchive.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <stdexcept>
#include <tuple>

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

// What libzip read for one entry; a directory record read as stored must agree with it.
struct Stored {
    uint64_t compSize = 0, size = 0;
    uint64_t crc = 0, method = 0;
};

// One central directory as stored: each entry's local header offset, and the stored names that
// hold a NUL byte (with each NUL as the space libzip makes of it).
struct Directory {
    std::vector<uint64_t> offsets;
    std::unordered_set<std::string> nulNames;
};

// The directory records that may be read in all, over every directory tried, so that an archive
// holding many near-copies of its directory costs a bounded amount of reading.
struct Budget {
    uint64_t left;
    bool spent = false;
    bool Take() {
        if (left == 0) spent = true;
        if (spent) return false;
        --left;
        return true;
    }
};

uint64_t SaturatingAdd(uint64_t a, uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

// Replaces the values that a record holds at their 32-bit maximum with those of its zip64 extra
// field, in the order and on the condition that libzip reads them.
bool ApplyZip64(const std::vector<uint8_t>& extra, uint64_t& size, uint64_t& compSize, uint64_t& offset) {
    if (size != 0xFFFFFFFF && compSize != 0xFFFFFFFF && offset != 0xFFFFFFFF) return true;
    for (size_t at = 0; at + 4 <= extra.size();) {
        size_t id = Le(&extra[at], 2), length = Le(&extra[at + 2], 2);
        if (at + 4 + length > extra.size()) return false;
        if (id == 0x0001) {
            size_t p = at + 4, end = at + 4 + length;
            for (uint64_t* value : {&size, &compSize, &offset}) {
                if (*value != 0xFFFFFFFF) continue;
                if (end - p < 8) return false;
                *value = Le(&extra[p], 8);
                p += 8;
            }
            return true;
        }
        at += 4 + length;
    }
    return true;
}

// Reads one record of `stored` each from a central directory; false when the directory holds
// other records than those libzip read (another directory, or one this reader cannot follow).
bool WalkDirectory(RangeReader& cd, const std::vector<Stored>& stored, Budget& budget, Directory& out) {
    std::vector<uint8_t> extra;
    for (const Stored& expected : stored) {
        if (!budget.Take()) return false;
        // Each Next may move the window: every field is taken before the next read.
        const uint8_t* header = cd.Next(46);
        if (!header || Le(header, 4) != 0x02014b50) return false;
        uint64_t method = Le(header + 10, 2), crc = Le(header + 16, 4), compSize = Le(header + 20, 4),
                 size = Le(header + 24, 4), offset = Le(header + 42, 4);
        size_t nameLength = Le(header + 28, 2), extraLength = Le(header + 30, 2),
               commentLength = Le(header + 32, 2);
        const uint8_t* nameBytes = cd.Next(nameLength);
        if (!nameBytes) return false;
        std::string name(reinterpret_cast<const char*>(nameBytes), nameLength);
        const uint8_t* extraBytes = cd.Next(extraLength);
        if (!extraBytes) return false;
        extra.assign(extraBytes, extraBytes + extraLength);
        if (!cd.Next(commentLength) || !ApplyZip64(extra, size, compSize, offset)) return false;
        if (method != expected.method || crc != expected.crc || compSize != expected.compSize ||
            size != expected.size)
            return false;
        out.offsets.push_back(offset);
        if (name.find('\0') != std::string::npos) {
            std::replace(name.begin(), name.end(), '\0', ' ');
            out.nulNames.insert(std::move(name));
        }
    }
    return true;
}

// Why two entries of `directory` share stored bytes, or empty when none do. An entry spans its
// local header with the name and extra field that header gives, and its compressed data.
std::string Overlap(zip_t* za, zip_source_t* src, const Directory& directory,
                    const std::vector<Stored>& stored) {
    struct Span {
        uint64_t begin, end;
        zip_uint64_t index;
    };
    std::vector<Span> spans;
    spans.reserve(stored.size());
    std::vector<uint8_t> header;
    for (zip_uint64_t i = 0; i < stored.size(); ++i) {
        uint64_t begin = directory.offsets[i], length = 30;
        if (ReadAt(src, begin, 30, header) && Le(header.data(), 4) == 0x04034b50)
            length += Le(&header[26], 2) + Le(&header[28], 2);
        spans.push_back({begin, SaturatingAdd(begin, SaturatingAdd(length, stored[i].compSize)), i});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    const Span* furthest = nullptr;
    for (const Span& span : spans) {
        if (furthest && span.begin < furthest->end) {
            auto name = [za](zip_uint64_t index) {
                const char* text = zip_get_name(za, index, 0);
                return std::string("\"") + (text ? text : "") + "\"";
            };
            return "the stored data of the entries " + name(std::min(furthest->index, span.index)) + " and " +
                   name(std::max(furthest->index, span.index)) + " overlap";
        }
        if (!furthest || span.end > furthest->end) furthest = &span;
    }
    return {};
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
    // The archive holds the source open from here on; it seeks before each read of its own.
    ReadStoredDirectory(src, static_cast<uint64_t>(size));
}

void ZipArchive::ReadStoredDirectory(zip_source_t* src, uint64_t size) {
    zip_uint64_t count = static_cast<zip_uint64_t>(zip_get_num_entries(archive_, 0));
    if (count == 0) return;
    constexpr zip_uint64_t kWanted = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
    std::vector<Stored> stored(count);
    for (zip_uint64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive_, i, 0, &st) != 0 || (st.valid & kWanted) != kWanted) {
            overlapFault_ = "entry " + std::to_string(i) + " has no sizes to check";
            return;
        }
        stored[i] = {st.comp_size, st.size, st.crc, st.comp_method};
    }

    // libzip picks one of the end records near the end of the input; every directory that one of
    // them names and that holds the very entries libzip read is checked.
    constexpr size_t kEndRecord = 22;
    size_t tailLength = static_cast<size_t>(std::min<uint64_t>(size, kEndRecord + 0xFFFF));
    uint64_t tailStart = size - tailLength;
    std::vector<uint8_t> tail, record;
    std::vector<Directory> matches;
    Budget budget{4 * count + 4096};
    struct Place {
        uint64_t entries, cdSize, cdOffset;
        bool operator<(const Place& o) const {
            return std::tie(entries, cdSize, cdOffset) < std::tie(o.entries, o.cdSize, o.cdOffset);
        }
    };
    std::set<Place> walked;
    if (tailLength >= kEndRecord && ReadAt(src, tailStart, tailLength, tail)) {
        for (size_t i = tailLength - kEndRecord + 1; i-- > 0 && !budget.spent;) {
            if (Le(&tail[i], 4) != 0x06054b50) continue;
            // The zip64 end record first when its locator stands before this one, as libzip reads it.
            std::vector<Place> places;
            uint64_t at = tailStart + i;
            if (at >= 20 && ReadAt(src, at - 20, 20, record) && Le(record.data(), 4) == 0x07064b50) {
                uint64_t zip64 = Le(&record[8], 8);
                if (zip64 <= size && size - zip64 >= 56 && ReadAt(src, zip64, 56, record) &&
                    Le(record.data(), 4) == 0x06064b50)
                    places.push_back({Le(&record[32], 8), Le(&record[40], 8), Le(&record[48], 8)});
            }
            places.push_back({Le(&tail[i + 10], 2), Le(&tail[i + 12], 4), Le(&tail[i + 16], 4)});
            for (const Place& place : places) {
                if (place.entries != count || place.cdOffset > size || place.cdSize > size - place.cdOffset ||
                    !walked.insert(place).second)
                    continue;
                RangeReader cd(src, place.cdOffset, place.cdOffset + place.cdSize);
                Directory directory;
                if (WalkDirectory(cd, stored, budget, directory)) {
                    matches.push_back(std::move(directory));
                    break;
                }
            }
        }
    }
    if (budget.spent) {
        overlapFault_ = "the central directory is stored in too many copies to check";
        return;
    }
    if (matches.empty()) {
        overlapFault_ = "the central directory cannot be read as stored";
        return;
    }
    for (Directory& directory : matches) {
        nulNames_.merge(directory.nulNames);
        if (overlapFault_.empty()) overlapFault_ = Overlap(archive_, src, directory, stored);
    }
}

ZipArchive::ZipArchive(ZipArchive&& other) noexcept
    : archive_(other.archive_),
      nulNames_(std::move(other.nulNames_)),
      overlapFault_(std::move(other.overlapFault_)),
      owned_(std::move(other.owned_)) {
    other.archive_ = nullptr;
}

ZipArchive::~ZipArchive() {
    if (archive_) zip_discard(archive_);
}

int64_t ZipArchive::count() const {
    return archive_ ? zip_get_num_entries(archive_, 0) : 0;
}

}  // namespace VornEngine
