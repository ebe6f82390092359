#include "host/LuaSourceCipher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Base64.h"
#include "host/Xxtea.h"

using ZVFwk::Core::LuaSourceCipher;
using ZVFwk::Core::Xxtea;

namespace {

const std::string kKey = "TestKey8";

// File text for chosen words: the words encrypted as they are, no length word added.
std::string TextOfWords(std::vector<uint32_t> words, size_t byteCount) {
    Xxtea::Encrypt(words.data(), words.size(), Xxtea::MakeKey(kKey));
    std::string bytes;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(w >> (8 * i)));
    bytes.resize(byteCount);
    return VornEngine::Base64::Encode(bytes);
}

TEST(LuaSourceCipherTest, EncryptedSizeFollowsTheWordLayout) {
    struct Case {
        std::string plain;
        size_t cipherBytes;
        size_t textChars;
    } cases[] = {
        {"", 4, 8},           // the length word alone
        {"x", 8, 12},         // one data word and the length word
        {"abcd", 8, 12},                     // a 4-byte source: two words
        {"abcde", 12, 16},                   // a 5-byte source: three words, 16 Base64 characters
        {"abcdefgh", 12, 16},
    };
    for (const Case& c : cases) {
        std::string text = LuaSourceCipher::Encrypt(c.plain, kKey);
        EXPECT_EQ(text.size(), c.textChars) << c.plain;
        EXPECT_EQ(VornEngine::Base64::Decode(text)->size(), c.cipherBytes) << c.plain;
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    }
}

TEST(LuaSourceCipherTest, RoundTripsSourcesByteForByte) {
    std::string large;
    for (int i = 0; i < 5000; ++i)
        large += "local v" + std::to_string(i) + " = " + std::to_string(i * 7) + "\n";
    const std::string sources[] = {
        "",
        "a",
        "ab",
        "abc",
        "abcd",
        "abcde",
        "return 1\n",
        "\xEF\xBB\xBFprint('bom')",               // a byte-order mark stays
        std::string("\0\x01\xff\x80 bytes", 10),  // any bytes, zeros included
        "print('\xE4\xB8\xAD\xE6\x96\x87')",      // UTF-8 text
        large,
    };
    for (const std::string& s : sources) {
        std::string text = LuaSourceCipher::Encrypt(s, kKey);
        EXPECT_NE(text, VornEngine::Base64::Encode(s));
        EXPECT_EQ(LuaSourceCipher::Decrypt(text, kKey), s) << s.substr(0, 20);
    }
}

TEST(LuaSourceCipherTest, TextWithoutCiphertextFailsTheLengthTest) {
    // Every encrypted source has its length word, so nothing at all is a damaged file.
    for (const char* text : {"", " \r\n"}) {
        try {
            LuaSourceCipher::Decrypt(text, kKey);
            ADD_FAILURE() << "accepted \"" << text << "\"";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("length check"), std::string::npos) << e.what();
        }
    }
}

TEST(LuaSourceCipherTest, WrappedAndOneLineTextDecodeAlike) {
    // Every padding case (ciphertexts of 8, 12, 16 ... bytes), one line and wrapped.
    std::string source;
    for (int size = 1; size <= 40; ++size) {
        source.push_back(static_cast<char>('a' + size % 26));
        std::string text = LuaSourceCipher::Encrypt(source, kKey);
        std::string wrapped;
        for (size_t i = 0; i < text.size(); i += 7) wrapped += text.substr(i, 7) + "\r\n ";
        EXPECT_EQ(LuaSourceCipher::Decrypt(text, kKey), source) << size;
        EXPECT_EQ(LuaSourceCipher::Decrypt(wrapped, kKey), source) << size;
    }
}

TEST(LuaSourceCipherTest, LengthWordMustFitTheWords) {
    // Three words: the length word may name 5 to 8 bytes (4n - 7 to 4n - 4).
    struct Case {
        uint32_t length;
        bool accepted;
    } cases[] = {{4, false}, {5, true}, {8, true}, {9, false}, {0, false}, {0xFFFFFFFF, false}};
    for (const Case& c : cases) {
        std::string text = TextOfWords({0x64636261, 0x68676665, c.length}, 12);
        if (c.accepted) {
            EXPECT_EQ(LuaSourceCipher::Decrypt(text, kKey), std::string("abcdefgh").substr(0, c.length));
        } else {
            EXPECT_THROW(LuaSourceCipher::Decrypt(text, kKey), std::runtime_error) << c.length;
        }
    }
}

TEST(LuaSourceCipherTest, ShortCiphertextsAreZeroFilled) {
    // One word stays as it is, so only a length of zero passes.
    EXPECT_EQ(LuaSourceCipher::Decrypt(VornEngine::Base64::Encode(std::string(4, '\0')), kKey), "");
    EXPECT_THROW(LuaSourceCipher::Decrypt(VornEngine::Base64::Encode("\x01"), kKey), std::runtime_error);

    // A 6-byte ciphertext: find a block whose encrypted last word ends in two zero bytes, so
    // that dropping them and filling them back gives the same words.
    for (uint32_t first = 0;; ++first) {
        std::vector<uint32_t> words = {first, 4};
        Xxtea::Encrypt(words.data(), 2, Xxtea::MakeKey(kKey));
        if (words[1] >> 16) continue;
        std::string text = TextOfWords({first, 4}, 6);
        std::string expected;
        for (int i = 0; i < 4; ++i) expected.push_back(static_cast<char>(first >> (8 * i)));
        EXPECT_EQ(LuaSourceCipher::Decrypt(text, kKey), expected);
        break;
    }
}

TEST(LuaSourceCipherTest, BadTextIsRejected) {
    std::string good = LuaSourceCipher::Encrypt("return 42", kKey);
    const std::string texts[] = {
        "not*base64!", good.substr(0, good.size() - 5) + "%" + good.substr(good.size() - 4),
        "A",                                       // a dangling character
        good.substr(0, 4) + "=" + good.substr(5),  // padding inside the text
    };
    for (const std::string& t : texts)
        EXPECT_THROW(LuaSourceCipher::Decrypt(t, kKey), std::runtime_error) << t;
    EXPECT_THROW(LuaSourceCipher::Decrypt(good, "OtherKey"), std::runtime_error);
}

TEST(LuaSourceCipherTest, DefaultKeyIsTheEightCharacterBuildSetting) {
    ASSERT_EQ(LuaSourceCipher::SourceKey().size(), 8u);
    std::string text = LuaSourceCipher::Encrypt("return 1");
    EXPECT_EQ(text, LuaSourceCipher::Encrypt("return 1", LuaSourceCipher::SourceKey()));
    EXPECT_EQ(LuaSourceCipher::Decrypt(text), "return 1");
}

}  // namespace
