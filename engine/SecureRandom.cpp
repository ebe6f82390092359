#include "engine/SecureRandom.h"

#include <openssl/rand.h>

#include <climits>
#include <stdexcept>

namespace VornEngine {

void SecureRandom::Fill(uint8_t* out, size_t size) {
    while (size > 0) {
        int piece = size > INT_MAX ? INT_MAX : static_cast<int>(size);
        if (RAND_bytes(out, piece) != 1) throw std::runtime_error("the secure random source failed");
        out += piece;
        size -= static_cast<size_t>(piece);
    }
}

std::array<uint8_t, 8> SecureRandom::Key() {
    std::array<uint8_t, 8> key{};
    Fill(key.data(), key.size());
    uint8_t all = 0;
    for (uint8_t b : key) all ^= b;
    if (all == 0) key[0] |= 1;
    return key;
}

}  // namespace VornEngine
