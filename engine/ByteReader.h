#pragma once
// Checked little-endian reads over a byte range: every read tests the bytes left first, and a
// failed read leaves the reader failed (every later read fails too). Used by the bundle reader
// and the asset payload codec on untrusted bytes.
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace VornEngine {

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    size_t left() const { return ok_ ? bytes_.size() - pos_ : 0; }
    size_t position() const { return pos_; }
    bool atEnd() const { return ok_ && pos_ == bytes_.size(); }

    bool U8(uint8_t& v) { return Fixed(&v, 1); }
    bool U16(uint16_t& v) {
        uint8_t b[2];
        if (!Fixed(b, 2)) return false;
        v = static_cast<uint16_t>(b[0] | b[1] << 8);
        return true;
    }
    bool U32(uint32_t& v) {
        uint8_t b[4];
        if (!Fixed(b, 4)) return false;
        v = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
            static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
        return true;
    }
    bool U64(uint64_t& v) {
        uint32_t lo, hi;
        if (!U32(lo) || !U32(hi)) return false;
        v = static_cast<uint64_t>(hi) << 32 | lo;
        return true;
    }
    bool F32(float& v) {
        uint32_t bits;
        if (!U32(bits)) return false;
        std::memcpy(&v, &bits, sizeof v);
        return true;
    }
    // `n` bytes as a view into the range.
    bool Bytes(size_t n, std::string_view& out) {
        if (!ok_ || n > bytes_.size() - pos_) return Fail();
        out = bytes_.substr(pos_, n);
        pos_ += n;
        return true;
    }
    // A string of at most 65,535 bytes, after its 16-bit length.
    bool ShortString(std::string& out) {
        uint16_t n;
        std::string_view view;
        if (!U16(n) || !Bytes(n, view)) return false;
        out.assign(view);
        return true;
    }
    bool Fail() {
        ok_ = false;
        return false;
    }

private:
    bool Fixed(void* out, size_t n) {
        std::string_view view;
        if (!Bytes(n, view)) return false;
        std::memcpy(out, view.data(), n);
        return true;
    }

    std::string_view bytes_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// The writing side of ByteReader's format.
class ByteWriter {
public:
    void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    void Bytes(std::string_view b) { out_.append(b); }
    // Throws std::length_error for a string longer than 65,535 bytes.
    void ShortString(std::string_view s) {
        if (s.size() > 0xFFFF)
            throw std::length_error("name longer than 65535 bytes: " + std::string(s.substr(0, 40)));
        U16(static_cast<uint16_t>(s.size()));
        Bytes(s);
    }

    std::string& str() { return out_; }

private:
    std::string out_;
};

}  // namespace VornEngine
