/*
 * Encrypts and decrypts with DES, hashes, computes MACs, converts bytes to and from hex and
 * Base64, and does a 64-bit Diffie-Hellman exchange. DES and the 64-bit MACs are computed here
 * from tables and a bare MD5 compression, while plain digests, standard HMACs and Base64 go
 * through OpenSSL. The functions share only constant tables, so calls need no set order.
 * Eight-byte values are read as two little-endian words, whereas DES blocks are big-endian.
 * Malformed input mostly ends in `Fail`, which throws `std::invalid_argument`.
 */
#include "platform/Crypt.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Hex.h"
#include "engine/SecureRandom.h"
#include "engine/Utf8.h"

namespace Skynet {
namespace {

using Bytes = Crypt::Bytes;

// Being `[[noreturn]]`, it can stand as the last statement of a function that returns a value, as
// in `DesDecode`.
[[noreturn]] void Fail(const std::string& message) {
    throw std::invalid_argument(message);
}

// ---- DES tables, derived once from the FIPS 46-3 definitions ------------------------------

constexpr uint8_t kSBoxes[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4, 9,  7,  2, 13, 12, 0,  5,  10, 3,  13, 4,  7, 15, 2,
     8,  14, 12, 0,  1,  10, 6,  9, 11, 5,  0, 14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,
     9,  3,  2,  15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0,  8,  13, 3, 12, 9,  7, 5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
     1, 10, 14, 3,  5,  12, 2,  15, 8, 6,  1,  4, 11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
     0, 5,  9,  2,  6,  11, 13, 8,  1, 4,  10, 7, 9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2, 8,  4, 6, 15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7,  1,  15, 13, 8, 10, 3,
     7,  4, 12, 5, 6, 11, 0,  14, 9,  2,  7, 11, 4,  1,  9,  12, 14, 2,  0,  6, 10, 13,
     15, 3, 5,  8, 2, 1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11},
};

// Entry j names the source bit of output bit j; both count from the most significant end, the
// sources from 1.
constexpr uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                            2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

// Positions count from 1 through C (1 to 28) and then D (29 to 56). The first 24 entries draw only
// on C and the rest only on D, which is why each 7-bit chunk can have a table of its own.
constexpr uint8_t kPC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                              26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                              51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// The shifts add up to 28, a full turn of C and D.
constexpr uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// The mask on the opposite shift keeps n = 0 defined, since shifting a 32-bit value by 32 is
// undefined. n must be 0 to 31.
constexpr uint32_t Rotl(uint32_t v, int n) {
    return (v << n) | (v >> ((32 - n) & 31));
}
constexpr uint32_t Rotr(uint32_t v, int n) {
    return (v >> n) | (v << ((32 - n) & 31));
}

// The rounds keep both halves rotated left by one bit. With R' = rotl(R, 1), the six-bit
// groups of the expansion E lie at bits 29..24, 21..16, 13..8 and 5..0 of rotr(R', 4) (S-boxes
// 1, 3, 5, 7) and of R' itself (S-boxes 2, 4, 6, 8). Each combined table maps a group to the
// S-box output after P, rotated the same way.
constexpr std::array<std::array<uint32_t, 64>, 8> MakeSpTables() {
    std::array<std::array<uint32_t, 64>, 8> t{};
    for (int box = 0; box < 8; ++box) {
        for (int x = 0; x < 64; ++x) {
            // The outer two bits of the group pick the row and the middle four the column. For x =
            // 27 (011011) the row is 1 and the column 13, so box 0 yields 5, and the shift below
            // places it in the top nibble as 0x50000000.
            int row = ((x >> 4) & 2) | (x & 1);
            int col = (x >> 1) & 15;
            uint32_t s = static_cast<uint32_t>(kSBoxes[box][row * 16 + col]) << (28 - 4 * box);
            uint32_t f = 0;
            // Applies P bit by bit: output bit 0 (the top one) comes from source bit 16, so it
            // tests s >> 16.
            for (int j = 0; j < 32; ++j)
                if ((s >> (32 - kP[j])) & 1) f |= 1u << (31 - j);
            // With the rotation already in the table, a round can XOR the entry straight into a
            // rotated half.
            t[box][x] = Rotl(f, 1);
        }
    }
    return t;
}
constexpr auto kSpTables = MakeSpTables();
constexpr const auto& SB1 = kSpTables[0];
constexpr const auto& SB2 = kSpTables[1];
constexpr const auto& SB3 = kSpTables[2];
constexpr const auto& SB4 = kSpTables[3];
constexpr const auto& SB5 = kSpTables[4];
constexpr const auto& SB6 = kSpTables[5];
constexpr const auto& SB7 = kSpTables[6];
constexpr const auto& SB8 = kSpTables[7];

// PC-1 by nibbles. LHs spreads the high nibble of a key byte (bits 1 to 4) and RHs the low
// nibble (bits 7, 6, 5; the parity bit 8 is dropped) into one bit of each byte lane; shifted by
// the byte's index and summed over the key, each lane holds one column of PC-1.
constexpr std::array<uint32_t, 16> MakeLHs() {
    std::array<uint32_t, 16> t{};
    for (uint32_t n = 0; n < 16; ++n)
        t[n] = ((n >> 3) & 1) | (((n >> 2) & 1) << 8) | (((n >> 1) & 1) << 16) | ((n & 1) << 24);
    return t;
}
constexpr std::array<uint32_t, 16> MakeRHs() {
    std::array<uint32_t, 16> t{};
    // Bit 0 of the low nibble is the parity bit and is left out, so n = 0 and n = 1 give the same
    // entry.
    for (uint32_t n = 0; n < 16; ++n)
        t[n] = (((n >> 1) & 1)) | (((n >> 2) & 1) << 8) | (((n >> 3) & 1) << 16);
    return t;
}
constexpr auto LHs = MakeLHs();
constexpr auto RHs = MakeRHs();

// PC-2 by 7-bit chunks of C and D: each entry holds the round key bits of its chunk, already
// placed for the rounds (rotr group word in the high half, the other in the low half).
constexpr std::array<std::array<uint64_t, 128>, 8> MakePc2Tables() {
    std::array<std::array<uint64_t, 128>, 8> t{};
    for (int chunk = 0; chunk < 8; ++chunk) {
        for (int v = 0; v < 128; ++v) {
            uint64_t k = 0;
            for (int o = 0; o < 48; ++o) {
                // For o = 0 the source is 13, the last bit of chunk 1. It goes to group 0, bit 5,
                // so shift is 29 and the bit lands at 61, which is bit 29 of the high word and the
                // top of the S-box 1 group.
                int src = kPC2[o] - 1;  // 0..55, 0 = first bit of C
                if (src / 7 != chunk || !((v >> (6 - src % 7)) & 1)) continue;
                int group = o / 6, bit = 5 - o % 6;
                int shift = 24 - 8 * (group / 2) + bit;
                k |= (group % 2 == 0) ? (uint64_t{1} << (32 + shift)) : (uint64_t{1} << shift);
            }
            t[chunk][v] = k;
        }
    }
    return t;
}
constexpr auto kPc2Tables = MakePc2Tables();

struct KeySchedule {
    uint32_t k[32];  // per round: the key word of S-boxes 1, 3, 5, 7, then of 2, 4, 6, 8
};

// Decryption uses the same round keys in reverse order, so `DesBlock` serves both directions and
// only the schedule differs. The key must have eight readable bytes; callers run `CheckDesKey`
// first.
KeySchedule MakeSchedule(const uint8_t key[8], bool decrypt) {
    uint32_t hi = 0, lo = 0;
    // Key byte i owns bit i of each lane, so the ORs never collide. Byte 7 ends up in the top bit
    // of a lane, matching PC-1, which starts from the last key byte.
    for (int i = 0; i < 8; ++i) {
        hi |= LHs[key[i] >> 4] << i;
        lo |= RHs[key[i] & 15] << i;
    }
    // The top lane of `hi` is shared: its upper four bits (key bytes 4 to 7) finish C and its
    // lower four (bytes 0 to 3) finish D. Both halves are 28 bits wide.
    uint32_t c = ((hi & 0xFF) << 20) | (((hi >> 8) & 0xFF) << 12) | (((hi >> 16) & 0xFF) << 4) | (hi >> 28);
    uint32_t d =
        ((lo & 0xFF) << 20) | (((lo >> 8) & 0xFF) << 12) | (((lo >> 16) & 0xFF) << 4) | ((hi >> 24) & 0x0F);
    KeySchedule ks;
    for (int round = 0; round < 16; ++round) {
        int s = kShifts[round];
        // Rotates within 28 bits; the mask drops what the left shift pushes above bit 27. The
        // rotation accumulates from round to round, so the rounds must be derived in order.
        c = ((c << s) | (c >> (28 - s))) & 0x0FFFFFFF;
        d = ((d << s) | (d >> (28 - s))) & 0x0FFFFFFF;
        // Each table sets bits no other table sets, so OR joins the eight partial results into one
        // round key.
        uint64_t k = kPc2Tables[0][c >> 21] | kPc2Tables[1][(c >> 14) & 127] | kPc2Tables[2][(c >> 7) & 127] |
                     kPc2Tables[3][c & 127] | kPc2Tables[4][d >> 21] | kPc2Tables[5][(d >> 14) & 127] |
                     kPc2Tables[6][(d >> 7) & 127] | kPc2Tables[7][d & 127];
        // When decrypting, the key of round 0 goes to slot 15 and that of round 15 to slot 0.
        int slot = decrypt ? 15 - round : round;
        ks.k[2 * slot] = static_cast<uint32_t>(k >> 32);
        ks.k[2 * slot + 1] = static_cast<uint32_t>(k);
    }
    return ks;
}

// Takes a half that is already rotated left by one and the two key words of the round. The S-box
// outputs occupy separate bits after P, so XOR merely merges them. Bits between the six-bit groups
// are masked away.
inline uint32_t Feistel(uint32_t r, const uint32_t* k) {
    uint32_t odd = Rotr(r, 4) ^ k[0];
    uint32_t even = r ^ k[1];
    return SB1[(odd >> 24) & 63] ^ SB3[(odd >> 16) & 63] ^ SB5[(odd >> 8) & 63] ^ SB7[odd & 63] ^
           SB2[(even >> 24) & 63] ^ SB4[(even >> 16) & 63] ^ SB6[(even >> 8) & 63] ^ SB8[even & 63];
}

// One block, read and written as two big-endian halves. The permutations IP and IP^-1 are
// done by five swaps of bit groups each.
inline void DesBlock(const KeySchedule& ks, const uint8_t* in, uint8_t* out) {
    // The whole block is read before any output is written, so `in` and `out` may be the same
    // memory.
    uint32_t l = (uint32_t{in[0]} << 24) | (uint32_t{in[1]} << 16) | (uint32_t{in[2]} << 8) | in[3];
    uint32_t r = (uint32_t{in[4]} << 24) | (uint32_t{in[5]} << 16) | (uint32_t{in[6]} << 8) | in[7];
    uint32_t t;
    // Each line swaps bit groups without a temporary copy: t holds the bits that differ, and
    // XORing them into both halves exchanges them. With l = 0xF0000000 and r = 0, t is 0x0F000000,
    // after which r is 0x0F000000 and l is 0.
    t = ((l >> 4) ^ r) & 0x0F0F0F0F, r ^= t, l ^= t << 4;
    t = ((l >> 16) ^ r) & 0x0000FFFF, r ^= t, l ^= t << 16;
    t = ((r >> 2) ^ l) & 0x33333333, l ^= t, r ^= t << 2;
    t = ((r >> 8) ^ l) & 0x00FF00FF, l ^= t, r ^= t << 8;
    t = ((l >> 1) ^ r) & 0x55555555, r ^= t, l ^= t << 1;
    l = Rotl(l, 1);
    r = Rotl(r, 1);
    // Two rounds per pass, with the halves trading roles, save the swap after each round. Every
    // round takes two key words, so round 2 reads k[4] and k[5], and round 3 reads k[6] and k[7].
    for (int round = 0; round < 16; round += 2) {
        l ^= Feistel(r, ks.k + 2 * round);
        r ^= Feistel(l, ks.k + 2 * round + 2);
    }
    // The output is R16 L16.
    l = Rotr(l, 1);
    r = Rotr(r, 1);
    std::swap(l, r);
    // The same five swaps as at the start in reverse order. Each one is its own inverse, so
    // together they undo IP.
    t = ((l >> 1) ^ r) & 0x55555555, r ^= t, l ^= t << 1;
    t = ((r >> 8) ^ l) & 0x00FF00FF, l ^= t, r ^= t << 8;
    t = ((r >> 2) ^ l) & 0x33333333, l ^= t, r ^= t << 2;
    t = ((l >> 16) ^ r) & 0x0000FFFF, r ^= t, l ^= t << 16;
    t = ((l >> 4) ^ r) & 0x0F0F0F0F, r ^= t, l ^= t << 4;
    out[0] = static_cast<uint8_t>(l >> 24), out[1] = static_cast<uint8_t>(l >> 16);
    out[2] = static_cast<uint8_t>(l >> 8), out[3] = static_cast<uint8_t>(l);
    out[4] = static_cast<uint8_t>(r >> 24), out[5] = static_cast<uint8_t>(r >> 16);
    out[6] = static_cast<uint8_t>(r >> 8), out[7] = static_cast<uint8_t>(r);
}

// `MakeSchedule` reads eight bytes without a check of its own, so this has to come first. Parity
// bits are ignored, not verified.
void CheckDesKey(const Bytes& key) {
    if (key.size() != 8) Fail("Invalid key size " + std::to_string(key.size()) + ", need 8 bytes");
}

// ---- 64-bit values and the MD5 compression ------------------------------------------------

uint32_t Word(const uint8_t* p) {
    // Little-endian whatever the host's byte order: the bytes 78 56 34 12 give 0x12345678.
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

void PutWord(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v), p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16), p[3] = static_cast<uint8_t>(v >> 24);
}

Bytes TwoWords(uint32_t first, uint32_t second) {
    Bytes out(8);
    PutWord(out.data(), first);
    PutWord(out.data() + 4, second);
    return out;
}

// The inverse of `FromValue`, low word first. It reads eight bytes unchecked, so callers test the
// size beforehand.
uint64_t Value(const Bytes& v) {
    return uint64_t{Word(v.data())} | (uint64_t{Word(v.data() + 4)} << 32);
}

Bytes FromValue(uint64_t v) {
    return TwoWords(static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32));
}

constexpr uint32_t kMd5Init[4] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};

// The 64 sine-derived constants of RFC 1321.
const std::array<uint32_t, 64>& k() {
    // Built on the first call, because `std::sin` is not usable in a portable constant expression;
    // initialisation of a local static is thread-safe. Entry 0 comes from sin(1 radian) and is
    // 0xD76AA478.
    static const std::array<uint32_t, 64> table = [] {
        std::array<uint32_t, 64> t{};
        for (int i = 0; i < 64; ++i)
            t[i] = static_cast<uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
        return t;
    }();
    return table;
}

// Left rotation for each step, in four groups of sixteen that match the branches in `Md5Compress`.
constexpr uint8_t r[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                           5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                           4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                           6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// One MD5 compression from the standard initial values, without adding them back.
std::array<uint32_t, 4> Md5Compress(const uint32_t w[16]) {
    const auto& kk = k();
    uint32_t a = kMd5Init[0], b = kMd5Init[1], c = kMd5Init[2], d = kMd5Init[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        // Each group of sixteen steps has its own mixing function and its own order of message
        // words. Step 17, for example, uses word (5 * 17 + 1) % 16 = 6.
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // The old d must be saved before the registers shift, as it becomes the next a. f was
        // computed above from the old values, and b is still unchanged when the sum below reads
        // it.
        uint32_t next = d;
        d = c;
        c = b;
        b = b + Rotl(a + f + kk[i] + w[g], r[i]);
        a = next;
    }
    return {a, b, c, d};
}

// Guards the unchecked eight-byte reads of `Word` and `Value`.
void CheckXY(const Bytes& x, const Bytes& y) {
    if (x.size() != 8) Fail("Invalid uint64 x");
    if (y.size() != 8) Fail("Invalid uint64 y");
}

// Fills the block with four copies of x and y, each with its high word first, and leaves no room
// for MD5 padding or a length. The four state words are then folded to 64 bits without adding the
// initial values, so the result is not derived from a regular MD5 digest. Both inputs must be
// eight bytes.
Bytes Hmac64(const Bytes& x, const Bytes& y) {
    uint32_t w[16];
    for (int i = 0; i < 16; i += 4) {
        w[i] = Word(x.data() + 4);
        w[i + 1] = Word(x.data());
        w[i + 2] = Word(y.data() + 4);
        w[i + 3] = Word(y.data());
    }
    auto [a, b, c, d] = Md5Compress(w);
    return TwoWords(c ^ d, a ^ b);
}

// Text to bytes as an ASCII encoder does it: one byte per UTF-16 unit of the text, "?" for
// each unit outside ASCII.
Bytes AsciiBytes(const std::string& text) {
    std::u16string units = VornEngine::Utf8::ToUtf16(text);
    Bytes out;
    out.reserve(units.size());
    for (char16_t u : units) out.push_back(u < 0x80 ? static_cast<uint8_t>(u) : '?');
    return out;
}

Bytes Digest(const EVP_MD* md, const uint8_t* data, size_t size) {
    Bytes out(static_cast<size_t>(EVP_MD_get_size(md)));
    unsigned int n = 0;
    if (EVP_Digest(data, size, out.data(), &n, md, nullptr) != 1) throw std::runtime_error("digest failed");
    out.resize(n);
    return out;
}

Bytes Hmac(const EVP_MD* md, const Bytes& key, const Bytes& data) {
    // Sized for the largest digest and cut to the length that HMAC reports: 16 bytes for MD5, 20
    // for SHA-1.
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int n = 0;
    // `data()` of an empty vector may be null, so an empty key or message is passed as this
    // address with length 0.
    static const uint8_t kEmpty = 0;
    if (!HMAC(md, key.empty() ? &kEmpty : key.data(), static_cast<int>(key.size()),
              data.empty() ? &kEmpty : data.data(), data.size(), out.data(), &n))
        throw std::runtime_error("HMAC failed");
    out.resize(n);
    return out;
}

}  // namespace

// ---- DES -----------------------------------------------------------------------------------

Bytes Crypt::DesEncode(const Bytes& key, const Bytes& text) {
    // Padding is one 0x80 byte followed by zeros and is always added, so the output is longer than
    // the input. 11 bytes give full = 8 and 16 bytes out, with 0x80 at tail[3]; 8 bytes also give
    // 16, the last block being padding only; empty text gives 8. Blocks are encrypted
    // independently, with no chaining.
    CheckDesKey(key);
    KeySchedule ks = MakeSchedule(key.data(), false);
    size_t n = text.size(), full = n & ~size_t{7};
    Bytes out(full + 8);
    for (size_t i = 0; i < full; i += 8) DesBlock(ks, text.data() + i, out.data() + i);
    uint8_t tail[8] = {};
    if (n > full) std::memcpy(tail, text.data() + full, n - full);
    tail[n - full] = 0x80;
    DesBlock(ks, tail, out.data() + full);
    return out;
}

// Decrypts into the caller's buffer, which may be larger than the text, and returns the length of
// the plain text. The buffer is not resized, so the padding stays in it after that length. If the
// padding is wrong, the call throws with the buffer already overwritten.
int32_t Crypt::DesDecode(const Bytes& key, const Bytes& text, Bytes& output) {
    CheckDesKey(key);
    size_t n = text.size();
    if (n == 0 || n % 8 != 0) Fail("Invalid des crypt text length " + std::to_string(n));
    if (output.size() < n)
        Fail("Invalid output size " + std::to_string(output.size()) + ", need " + std::to_string(n) +
             " bytes");
    KeySchedule ks = MakeSchedule(key.data(), true);
    for (size_t i = 0; i < n; i += 8) DesBlock(ks, text.data() + i, output.data() + i);
    // Walks back through the last block only, from n - 1 to n - 8, skipping zeros until the 0x80
    // marker. With n = 16 and the marker at index 11 the result is 11. Any other byte, or a block
    // of nothing but zeros, falls through to the failure below.
    for (size_t i = n; i-- > n - 8;) {
        if (output[i] == 0) continue;
        if (output[i] == 0x80) return static_cast<int32_t>(i);
        break;
    }
    Fail("Invalid des crypt text");
}

// Decrypts into a buffer as long as the text and then trims off the padding. Empty text throws in
// the other overload.
Bytes Crypt::DesDecode(const Bytes& key, const Bytes& text) {
    Bytes output(text.size());
    int32_t n = DesDecode(key, text, output);
    output.resize(static_cast<size_t>(n));
    return output;
}

// ---- Keys, hashes and MACs -----------------------------------------------------------------

Bytes Crypt::RandomKey() {
    auto key = VornEngine::SecureRandom::Key();
    return Bytes(key.begin(), key.end());
}

// Runs two independent 32-bit hashes over the bytes, with unsigned wrap-around, and joins them
// into eight bytes whatever the key's length. An empty key returns just the two starting values;
// the single byte 1 makes h1 5381 * 33 + 1 = 177574.
Bytes Crypt::HashKey(const Bytes& key) {
    uint32_t h1 = 5381, h2 = 1315423911;
    for (uint8_t c : key) {
        h1 = h1 * 33 + c;
        h2 ^= (h2 << 5) + c + (h2 >> 2);
    }
    return TwoWords(h1, h2);
}

Bytes Crypt::HMAC64(const Bytes& inputX, const Bytes& inputY) {
    CheckXY(inputX, inputY);
    return Hmac64(inputX, inputY);
}

// Each text must come to exactly eight UTF-16 units, otherwise the size check throws.
Bytes Crypt::HMAC64_str(const std::string& inputX, const std::string& inputY) {
    return HMAC64(AsciiBytes(inputX), AsciiBytes(inputY));
}

// Computes a true MD5 over x and y repeated three times, 48 bytes in all, then XORs the first
// eight digest bytes with the last eight. Here the words are taken in byte order, unlike in
// `Hmac64`, so the two functions give unrelated results.
Bytes Crypt::HMAC64_MD5(const Bytes& inputX, const Bytes& inputY) {
    CheckXY(inputX, inputY);
    uint32_t w[16];
    for (int i = 0; i < 12; i += 4) {
        w[i] = Word(inputX.data());
        w[i + 1] = Word(inputX.data() + 4);
        w[i + 2] = Word(inputY.data());
        w[i + 3] = Word(inputY.data() + 4);
    }
    // Standard MD5 padding for a 48-byte message: the 0x80 marker, zeros, and the length in bits,
    // 48 * 8 = 384.
    w[12] = 0x80, w[13] = 0, w[14] = 384, w[15] = 0;
    auto [a, b, c, d] = Md5Compress(w);
    // `Md5Compress` leaves out the final addition of the initial values, so it is done here before
    // folding.
    return TwoWords((a + kMd5Init[0]) ^ (c + kMd5Init[2]), (b + kMd5Init[1]) ^ (d + kMd5Init[3]));
}

// The hash of the text goes in first and the key second; swapping them would change the result.
// Only the key's size needs checking, since `HashKey` always returns eight bytes.
Bytes Crypt::HMAC_HASH(const Bytes& x, const Bytes& text) {
    if (x.size() != 8) Fail("Invalid uint64 key");
    return Hmac64(HashKey(text), x);
}

Bytes Crypt::MD5(const Bytes& data) {
    return Digest(EVP_md5(), data.data(), data.size());
}

Bytes Crypt::MD5(const Bytes& data, int32_t offset, int32_t count) {
    // The sum is formed in 64 bits, so a large offset plus count cannot wrap past the test. An
    // offset equal to the size is allowed with count 0 and digests empty data.
    if (offset < 0 || count < 0 || int64_t{offset} + count > static_cast<int64_t>(data.size()))
        throw std::out_of_range("Offset " + std::to_string(offset) + " and count " + std::to_string(count) +
                                " are outside the data of " + std::to_string(data.size()) + " bytes");
    return Digest(EVP_md5(), data.data() + offset, static_cast<size_t>(count));
}

Bytes Crypt::SHA1(const Bytes& data) {
    return Digest(EVP_sha1(), data.data(), data.size());
}

Bytes Crypt::HMAC_MD5(const Bytes& key, const Bytes& data) {
    return Hmac(EVP_md5(), key, data);
}

Bytes Crypt::HMAC_SHA1(const Bytes& key, const Bytes& data) {
    return Hmac(EVP_sha1(), key, data);
}

// ---- Text forms ----------------------------------------------------------------------------

std::string Crypt::HexEncode(const Bytes& text) {
    return VornEngine::Hex::Encode(text.data(), text.size());
}

Bytes Crypt::HexDecode(const std::string& text) {
    size_t bad = 0;
    auto bytes = VornEngine::Hex::Decode(text, &bad);
    // Quotes at most two characters, starting from the position that `Decode` reports.
    if (!bytes) Fail("Invalid hex text \"" + text.substr(bad, 2) + "\"");
    return std::move(*bytes);
}

std::string Crypt::Base64Encode(const Bytes& data) {
    // Four characters for every started group of three bytes, plus one for the NUL that
    // `EVP_EncodeBlock` appends. Four bytes need 4 * 2 + 1 = 9; the call returns 8 and the resize
    // drops the NUL.
    std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                            static_cast<int>(data.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

Bytes Crypt::Base64Decode(const std::string& s) {
    // OpenSSL's decoder stops quietly at "-" (its armour lines); every other stray character
    // is its own error.
    for (unsigned char c : s)
        if (c == '-') Fail("Invalid Base64 text");
    // Three bytes per four characters, plus three for a leftover partial group. This is an upper
    // bound, because the decoder skips whitespace; the final resize sets the real length.
    Bytes out(s.size() / 4 * 3 + 3);
    EVP_ENCODE_CTX* ctx = EVP_ENCODE_CTX_new();
    if (!ctx) throw std::bad_alloc();
    EVP_DecodeInit(ctx);
    int n = 0, m = 0;
    // `EVP_DecodeUpdate` returns 0 at the end of the data and 1 when it expects more, so only a
    // negative value is an error. The final call runs only if the update succeeded and rejects an
    // incomplete group.
    bool ok = EVP_DecodeUpdate(ctx, out.data(), &n, reinterpret_cast<const unsigned char*>(s.data()),
                               static_cast<int>(s.size())) >= 0 &&
              EVP_DecodeFinal(ctx, out.data() + n, &m) >= 0;
    // Freed before the result is tested, so the throw below does not leak the context.
    EVP_ENCODE_CTX_free(ctx);
    if (!ok) Fail("Invalid Base64 text");
    out.resize(static_cast<size_t>(n + m));
    return out;
}

// ---- Diffie-Hellman ------------------------------------------------------------------------

uint64_t Crypt::MulModP(uint64_t a, uint64_t b) {
    // Multiplies by doubling and adding, so no 128-bit type is needed. It requires a not to exceed
    // P. Were P 23, a = 15 and b = 3 would give m = 15 and a = 7, then m = 22, which is 45 mod 23.
    uint64_t m = 0;
    while (b != 0) {
        if (b & 1) {
            uint64_t t = P - a;
            // Compares with P - a instead of adding first, because m + a could exceed 64 bits.
            if (m >= t)
                m -= t;
            else
                m += a;
        }
        if (a >= P - a)
            a = a * 2 - P;
        else
            a = a * 2;
        b >>= 1;
    }
    return m;
}

// Squares the result for half the exponent and multiplies by a once more when e is odd: for e = 5
// it goes a, a^2, a^4, a^5. The recursion stops at e = 1, so e must not be 0; both callers reject
// that beforehand. Halving keeps the depth to at most 64 calls.
uint64_t Crypt::PowModP(uint64_t a, uint64_t e) {
    if (a > P) a %= P;
    if (e == 1) return a;
    uint64_t t = PowModP(a, e / 2);
    t = MulModP(t, t);
    if (e % 2 == 1) t = MulModP(t, a);
    return t;
}

// Turns a secret exponent into the public value G^x mod P, to be sent to the other side.
Bytes Crypt::DHExchange(const Bytes& x) {
    if (x.size() != 8) Fail("Invalid dh uint64 key");
    uint64_t v = Value(x);
    if (v == 0) Fail("Can't be 0");
    return FromValue(PowModP(G, v));
}

// x is the base (the other side's public value) and y the exponent (one's own secret), so the
// order matters. Both sides reach the same secret because (G^a)^b equals (G^b)^a.
Bytes Crypt::DHSecret(const Bytes& inputX, const Bytes& inputY) {
    CheckXY(inputX, inputY);
    uint64_t x = Value(inputX), y = Value(inputY);
    if (x == 0 || y == 0) Fail("Can't be 0");
    return FromValue(PowModP(x, y));
}

// The characters' byte codes form the value; digits are not parsed as a number. Each text must
// come to eight units.
Bytes Crypt::DHSecret_str(const std::string& inputX, const std::string& inputY) {
    return DHSecret(AsciiBytes(inputX), AsciiBytes(inputY));
}

}  // namespace Skynet
