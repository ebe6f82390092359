#include "host/TextEncoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

#include "engine/Utf8.h"

namespace ZVFwk::Core {

struct TextEncoding::Entry {
    const char* name;   // as scripts pass it, lower case
    const char* iconv;  // iconv's name; nullptr for UTF-8, which needs no iconv
    size_t unit;        // bytes skipped past an undecodable input unit
};

namespace {

// UTF-16 without a byte-order mark, as the scripts' registry gives it; "gb2312" is code page
// 936 there, which is GBK.
const TextEncoding::Entry kEncodings[] = {
    {"utf-8", nullptr, 1},
    {"utf-16", "UTF-16LE", 2},
    {"unicode", "UTF-16LE", 2},
    {"utf-16be", "UTF-16BE", 2},
    {"bigendianunicode", "UTF-16BE", 2},
    {"ascii", "ASCII", 1},
    {"gb2312", "GBK", 1},
    {"gbk", "GBK", 1},
    {"gb18030", "GB18030", 1},
    {"big5", "BIG5", 1},
    {"iso-8859-1", "ISO-8859-1", 1},
};

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

// Length of the UTF-8 sequence that starts with well-formed lead byte `b`.
size_t SequenceLength(char b) {
    auto u = static_cast<uint8_t>(b);
    return u < 0x80 ? 1 : u < 0xE0 ? 2 : u < 0xF0 ? 3 : 4;
}

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts `in`; at an input sequence it cannot convert, appends `replacement` and skips
    // skip(position) bytes. An incomplete sequence at the end gives one replacement.
    template <class Skip>
    std::string Run(std::string_view in, std::string_view replacement, Skip skip) {
        std::string out;
        out.reserve(in.size() * 2);
        char buffer[4096];
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            int err = errno;
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (rc != static_cast<size_t>(-1)) break;
            if (err == E2BIG) continue;
            out.append(replacement);
            if (err != EILSEQ) break;  // EINVAL: the input ends inside a sequence
            size_t n = std::min(skip(static_cast<size_t>(src - in.data())), srcLeft);
            src += n;
            srcLeft -= n;
        }
        char* dst = buffer;  // the shift state back to its start, for stateful encodings
        size_t dstLeft = sizeof buffer;
        iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        return out;
    }

private:
    iconv_t cd_;
};

}  // namespace

std::optional<TextEncoding> TextEncoding::Find(std::string_view name) {
    for (const Entry& e : kEncodings)
        if (EqualsIgnoreCase(name, e.name)) return TextEncoding(&e);
    return std::nullopt;
}

std::string TextEncoding::GetBytes(std::string_view text) const {
    if (!entry_->iconv) return std::string(text);
    std::string utf8 = VornEngine::Utf8::Sanitize(text);
    Iconv conv(entry_->iconv, "UTF-8");
    // Every encoding of the table that can lack a character is ASCII-compatible.
    return conv.Run(utf8, "?", [&](size_t at) { return SequenceLength(utf8[at]); });
}

std::string TextEncoding::GetString(std::string_view bytes) const {
    if (!entry_->iconv) return VornEngine::Utf8::Sanitize(bytes);
    Iconv conv("UTF-8", entry_->iconv);
    size_t unit = entry_->unit;
    return conv.Run(bytes, kReplacement, [unit](size_t) { return unit; });
}

}  // namespace ZVFwk::Core
