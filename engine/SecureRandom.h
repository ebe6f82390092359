#pragma once
// Bytes from the cryptographically secure random source (OpenSSL), and the 8-byte key form the
// scripts' handshake uses. Any thread.
#include <array>
#include <cstddef>
#include <cstdint>

namespace VornEngine {

class SecureRandom {
public:
    // Throws std::runtime_error when the source fails.
    static void Fill(uint8_t* out, size_t size);
    // 8 random bytes; when their XOR is 0, bit 0 of the first byte is set, so the key is never
    // 8 zero bytes.
    static std::array<uint8_t, 8> Key();
};

}  // namespace VornEngine
