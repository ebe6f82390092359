#include "host/Xxtea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ZVFwk::Core::Xxtea;

namespace {

std::string Unhex(std::string_view hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

std::vector<uint32_t> Words(const std::string& bytes) {
    std::vector<uint32_t> w(bytes.size() / 4, 0);
    for (size_t i = 0; i < bytes.size(); ++i)
        w[i / 4] |= uint32_t{static_cast<uint8_t>(bytes[i])} << (8 * (i % 4));
    return w;
}

// Published test vectors, written as little-endian bytes.
struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};
const Vector kVectors[] = {
    {"00000000000000000000000000000000", "0000000000000000", "ab043705808c5d57"},
    {"0102040810204080fffefcf8f0e0c080", "0000000000000000", "d1e78be2c746728a"},
    {"9e3779b99b9773e9b979379e6b695156", "ffffffffffffffff", "67ed0ea8e8973fc5"},
    {"0102040810204080fffefcf8f0e0c080", "fffefcf8f0e0c080", "8c3707c01c7fccc4"},
    {"9e3779b99b9773e9b979379e6b695156", "0102040810204080fffefcf8f0e0c080",
     "01b815fd2e4894d13555da434c9d868a"},
};

TEST(XxteaTest, PublishedVectorsEncryptAndDecrypt) {
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(v.plain);
        Xxtea::Key key = Xxtea::MakeKey(Unhex(v.key));
        std::vector<uint32_t> words = Words(Unhex(v.plain));
        Xxtea::Encrypt(words.data(), words.size(), key);
        EXPECT_EQ(words, Words(Unhex(v.cipher)));
        Xxtea::Decrypt(words.data(), words.size(), key);
        EXPECT_EQ(words, Words(Unhex(v.plain)));
    }
}

TEST(XxteaTest, RoundTripsEveryBlockLength) {
    // The cycle count 6 + 52 / n changes with n up to 53; go past it.
    Xxtea::Key key = Xxtea::MakeKey("VornLua8");
    for (size_t n = 2; n <= 70; ++n) {
        std::vector<uint32_t> plain(n);
        for (size_t i = 0; i < n; ++i) plain[i] = static_cast<uint32_t>(i * 0x01000193u + n);
        std::vector<uint32_t> words = plain;
        Xxtea::Encrypt(words.data(), n, key);
        EXPECT_NE(words, plain) << n;
        Xxtea::Decrypt(words.data(), n, key);
        EXPECT_EQ(words, plain) << n;
    }
}

TEST(XxteaTest, OneWordIsLeftUnchanged) {
    uint32_t word = 0x12345678;
    Xxtea::Encrypt(&word, 1, Xxtea::MakeKey("k"));
    EXPECT_EQ(word, 0x12345678u);
    Xxtea::Decrypt(&word, 1, Xxtea::MakeKey("k"));
    EXPECT_EQ(word, 0x12345678u);
}

TEST(XxteaTest, KeyIsCutOrZeroFilledToSixteenBytes) {
    struct Case {
        std::string bytes;
        Xxtea::Key key;
    } cases[] = {
        {"", {0, 0, 0, 0}},
        {"abcdefgh", {0x64636261, 0x68676665, 0, 0}},
        {"abcdefghi", {0x64636261, 0x68676665, 0x69, 0}},
        {"abcdefghijklmnopXYZ", {0x64636261, 0x68676665, 0x6c6b6a69, 0x706f6e6d}},
        {"\xff\x80", {0x80ff, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(Xxtea::MakeKey(c.bytes), c.key) << c.bytes;
}

}  // namespace
