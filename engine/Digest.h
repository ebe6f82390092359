#pragma once
// MD5 digests (OpenSSL) of bytes and of files, and their hex and Base64 forms.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VornEngine {

class Digest {
public:
    using Md5Bytes = std::array<uint8_t, 16>;
    static Md5Bytes Md5(std::string_view bytes);
    // Streams the file (opened read-only); nullopt when it cannot be read.
    static std::optional<Md5Bytes> Md5File(const std::string& path);
    static std::string ToHex(std::string_view bytes);  // lower case
    static std::string ToHex(const Md5Bytes& md5) {
        return ToHex(std::string_view(reinterpret_cast<const char*>(md5.data()), md5.size()));
    }
    static std::string ToBase64(const Md5Bytes& md5);
};

}  // namespace VornEngine
