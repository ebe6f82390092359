/*
 * Encrypt raises the running sum by kDelta each round, and Decrypt starts from its final value and
 * lowers it, undoing the rounds backwards. Each step reads neighbours that may already have
 * changed in the same round, so the direction of the walk matters.
 */
#include "host/Xxtea.h"

namespace ZVFwk::Core {
namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;

inline uint32_t Mix(uint32_t y, uint32_t z, uint32_t sum, uint32_t k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k ^ z));
}

}  // namespace

Xxtea::Key Xxtea::MakeKey(std::string_view bytes) {
    Key key{};
    // Byte 5, for example, lands in key[1] at bits 8 to 15.
    for (size_t i = 0; i < bytes.size() && i < 16; ++i)
        key[i / 4] |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << (8 * (i % 4));
    return key;
}

void Xxtea::Encrypt(uint32_t* v, size_t n, const Key& key) {
    if (n < 2) return;
    // Short arrays get more rounds: 2 words give 32, 52 words give 7, longer ones 6.
    uint32_t rounds = 6 + static_cast<uint32_t>(52 / n);
    uint32_t sum = 0, z = v[n - 1], y;
    do {
        sum += kDelta;
        uint32_t e = (sum >> 2) & 3;
        size_t p = 0;
        for (; p < n - 1; ++p) {
            y = v[p + 1];
            z = v[p] += Mix(y, z, sum, key[(p & 3) ^ e]);
        }
        // p has stopped at n - 1, which still selects the key word; the right neighbour wraps
        // round to v[0].
        y = v[0];
        z = v[n - 1] += Mix(y, z, sum, key[(p & 3) ^ e]);
    } while (--rounds);
}

void Xxtea::Decrypt(uint32_t* v, size_t n, const Key& key) {
    if (n < 2) return;
    uint32_t rounds = 6 + static_cast<uint32_t>(52 / n);
    uint32_t sum = rounds * kDelta, y = v[0], z;
    do {
        uint32_t e = (sum >> 2) & 3;
        size_t p = n - 1;
        for (; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= Mix(y, z, sum, key[(p & 3) ^ e]);
        }
        z = v[n - 1];
        y = v[0] -= Mix(y, z, sum, key[(p & 3) ^ e]);
        sum -= kDelta;
    } while (--rounds);
}

}  // namespace ZVFwk::Core
