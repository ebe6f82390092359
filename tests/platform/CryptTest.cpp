// The crypto toolbox against independent oracles: published vectors, OpenSSL's own DES and MD5
// compression, and 128-bit arithmetic.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "platform/Crypt.h"

#include <gtest/gtest.h>
#include <openssl/des.h>
#include <openssl/md5.h>

#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Skynet::Crypt;
using Bytes = Crypt::Bytes;

// Decodes without Crypt, so that the expected bytes do not depend on the code under test. An
// unpaired last digit is dropped.
Bytes Hex(const std::string& hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}
std::string ToHex(const Bytes& b) {
    return Crypt::HexEncode(b);
}
Bytes B(const std::string& s) {
    return Bytes(s.begin(), s.end());
}
// Lowest byte first, the order in which the toolbox takes its 64-bit numbers: 25 becomes 19 00 00
// 00 00 00 00 00 in hex.
Bytes Value(uint64_t v) {
    Bytes out(8);
    for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
    return out;
}
// Inverse of Value. It reads b[0] to b[7], so the argument must have at least eight bytes.
uint64_t ValueOf(const Bytes& b) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
    return v;
}

// The message a failed check carries.
template <class Fn>
std::string MessageOf(Fn fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    // A call that does not throw yields a text that no expected message equals, so a missing check
    // shows up as a plain mismatch.
    return "(no error)";
}

// OpenSSL's single DES in ECB mode over whole blocks.
Bytes OpenSslEcb(const Bytes& key, const Bytes& data, bool encrypt) {
    DES_cblock k;
    std::memcpy(k, key.data(), 8);
    DES_key_schedule ks;
    // The unchecked variant accepts weak keys and keys with wrong parity, which the random keys
    // and the zero key in the tests need.
    DES_set_key_unchecked(&k, &ks);
    Bytes out(data.size());
    // Blocks are independent in ECB mode. A length that is no multiple of eight would make the
    // last step read and write past the buffers.
    for (size_t i = 0; i < data.size(); i += 8)
        DES_ecb_encrypt(reinterpret_cast<const_DES_cblock*>(const_cast<uint8_t*>(data.data() + i)),
                        reinterpret_cast<DES_cblock*>(out.data() + i), &ks,
                        encrypt ? DES_ENCRYPT : DES_DECRYPT);
    return out;
}

// At least one byte is added: 7 bytes grow to 8 by the marker alone, 8 bytes grow to 16 by a whole
// block, and an empty text becomes the marker and seven zeros.
Bytes Padded(Bytes text) {
    text.push_back(0x80);
    while (text.size() % 8) text.push_back(0);
    return text;
}

// ---- DES -----------------------------------------------------------------------------------

TEST(CryptDes, PublishedSingleBlockVectors) {
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    } cases[] = {
        {"133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},  // the standard's worked example
        {"0123456789abcdef", "4e6f772069732074", "3fa40e8a984d4815"},  // "Now is t"
        {"0e329232ea6d0d73", "8787878787878787", "0000000000000000"},
        {"0101010101010101", "8000000000000000", "95f8a5e5dd31d900"},  // variable plaintext
        {"8001010101010101", "0000000000000000", "95a8d72813daa94d"},  // variable key
        {"10316e028c8f3b4a", "0000000000000000", "82dcbafbdeab6602"},
        {"0000000000000000", "0000000000000000", "8ca64de9c1b123a7"},  // parity bits ignored
    };
    for (const auto& c : cases) {
        Bytes out = Crypt::DesEncode(Hex(c.key), Hex(c.plain));
        // An eight-byte text fills its block, so the padding goes into a second one. The first
        // block is compared with the vector, the second with OpenSSL's encryption of the bare
        // padding.
        ASSERT_EQ(out.size(), 16u) << c.key;
        EXPECT_EQ(ToHex(Bytes(out.begin(), out.begin() + 8)), c.cipher) << c.key;
        EXPECT_EQ(Bytes(out.begin() + 8, out.end()), OpenSslEcb(Hex(c.key), Hex("8000000000000000"), true))
            << c.key;
        EXPECT_EQ(Crypt::DesDecode(Hex(c.key), out), Hex(c.plain)) << c.key;
    }
}

TEST(CryptDes, MatchesOpenSslOnRandomKeysAndTexts) {
    // The fixed seed gives the same keys and texts in each run, so a failing round can be
    // reproduced by its number.
    std::mt19937_64 rng(20240601);
    for (int round = 0; round < 2000; ++round) {
        // Lengths from 0 to 69 cover each remainder modulo 8, exact blocks included.
        Bytes key(8), text(rng() % 70);
        for (auto& b : key) b = static_cast<uint8_t>(rng());
        for (auto& b : text) b = static_cast<uint8_t>(rng());
        Bytes cipher = Crypt::DesEncode(key, text);
        ASSERT_EQ(cipher, OpenSslEcb(key, Padded(text), true)) << "round " << round;
        ASSERT_EQ(Crypt::DesDecode(key, cipher), text) << "round " << round;
        // Decryption is checked on foreign ciphertext too, not only on our own.
        Bytes foreign = OpenSslEcb(key, Padded(text), true);
        ASSERT_EQ(Crypt::DesDecode(key, foreign), text) << "round " << round;
    }
}

TEST(CryptDes, PaddingAndLengths) {
    Bytes key = Hex("0123456789abcdef");
    struct Case {
        Bytes text;
        // The next multiple of eight above the text length, even when the length is already a
        // multiple: 7 gives 8, 8 gives 16, 15 gives 16.
        size_t cipherSize;
    } cases[] = {
        {{}, 8},
        {B("1234567"), 8},
        {B("12345678"), 16},
        {B("123456789abcdef"), 16},
        {Hex("0102030405060780"), 16},  // ends in the pad marker
        {Hex("01020380"), 8},           // marker inside the last block
        {Hex("0000000000000000"), 16},  // all zeros
        {Hex("80000000"), 8},
        {Hex("8000000000000000"), 16},
    };
    for (const auto& c : cases) {
        Bytes cipher = Crypt::DesEncode(key, c.text);
        EXPECT_EQ(cipher.size(), c.cipherSize) << ToHex(c.text);
        // Padding has to be stripped from the end: the text 80000000 is padded to
        // 8000000080000000, and just the last zeros and the second 80 may go.
        EXPECT_EQ(Crypt::DesDecode(key, cipher), c.text) << ToHex(c.text);
    }
    EXPECT_EQ(Crypt::DesEncode(key, {}), OpenSslEcb(key, Hex("8000000000000000"), true));
}

// Unpadding looks at the last block from its end, skips zeros and then needs 0x80. In
// 8000000000000100 it meets 01 first, so the 80 further left does not count.
TEST(CryptDes, ChecksInOrderWithTheirMessages) {
    Bytes key = Hex("0123456789abcdef");
    // Encrypts without adding padding, which lets a case fix the exact bytes that decoding will
    // find in the last block.
    auto encryptRaw = [&](const std::string& plainHex) { return OpenSslEcb(key, Hex(plainHex), true); };
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {"encode 7-byte key", [] { Crypt::DesEncode(Bytes(7), B("x")); }, "Invalid key size 7, need 8 bytes"},
        {"encode empty key", [] { Crypt::DesEncode({}, B("x")); }, "Invalid key size 0, need 8 bytes"},
        {"decode 9-byte key before length", [] { Crypt::DesDecode(Bytes(9), Bytes(7)); },
         "Invalid key size 9, need 8 bytes"},
        {"decode 7 bytes", [&] { Crypt::DesDecode(key, Bytes(7)); }, "Invalid des crypt text length 7"},
        {"decode empty", [&] { Crypt::DesDecode(key, {}); }, "Invalid des crypt text length 0"},
        {"decode 12 bytes", [&] { Crypt::DesDecode(key, Bytes(12)); }, "Invalid des crypt text length 12"},
        {"last block all zero", [&] { Crypt::DesDecode(key, encryptRaw("0000000000000000")); },
         "Invalid des crypt text"},
        {"other byte after zeros", [&] { Crypt::DesDecode(key, encryptRaw("8000000000000100")); },
         "Invalid des crypt text"},
        {"other last byte", [&] { Crypt::DesDecode(key, encryptRaw("41424344454647ff")); },
         "Invalid des crypt text"},
        {"only the last block counts",
         [&] { Crypt::DesDecode(key, encryptRaw("80000000000000000000000000000000")); },
         "Invalid des crypt text"},
        {"output shorter than the text",
         [&] {
             // Eight bytes would hold the text itself, but decoding also writes the padding, so
             // the buffer must be as long as the 16-byte ciphertext.
             Bytes out(8);
             Crypt::DesDecode(key, Crypt::DesEncode(key, B("12345678")), out);
         },
         "Invalid output size 8, need 16 bytes"},
    };
    // Where a case breaks two rules at once, such as a 9-byte key with a 7-byte text, the message
    // tells which check ran first.
    for (const auto& c : cases) EXPECT_EQ(MessageOf(c.call), c.message) << c.name;
}

TEST(CryptDes, ThreeArgumentDecodeFillsOutputFromTheStart) {
    Bytes key = Hex("133457799bbcdff1");
    Bytes cipher = Crypt::DesEncode(key, B("hello, world"));
    Bytes out(20, 0xEE);
    // The result is the text length, 12, while 16 bytes are written. The marker at index 12 stays
    // in the output, so a caller has to cut at the returned length.
    EXPECT_EQ(Crypt::DesDecode(key, cipher, out), 12);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 12), B("hello, world"));
    EXPECT_EQ(out[12], 0x80);
    EXPECT_EQ(out[16], 0xEE);  // past the ciphertext nothing is written
}

// ---- Hash keys, MACs and digests -----------------------------------------------------------

TEST(CryptHash, HashKeyVectors) {
    struct Case {
        std::string text;
        const char* hash;
    } cases[] = {
        {"", "05150000a7c6674e"},
        {"a", "06b602004d00f5ae"},
        {"hello world", "c1c8513506e36bbc"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToHex(Crypt::HashKey(B(c.text))), c.hash) << c.text;
    Bytes all(256);
    // Each byte value occurs once, so values from 0x80 up are covered as well, where sign
    // extension would change the hash.
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(ToHex(Crypt::HashKey(all)), "85945b9a7a0ea7b2");
}

// M(w) from OpenSSL: one MD5 transform from the initial values, minus those values.
struct Words {
    uint32_t a, b, c, d;
};
Words OpenSslCompress(const uint32_t w[16]) {
    uint8_t block[64];
    // MD5 reads its block as little-endian words, so this layout makes the transform see the
    // values of w unchanged.
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 4; ++j) block[4 * i + j] = static_cast<uint8_t>(w[i] >> (8 * j));
    MD5_CTX ctx;
    MD5_Init(&ctx);
    MD5_Transform(&ctx, block);
    // The transform adds the old state to its result; taking the initial values off again, modulo
    // 2^32, leaves the output of the rounds alone.
    return {ctx.A - 0x67452301u, ctx.B - 0xEFCDAB89u, ctx.C - 0x98BADCFEu, ctx.D - 0x10325476u};
}
// Puts first into bytes 0 to 3 and second into bytes 4 to 7, each lowest byte first: 1 and 2 give
// 01 00 00 00 02 00 00 00.
Bytes TwoWords(uint32_t first, uint32_t second) {
    Bytes out = Value(first);
    Bytes hi = Value(second);
    std::copy(hi.begin(), hi.begin() + 4, out.begin() + 4);
    return out;
}
Bytes Hmac64Oracle(const Bytes& x, const Bytes& y) {
    uint64_t xv = ValueOf(x), yv = ValueOf(y);
    uint32_t w[16];
    // The pattern x high, x low, y high, y low is repeated four times to fill the sixteen words.
    // The high half goes first, although the byte form of a number starts with its lowest byte.
    for (int i = 0; i < 16; i += 4) {
        w[i] = static_cast<uint32_t>(xv >> 32), w[i + 1] = static_cast<uint32_t>(xv);
        w[i + 2] = static_cast<uint32_t>(yv >> 32), w[i + 3] = static_cast<uint32_t>(yv);
    }
    Words m = OpenSslCompress(w);
    return TwoWords(m.c ^ m.d, m.a ^ m.b);
}

TEST(CryptHash, MacsAgreeWithOpenSslMd5) {
    std::mt19937_64 rng(7);
    for (int round = 0; round < 500; ++round) {
        Bytes x = Value(rng()), y = Value(rng());
        ASSERT_EQ(Crypt::HMAC64(x, y), Hmac64Oracle(x, y));

        // The MD5 input is x and y in turn, three times over, 48 bytes in total; the 16-byte
        // digest is then folded to 8 bytes by XOR of its halves.
        Bytes six;
        for (int i = 0; i < 3; ++i)
            six.insert(six.end(), x.begin(), x.end()), six.insert(six.end(), y.begin(), y.end());
        Bytes md5 = Crypt::MD5(six);
        Bytes folded(8);
        for (int i = 0; i < 8; ++i) folded[i] = md5[i] ^ md5[i + 8];
        ASSERT_EQ(Crypt::HMAC64_MD5(x, y), folded);

        Bytes text(rng() % 40);
        for (auto& b : text) b = static_cast<uint8_t>(rng());
        // The hash of the text takes the first place and the key the second. The last check of
        // this test shows that swapping the two changes the result, so the order matters.
        ASSERT_EQ(Crypt::HMAC_HASH(x, text), Hmac64Oracle(Crypt::HashKey(text), x));
    }
    Bytes x = Value(1), y = Value(2);
    EXPECT_NE(Crypt::HMAC64(x, y), Crypt::HMAC64(y, x));
}

TEST(CryptHash, TextVariantsTakeTextAsAscii) {
    Bytes y = B("12345678");
    struct Case {
        std::string text;
        std::string ascii;
    } cases[] = {
        {"abcdefgh", "abcdefgh"},
        {"abcdefg\xC3\xA9", "abcdefg?"},         // one UTF-16 unit
        {"abcdef\xF0\x9F\x98\x80", "abcdef??"},  // a surrogate pair: two units
        {"abcdefg\xFF", "abcdefg?"},             // a stray byte reads as one replacement
        {"abcdef\xE4\xB8", "abcdef?"},           // cut sequence: one replacement, so 7 bytes
    };
    for (const auto& c : cases) {
        // The length that counts is the one after conversion. The cut sequence has eight bytes
        // going in but seven characters coming out and is refused; the nine bytes ending in C3 A9
        // become eight and are accepted.
        if (c.ascii.size() == 8) {
            EXPECT_EQ(Crypt::HMAC64_str(c.text, "12345678"), Crypt::HMAC64(B(c.ascii), y)) << c.ascii;
        } else {
            EXPECT_EQ(MessageOf([&] { Crypt::HMAC64_str(c.text, "12345678"); }), "Invalid uint64 x")
                << c.ascii;
        }
    }
    // C3 A9 turns into one question mark, 3f, which leaves eight bytes. The second text needs its
    // explicit length because it contains zero bytes, at which a plain literal would end.
    EXPECT_EQ(
        Crypt::DHSecret_str("\x19\xC3\xA9\x01\x01\x01\x01\x01\x01", std::string("\x03\0\0\0\0\0\0\0", 8)),
        Crypt::DHSecret(Hex("193f010101010101"), Value(3)));
}

TEST(CryptHash, MacChecksAndMessages) {
    // A valid argument, so that in the cases using it just the other argument can be at fault.
    Bytes v8(8, 1);
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {"HMAC64 9-byte x", [&] { Crypt::HMAC64(Bytes(9), v8); }, "Invalid uint64 x"},
        {"HMAC64 x before y", [&] { Crypt::HMAC64(Bytes(9), Bytes(7)); }, "Invalid uint64 x"},
        {"HMAC64 7-byte y", [&] { Crypt::HMAC64(v8, Bytes(7)); }, "Invalid uint64 y"},
        {"HMAC64_MD5 x", [&] { Crypt::HMAC64_MD5(Bytes(0), v8); }, "Invalid uint64 x"},
        {"HMAC64_MD5 y", [&] { Crypt::HMAC64_MD5(v8, Bytes(16)); }, "Invalid uint64 y"},
        {"HMAC64_str y", [&] { Crypt::HMAC64_str("12345678", "123"); }, "Invalid uint64 y"},
        {"HMAC_HASH key", [&] { Crypt::HMAC_HASH(Bytes(7), v8); }, "Invalid uint64 key"},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageOf(c.call), c.message) << c.name;
}

TEST(CryptHash, StandardDigestVectors) {
    struct Case {
        const char* name;
        std::function<Bytes()> run;
        const char* hex;
    } cases[] = {
        // RFC 1321
        {"md5 empty", [] { return Crypt::MD5({}); }, "d41d8cd98f00b204e9800998ecf8427e"},
        {"md5 a", [] { return Crypt::MD5(B("a")); }, "0cc175b9c0f1b6a831c399e269772661"},
        {"md5 abc", [] { return Crypt::MD5(B("abc")); }, "900150983cd24fb0d6963f7d28e17f72"},
        {"md5 message digest", [] { return Crypt::MD5(B("message digest")); },
         "f96b697d7cb7938d525a2f31aaf161d0"},
        {"md5 alphabet", [] { return Crypt::MD5(B("abcdefghijklmnopqrstuvwxyz")); },
         "c3fcd3d76192e4007dfb496cca67e13b"},
        {"md5 alnum",
         [] { return Crypt::MD5(B("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")); },
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"md5 digits",
         [] {
             std::string s;
             // Eighty characters are more than one 64-byte MD5 block, so the digest has to carry
             // its state across blocks.
             for (int i = 0; i < 8; ++i) s += "1234567890";
             return Crypt::MD5(B(s));
         },
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"md5 range", [] { return Crypt::MD5(B("xxabcyy"), 2, 3); }, "900150983cd24fb0d6963f7d28e17f72"},
        {"md5 empty range at the end", [] { return Crypt::MD5(B("abc"), 3, 0); },
         "d41d8cd98f00b204e9800998ecf8427e"},
        // FIPS 180-1
        {"sha1 abc", [] { return Crypt::SHA1(B("abc")); }, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"sha1 448 bits",
         [] { return Crypt::SHA1(B("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")); },
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"sha1 million a", [] { return Crypt::SHA1(Bytes(1000000, 'a')); },
         "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        // RFC 2202
        {"hmac-md5 1", [] { return Crypt::HMAC_MD5(Bytes(16, 0x0b), B("Hi There")); },
         "9294727a3638bb1c13f48ef8158bfc9d"},
        {"hmac-md5 2", [] { return Crypt::HMAC_MD5(B("Jefe"), B("what do ya want for nothing?")); },
         "750c783e6ab0b503eaa86e310a5db738"},
        {"hmac-md5 3", [] { return Crypt::HMAC_MD5(Bytes(16, 0xaa), Bytes(50, 0xdd)); },
         "56be34521d144c88dbb8c733f0e8b3f6"},
        {"hmac-md5 4",
         [] {
             return Crypt::HMAC_MD5(Hex("0102030405060708090a0b0c0d0e0f10111213141516171819"),
                                    Bytes(50, 0xcd));
         },
         "697eaf0aca3a3aea3a75164746ffaa79"},
        {"hmac-md5 5", [] { return Crypt::HMAC_MD5(Bytes(16, 0x0c), B("Test With Truncation")); },
         "56461ef2342edc00f9bab995690efd4c"},
        {"hmac-md5 6",
         [] {
             // An 80-byte key is longer than the 64-byte block, so HMAC first replaces it by its
             // digest; the shorter keys above do not take that path.
             return Crypt::HMAC_MD5(Bytes(80, 0xaa),
                                    B("Test Using Larger Than Block-Size Key - Hash Key First"));
         },
         "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
        {"hmac-md5 7",
         [] {
             return Crypt::HMAC_MD5(
                 Bytes(80, 0xaa),
                 B("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data"));
         },
         "6f630fad67cda0ee1fb1f562db3aa53e"},
        {"hmac-sha1 1", [] { return Crypt::HMAC_SHA1(Bytes(20, 0x0b), B("Hi There")); },
         "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"hmac-sha1 2", [] { return Crypt::HMAC_SHA1(B("Jefe"), B("what do ya want for nothing?")); },
         "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {"hmac-sha1 3", [] { return Crypt::HMAC_SHA1(Bytes(20, 0xaa), Bytes(50, 0xdd)); },
         "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {"hmac-sha1 4",
         [] {
             return Crypt::HMAC_SHA1(Hex("0102030405060708090a0b0c0d0e0f10111213141516171819"),
                                     Bytes(50, 0xcd));
         },
         "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {"hmac-sha1 5", [] { return Crypt::HMAC_SHA1(Bytes(20, 0x0c), B("Test With Truncation")); },
         "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {"hmac-sha1 6",
         [] {
             return Crypt::HMAC_SHA1(Bytes(80, 0xaa),
                                     B("Test Using Larger Than Block-Size Key - Hash Key First"));
         },
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {"hmac-sha1 7",
         [] {
             return Crypt::HMAC_SHA1(
                 Bytes(80, 0xaa),
                 B("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data"));
         },
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
        {"hmac-md5 empty key and data", [] { return Crypt::HMAC_MD5({}, {}); },
         "74e6f7298a9c2d168935f58c001bad88"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToHex(c.run()), c.hex) << c.name;
}

TEST(CryptHash, Md5RangeOutsideTheDataIsARangeError) {
    Bytes data = B("abcdef");
    struct Case {
        // In six bytes {5, 2} would end at 7, and {7, 0} starts beyond the end although it takes
        // nothing. In the last two, offset plus count exceeds a 32-bit integer, so a check on that
        // plain sum could not be relied on.
        int offset, count;
    } cases[] = {{-1, 2}, {0, -1}, {5, 2}, {7, 0}, {2147483647, 1}, {1, 2147483647}};
    for (const auto& c : cases)
        EXPECT_THROW(Crypt::MD5(data, c.offset, c.count), std::out_of_range) << c.offset << "," << c.count;
}

// ---- Diffie-Hellman ------------------------------------------------------------------------

uint64_t PowModReference(uint64_t a, uint64_t e) {
    using u128 = unsigned __int128;
    if (a > Crypt::P) a %= Crypt::P;  // a base equal to P stays, as the exchange does
    // 128 bits hold the product of two 64-bit factors, so no step of the square-and-multiply loop
    // loses bits before the reduction.
    u128 result = 1, base = a % Crypt::P;
    for (; e; e >>= 1) {
        if (e & 1) result = result * base % Crypt::P;
        base = base * base % Crypt::P;
    }
    return static_cast<uint64_t>(result);
}

TEST(CryptDh, PartVectorsAndTheUnreducedBase) {
    EXPECT_EQ(ToHex(Crypt::DHExchange(Value(1))), "0500000000000000");
    EXPECT_EQ(ValueOf(Crypt::DHExchange(Value(2))), 25u);
    // 25 is 5^2, so its third power is 5^6, or 15625: numbers small enough to check by hand.
    EXPECT_EQ(ValueOf(Crypt::DHSecret(Value(25), Value(3))), 15625u);
    // A base equal to P is used as it stands: to the power 1 it comes back unreduced.
    EXPECT_EQ(ValueOf(Crypt::DHSecret(Value(Crypt::P), Value(1))), Crypt::P);
    EXPECT_EQ(ValueOf(Crypt::DHSecret(Value(Crypt::P), Value(2))), 0u);
    // A base above P is reduced first: P + 1 leaves 1, and the largest 64-bit value leaves 58.
    EXPECT_EQ(ValueOf(Crypt::DHSecret(Value(Crypt::P + 1), Value(1))), 1u);
    EXPECT_EQ(ValueOf(Crypt::DHSecret(Value(~uint64_t{0}), Value(1))), 58u);
}

TEST(CryptDh, AgreesWithWideArithmetic) {
    std::mt19937_64 rng(11);
    for (int round = 0; round < 300; ++round) {
        uint64_t a = rng() % Crypt::P, b = rng();
        ASSERT_EQ(Crypt::MulModP(a, b),
                  static_cast<uint64_t>((unsigned __int128)a * (b % Crypt::P) % Crypt::P));
        // Setting the lowest bit keeps both numbers from being zero, which DHSecret refuses with
        // an exception.
        uint64_t x = rng() | 1, y = rng() | 1;
        // In one round of three x lies between P - 4 and P - 1, where 64-bit intermediate results
        // are most likely to overflow.
        if (round % 3 == 0) x = Crypt::P - 1 - (rng() % 4);  // bases near the modulus
        ASSERT_EQ(ValueOf(Crypt::DHSecret(Value(x), Value(y))), PowModReference(x, y)) << x << "^" << y;
        ASSERT_EQ(ValueOf(Crypt::DHExchange(Value(y))), PowModReference(Crypt::G, y));
    }
}

TEST(CryptDh, TwoSidesAgreeOnTheSecret) {
    for (int round = 0; round < 50; ++round) {
        Bytes a = Crypt::RandomKey(), b = Crypt::RandomKey();
        Bytes sentByA = Crypt::DHExchange(a), sentByB = Crypt::DHExchange(b);
        // The received value goes first and the own key second. The sides agree because raising to
        // a and then to b gives the same power as b and then a.
        EXPECT_EQ(Crypt::DHSecret(sentByB, a), Crypt::DHSecret(sentByA, b));
    }
}

// With a zero x and a 7-byte y the length message has to win: both lengths are checked before
// either value is compared with zero.
TEST(CryptDh, ChecksInOrderWithTheirMessages) {
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {"exchange 7 bytes", [] { Crypt::DHExchange(Bytes(7)); }, "Invalid dh uint64 key"},
        {"exchange zero", [] { Crypt::DHExchange(Bytes(8)); }, "Can't be 0"},
        {"secret x length first", [] { Crypt::DHSecret(Bytes(9), Bytes(7)); }, "Invalid uint64 x"},
        {"secret y length", [] { Crypt::DHSecret(Value(2), Bytes(7)); }, "Invalid uint64 y"},
        {"secret lengths before zeros", [] { Crypt::DHSecret(Bytes(8), Bytes(7)); }, "Invalid uint64 y"},
        {"secret zero x", [] { Crypt::DHSecret(Bytes(8), Value(2)); }, "Can't be 0"},
        {"secret zero y", [] { Crypt::DHSecret(Value(2), Bytes(8)); }, "Can't be 0"},
        {"secret_str y", [] { Crypt::DHSecret_str("12345678", "1"); }, "Invalid uint64 y"},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageOf(c.call), c.message) << c.name;
}

// ---- Random keys and text forms ------------------------------------------------------------

TEST(CryptText, RandomKeysAreEightBytesAndNeverZero) {
    // A key whose bytes XOR to 0 gets the lowest bit of its first byte set, so such a key always
    // has an odd first byte; without the rule about half of them (some 40 in this many draws)
    // would not.
    int zeroXor = 0;
    for (int i = 0; i < 20000; ++i) {
        Bytes k = Crypt::RandomKey();
        ASSERT_EQ(k.size(), 8u);
        uint8_t x = 0;
        for (uint8_t b : k) x ^= b;
        if (x == 0) {
            ++zeroXor;
            ASSERT_EQ(k[0] & 1, 1) << ToHex(k);
        }
    }
    // Makes sure the branch above was really taken: about one key in 256 has this XOR, some 78 in
    // 20000 draws.
    EXPECT_GT(zeroXor, 0);
    EXPECT_NE(Crypt::RandomKey(), Crypt::RandomKey());
}

TEST(CryptText, Hex) {
    EXPECT_EQ(Crypt::HexEncode(Hex("0aff")), "0aff");
    EXPECT_EQ(Crypt::HexEncode({}), "");
    EXPECT_EQ(Crypt::HexEncode(B("\x01\x23\x45\x67\x89\xab\xcd\xef")), "0123456789abcdef");
    struct Case {
        const char* text;
        // Two characters make one byte, in upper or lower case, and an unpaired last one is
        // dropped: "0aF" gives one byte and "0" gives none.
        const char* bytes;
    } cases[] = {
        {"", ""}, {"0", ""}, {"0aF", "0a"}, {"0AfF", "0aff"}, {"00ff7", "00ff"}, {"DEADbeef", "deadbeef"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToHex(Crypt::HexDecode(c.text)), c.bytes) << c.text;
    // A lenient number parser would take signs, blanks or a 0x prefix, so both characters of a
    // pair have to be hex digits.
    for (const char* bad : {"zz", "0g", "1 ", "+1", "0x", "ab-1"})
        EXPECT_THROW(Crypt::HexDecode(bad), std::invalid_argument) << bad;
    EXPECT_EQ(Crypt::HexDecode("0az"), Hex("0a"));  // the unpaired last character is never read
}

TEST(CryptText, Base64) {
    struct Case {
        const char* bytes;
        // Lengths 0 to 6 bring up each amount of padding: 4 bytes need two signs, 5 need one and 6
        // need none.
        const char* text;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Crypt::Base64Encode(B(c.bytes)), c.text);
        EXPECT_EQ(Crypt::Base64Decode(c.text), B(c.bytes)) << c.text;
    }
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    std::string text = Crypt::Base64Encode(all);
    // The text is long enough that an encoder wrapping its lines at 64 or 76 characters would show
    // a line break.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // 256 bytes make 86 groups of three, the last one short, and 86 times 4 is 344.
    EXPECT_EQ(text.size(), 344u);
    EXPECT_EQ(Crypt::Base64Decode(text), all);
    // Missing padding, padding inside a group, data after the padding and foreign characters must
    // be refused, not skipped over.
    for (const char* bad : {"Zg", "Zg=", "Z", "Zg==Zg==", "Z===", "!!!!", "Zm9v-", "-Zm9v", "Zm=v"})
        EXPECT_THROW(Crypt::Base64Decode(bad), std::invalid_argument) << bad;
}

}  // namespace
