#include "launcher/LauncherPatchList.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/ContainedPath.h"
#include "launcher/PreferenceKeys.h"

using VornEngine::ContainedPath;

namespace {

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Reads the map straight from the parser's events, without a document tree: one pass over the
// text, and only the names, digests and sizes are kept. Every event returns true, so that the
// parser checks the whole text even after the list has been refused: a text that is not JSON
// is refused as such wherever its fault lies.
class ListHandler {
public:
    ListHandler(bool wrapped, std::string_view folder, std::string_view suffix,
                LauncherPatchList::Listing& out)
        : wrapped_(wrapped), folder_(folder), suffix_(suffix), out_(out) {}

    // Empty when the map was read whole; else why not (the parser's own errors aside).
    std::string Finish() {
        if (!rootIsObject_) return "not a JSON object";
        if (wrapped_ && !listSeen_) return "no res_list";
        return why_;
    }

    bool Null() { return Scalar(); }
    bool Bool(bool) { return Scalar(); }
    bool Int(int i) { return Number(i >= 0, i); }
    bool Uint(unsigned u) { return Number(true, u); }
    bool Int64(int64_t i) { return Number(i >= 0, i); }
    bool Uint64(uint64_t u) {
        bool fits = u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        return Number(fits, fits ? static_cast<int64_t>(u) : 0);
    }
    bool Double(double d) {
        bool whole = std::isfinite(d) && d >= 0 && d < 9.2e18 && std::floor(d) == d;
        return Number(whole, whole ? static_cast<int64_t>(d) : 0);
    }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return Scalar(); }
    bool String(const char* s, rapidjson::SizeType n, bool) {
        if (ignoring_ == 0 && next_ == Next::Md5) {
            out_.text.append(s, n);
            md5Size_ = n;
            md5Ok_ = true;
            next_ = Next::Ignored;
            return true;
        }
        return Scalar();
    }
    bool StartObject() { return Start(true); }
    bool StartArray() { return Start(false); }
    bool EndObject(rapidjson::SizeType) { return End(); }
    bool EndArray(rapidjson::SizeType) { return End(); }

    bool Key(const char* s, rapidjson::SizeType n, bool) {
        if (ignoring_ > 0 || refused_) return true;
        std::string_view key(s, n);
        if (depth_ == listDepth_) {
            BeginEntry(key);
        } else if (depth_ == entryDepth_) {
            next_ = Next::Ignored;
            if (key == "md5" && !md5Key_) {
                md5Key_ = true;
                next_ = Next::Md5;
            } else if (key == "size" && !sizeKey_) {
                sizeKey_ = true;
                next_ = Next::Size;
            }
        } else if (wrapped_ && depth_ == 1) {
            next_ = Next::Ignored;
            if (key == "res_list" && !listSeen_) {
                listSeen_ = true;
                next_ = Next::List;
            }
        }
        return true;
    }

private:
    // Where the next value goes.
    enum class Next { Root, List, Entry, Md5, Size, Ignored };

    bool Scalar() {
        if (ignoring_ > 0 || refused_) return true;
        switch (next_) {
            case Next::Root:
                break;  // not an object
            case Next::List:
                Refuse("not an object");
                break;
            case Next::Entry:
                Refuse("entry " + Name() + " is not an object");
                break;
            case Next::Md5:
            case Next::Size:
            case Next::Ignored:
                break;  // a field that is not a text or a whole number: checked at the entry's end
        }
        next_ = Next::Ignored;
        return true;
    }

    bool Number(bool whole, int64_t value) {
        if (ignoring_ == 0 && !refused_ && next_ == Next::Size) {
            sizeOk_ = whole;
            size_ = value;
            next_ = Next::Ignored;
            return true;
        }
        return Scalar();
    }

    bool Start(bool object) {
        if (ignoring_ > 0 || refused_) {
            ++ignoring_;
            return true;
        }
        Next next = next_;
        next_ = Next::Ignored;
        if (object && next == Next::Root) {
            rootIsObject_ = true;
            ++depth_;
            if (!wrapped_) listDepth_ = depth_;
            return true;
        }
        if (object && next == Next::List) {
            ++depth_;
            listDepth_ = depth_;
            return true;
        }
        if (object && next == Next::Entry) {
            ++depth_;
            entryDepth_ = depth_;
            return true;
        }
        if (next == Next::List) Refuse("not an object");
        if (next == Next::Entry) Refuse("entry " + Name() + " is not an object");
        ++ignoring_;
        return true;
    }

    bool End() {
        if (ignoring_ > 0) {
            --ignoring_;
            return true;
        }
        if (refused_) return true;
        if (depth_ == entryDepth_) {
            EndEntry();
            entryDepth_ = kNone;
        } else if (depth_ == listDepth_) {
            listDepth_ = kNone;
        }
        --depth_;
        next_ = Next::Ignored;
        return true;
    }

    void BeginEntry(std::string_view name) {
        if (std::string why = LauncherPatchList::RefuseName(name, folder_, suffix_); !why.empty()) {
            Refuse("name \"" + std::string(name) + "\": " + why);
            return;
        }
        if (name.size() > std::numeric_limits<uint32_t>::max()) {
            Refuse("a name too long");
            return;
        }
        at_ = out_.text.size();
        out_.text.append(name);
        nameSize_ = static_cast<uint32_t>(name.size());
        md5Key_ = sizeKey_ = md5Ok_ = sizeOk_ = false;
        md5Size_ = 0;
        size_ = 0;
        next_ = Next::Entry;
    }

    void EndEntry() {
        if (!md5Ok_) return Refuse("entry " + Name() + " has no md5 text");
        if (!sizeOk_) return Refuse("entry " + Name() + " has no whole size");
        out_.items.push_back({at_, nameSize_, md5Size_, size_});
    }

    // The entry's name: the parser's own copy of a key lasts only until its next string.
    std::string Name() const { return out_.text.substr(at_, nameSize_); }

    void Refuse(std::string why) {
        if (refused_) return;
        refused_ = true;
        why_ = std::move(why);
    }

    static constexpr int kNone = -1;
    const bool wrapped_;
    const std::string_view folder_, suffix_;
    LauncherPatchList::Listing& out_;

    Next next_ = Next::Root;
    int depth_ = 0;     // containers open, ignored ones aside
    int ignoring_ = 0;  // containers open inside a value that is not read
    int listDepth_ = kNone;
    int entryDepth_ = kNone;
    bool rootIsObject_ = false;
    bool listSeen_ = false;
    bool refused_ = false;
    std::string why_;

    // The entry being read.
    uint64_t at_ = 0;
    uint32_t nameSize_ = 0;
    bool md5Key_ = false, sizeKey_ = false, md5Ok_ = false, sizeOk_ = false;
    uint32_t md5Size_ = 0;
    int64_t size_ = 0;
};

// The bytes that stand for themselves inside a JSON string.
struct PlainBytes {
    bool bytes[256] = {};
    constexpr PlainBytes() {
        for (int c = 0x20; c < 256; ++c) bytes[c] = c != '"' && c != '\\';
    }
};
constexpr PlainBytes kPlain{};

// The plain JSON that the server writes, read in a pass of its own: strings without escapes or
// control bytes, sizes as plain digits, no byte order mark. It gives up (false) on anything else
// and on every refusal, which the full parser then reads: so both read every text alike, and a
// text this pass takes is one the full parser takes with the same entries.
class QuickReader {
public:
    QuickReader(std::string_view text, bool wrapped, std::string_view folder, std::string_view suffix,
                LauncherPatchList::Listing& out)
        : p_(text.data()),
          end_(text.data() + text.size()),
          wrapped_(wrapped),
          folder_(folder),
          suffix_(suffix),
          out_(out) {}

    bool Read() {
        if (!wrapped_) {
            if (!Map()) return false;
        } else {
            bool listSeen = false;
            if (!Open('{')) return false;
            if (!Close('}')) {
                do {
                    std::string_view key;
                    if (!Key(key)) return false;
                    if (key == "res_list" && !listSeen) {
                        listSeen = true;
                        if (!Map()) return false;
                    } else if (!Skip(0)) {
                        return false;
                    }
                } while (Next('}'));
                if (failed_) return false;
            }
            if (!listSeen) return false;
        }
        SkipSpace();
        return p_ == end_;
    }

private:
    static constexpr int kMaxDepth = 64;

    void SkipSpace() {
        while (p_ < end_ && static_cast<unsigned char>(*p_) <= ' ' &&
               (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }
    bool Open(char c) {
        SkipSpace();
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    // After an opening: true when the container ends at once.
    bool Close(char c) {
        SkipSpace();
        if (p_ < end_ && *p_ == c) {
            ++p_;
            return true;
        }
        return false;
    }
    // After a member: true for a comma, false at the end `c` (or a fault, in failed_).
    bool Next(char c) {
        SkipSpace();
        if (p_ < end_ && *p_ == ',') {
            ++p_;
            return true;
        }
        if (p_ < end_ && *p_ == c) {
            ++p_;
            return false;
        }
        failed_ = true;
        return false;
    }
    bool String(std::string_view& s) {
        if (!Open('"')) return false;
        const char* start = p_;
        SkipPlain();
        while (p_ < end_ && kPlain.bytes[static_cast<unsigned char>(*p_)]) ++p_;
        if (p_ == end_ || *p_ != '"') return false;  // an escape, a control byte or no end
        s = std::string_view(start, static_cast<size_t>(p_ - start));
        ++p_;
        return true;
    }
    // Eight bytes at a time up to the first that may end the string or be no plain byte: a
    // quote, a backslash or a control byte (the lowest flagged byte of a word is exact).
    void SkipPlain() {
        if constexpr (std::endian::native == std::endian::little) {
            constexpr uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
            while (end_ - p_ >= 8) {
                uint64_t w;
                std::memcpy(&w, p_, 8);
                uint64_t quote = w ^ (kOnes * '"'), backslash = w ^ (kOnes * '\\');
                uint64_t flagged = ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) |
                                   ((w - kOnes * 0x20) & ~w);
                flagged &= kHighs;
                if (flagged) {
                    p_ += std::countr_zero(flagged) / 8;
                    return;
                }
                p_ += 8;
            }
        }
    }
    bool Key(std::string_view& key) { return String(key) && Open(':'); }
    // Plain digits, at most 18 of them: no sign, fraction or exponent.
    bool Size(int64_t& v) {
        SkipSpace();
        const char* start = p_;
        while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        size_t digits = static_cast<size_t>(p_ - start);
        if (digits == 0 || digits > 18 || (digits > 1 && *start == '0')) return false;
        v = 0;
        for (const char* d = start; d < p_; ++d) v = v * 10 + (*d - '0');
        return p_ == end_ || (*p_ != '.' && *p_ != 'e' && *p_ != 'E');
    }
    bool Word(std::string_view w) {
        if (static_cast<size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
        p_ += w.size();
        return true;
    }
    // Any value; numbers as JSON writes integers.
    bool Skip(int depth) {
        SkipSpace();
        if (p_ == end_ || depth > kMaxDepth) return false;
        std::string_view ignored;
        switch (*p_) {
            case '{':
                ++p_;
                if (Close('}')) return true;
                do {
                    if (!Key(ignored) || !Skip(depth + 1)) return false;
                } while (Next('}'));
                return !failed_;
            case '[':
                ++p_;
                if (Close(']')) return true;
                do {
                    if (!Skip(depth + 1)) return false;
                } while (Next(']'));
                return !failed_;
            case '"':
                return String(ignored);
            case 't':
                return Word("true");
            case 'f':
                return Word("false");
            case 'n':
                return Word("null");
            default: {
                if (*p_ == '-') ++p_;
                int64_t v = 0;
                return Size(v);
            }
        }
    }
    bool Map() {
        if (!Open('{')) return false;
        if (Close('}')) return true;
        do {
            std::string_view name;
            if (!Key(name) || !Entry(name)) return false;
        } while (Next('}'));
        return !failed_;
    }
    bool Entry(std::string_view name) {
        if (name.size() > std::numeric_limits<uint32_t>::max() ||
            !LauncherPatchList::RefuseName(name, folder_, suffix_).empty())
            return false;
        LauncherPatchList::Listing::Item item;
        item.at = out_.text.size();
        item.nameSize = static_cast<uint32_t>(name.size());
        out_.text.append(name);
        bool md5Seen = false, sizeSeen = false;
        if (!Open('{') || Close('}')) return false;
        do {
            std::string_view key, md5;
            if (!Key(key)) return false;
            if (key == "md5" && !md5Seen) {
                if (!String(md5) || md5.size() > std::numeric_limits<uint32_t>::max()) return false;
                md5Seen = true;
                item.md5Size = static_cast<uint32_t>(md5.size());
                out_.text.append(md5);
            } else if (key == "size" && !sizeSeen) {
                if (!Size(item.size)) return false;
                sizeSeen = true;
            } else if (!Skip(1)) {
                return false;
            }
        } while (Next('}'));
        if (failed_ || !md5Seen || !sizeSeen) return false;
        out_.items.push_back(item);
        return true;
    }

    const char* p_;
    const char* const end_;
    const bool wrapped_;
    const std::string_view folder_, suffix_;
    LauncherPatchList::Listing& out_;
    bool failed_ = false;
};

LauncherPatchList::Read ReadMap(std::string_view text, std::string_view folder, bool wrapped,
                                std::string_view suffix) {
    LauncherPatchList::Listing listing;
    // Upper bounds, reserved but not touched: no copy as they fill.
    listing.text.reserve(text.size());
    listing.items.reserve(text.size() / 24);
    if (QuickReader(text, wrapped, folder, suffix, listing).Read()) return {std::move(listing), {}};
    listing = {};
    ListHandler handler(wrapped, folder, suffix, listing);
    // The parser and stream of a document's Parse(text, size): the same texts are JSON.
    rapidjson::MemoryStream bytes(text.data(), text.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(bytes);
    rapidjson::Reader reader;
    if (reader.Parse<rapidjson::kParseDefaultFlags>(in, handler).IsError())
        return {std::nullopt, "not a JSON object"};
    if (std::string why = handler.Finish(); !why.empty()) return {std::nullopt, std::move(why)};
    return {std::move(listing), {}};
}

LauncherPatchList::Parsed Entries(LauncherPatchList::Read read) {
    if (!read.listing) return {std::nullopt, std::move(read.why)};
    const LauncherPatchList::Listing& l = *read.listing;
    std::vector<LauncherPatchList::Entry> entries;
    entries.reserve(l.count());
    for (size_t i = 0; i < l.count(); ++i)
        entries.push_back({std::string(l.name(i)), std::string(l.md5(i)), l.size(i)});
    return {std::move(entries), {}};
}

}  // namespace

LauncherPatchList::Read LauncherPatchList::ReadBundleList(std::string_view text, std::string_view folder) {
    return ReadMap(text, folder, true, "");
}

LauncherPatchList::Read LauncherPatchList::ReadPackageList(std::string_view text, std::string_view folder) {
    return ReadMap(text, folder, false, ".zip");
}

LauncherPatchList::Parsed LauncherPatchList::ParseBundleList(std::string_view text, std::string_view folder) {
    return Entries(ReadBundleList(text, folder));
}

LauncherPatchList::Parsed LauncherPatchList::ParsePackageList(std::string_view text,
                                                              std::string_view folder) {
    return Entries(ReadPackageList(text, folder));
}

std::string LauncherPatchList::RefuseName(std::string_view name, std::string_view folder,
                                          std::string_view suffix) {
    if (name.empty()) return "empty";
    bool backslash = false, nul = false, slash = false;
    for (char c : name) {
        backslash |= c == '\\';
        nul |= c == '\0';
        slash |= c == '/';
    }
    if (backslash) return "backslash";
    if (PreferenceKeys::IsFixedKey(name)) return "a launcher key";
    if (EndsWith(name, "_isUnzip") || EndsWith(name, "_difhot")) return "a launcher key suffix";
    if (nul) return ContainedPath::Describe(ContainedPath::Refusal::NulByte);
    // One plain segment cannot leave its folder: the full check is for names with folders in them.
    if (!slash && name != "." && name != ".." && !(name.size() >= 2 && name[1] == ':')) return {};
    std::string file = std::string(name) + std::string(suffix);
    ContainedPath::Refusal why = ContainedPath::Refusal::None;
    if (!ContainedPath::Resolve(folder, file, &why)) return ContainedPath::Describe(why);
    return {};
}

bool LauncherPatchList::SameMd5(std::string_view a, std::string_view b) {
    if (a == b) return true;
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}
