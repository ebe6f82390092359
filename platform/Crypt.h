#pragma once
// The crypto toolbox of the game server's handshake: 8-byte random keys, 64-bit Diffie-Hellman,
// 64-bit hash keys and MACs built on one MD5 compression, single DES in ECB mode with ISO/IEC
// 7816-4 padding, hex and Base64 text, and the standard digests. Lua calls it as Skynet.Crypt;
// every byte array is a Lua string there. 8-byte values are little-endian 64-bit numbers.
// Failed checks throw std::invalid_argument with the fixed messages the scripts match on.
#include <cstdint>
#include <string>
#include <vector>

namespace Skynet {

class Crypt {
public:
    using Bytes = std::vector<uint8_t>;

    static constexpr uint64_t P = 0xFFFFFFFFFFFFFFC5ull;  // 2^64 - 59
    static constexpr uint64_t G = 5;
    static constexpr size_t SMALL_CHUNK = 256;

    // 8 bytes of the secure random source, never all zero.
    static Bytes RandomKey();

    // Encrypts every 8-byte block and one padded last block (0x80 then zeros): 1 to 8 bytes
    // longer than `text`.
    static Bytes DesEncode(const Bytes& key, const Bytes& text);
    static Bytes DesDecode(const Bytes& key, const Bytes& text);
    // Decrypts into `output` (at least as long as `text`) and returns the plaintext length.
    static int32_t DesDecode(const Bytes& key, const Bytes& text, Bytes& output);

    static Bytes HashKey(const Bytes& key);
    static std::string HexEncode(const Bytes& text);
    // A final unpaired character is ignored; a pair that is not hexadecimal throws.
    static Bytes HexDecode(const std::string& text);

    static Bytes HMAC64(const Bytes& inputX, const Bytes& inputY);
    // Each text is taken as ASCII: every UTF-16 unit outside it becomes "?".
    static Bytes HMAC64_str(const std::string& inputX, const std::string& inputY);
    static Bytes HMAC64_MD5(const Bytes& inputX, const Bytes& inputY);
    static Bytes HMAC_HASH(const Bytes& x, const Bytes& text);

    static Bytes MD5(const Bytes& data);
    // The range [offset, offset + count) must lie inside `data` (std::out_of_range otherwise).
    static Bytes MD5(const Bytes& data, int32_t offset, int32_t count);
    static Bytes SHA1(const Bytes& data);
    static Bytes HMAC_MD5(const Bytes& key, const Bytes& data);
    static Bytes HMAC_SHA1(const Bytes& key, const Bytes& data);
    static std::string Base64Encode(const Bytes& data);
    static Bytes Base64Decode(const std::string& s);

    static Bytes DHExchange(const Bytes& x);
    // inputX: the other side's exchange value (the base); inputY: the own private key.
    static Bytes DHSecret(const Bytes& inputX, const Bytes& inputY);
    static Bytes DHSecret_str(const std::string& inputX, const std::string& inputY);

    // The arithmetic behind the exchange, for tests: a * b mod P for a < P, and a^e mod P for
    // e >= 1 (a base equal to P is used unreduced).
    static uint64_t MulModP(uint64_t a, uint64_t b);
    static uint64_t PowModP(uint64_t a, uint64_t e);
};

}  // namespace Skynet
