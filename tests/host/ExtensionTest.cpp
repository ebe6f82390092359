// The file operations of Extension on real files: digests, CRC of a file, appending, folder copy
// and folder encryption, with the faults each case would catch.
// label: integration
#include "host/Extension.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/Digest.h"
#include "engine/Log.h"
#include "host/LuaSourceCipher.h"
#include "tests/testkit/TempFolder.h"

namespace fs = std::filesystem;
using ZVFwk::Core::Extension;
using ZVFwk::Core::LuaSourceCipher;

namespace {

std::string Read(const fs::path& p) {
    return VornTest::ReadFile(p);
}
void Write(const fs::path& p, const std::string& bytes) {
    VornTest::WriteFile(p, bytes);
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Every plain file under `root` by relative path, with its bytes.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file() && !it->is_symlink())
            files[fs::relative(it->path(), root).string()] = Read(it->path());
    return files;
}

class ExtensionTest : public ::testing::Test {
protected:
    void SetUp() override { VornEngine::Log::SetEcho(false); }
    // A small source tree: text, binary bytes, sub-folders, a file without extension, and a
    // name of 255 bytes, the file system's limit, in 3-byte characters.
    const std::map<std::string, std::string> kSource = {
        {"main.lua", "return 1\n"},
        {"sub/data.bin", std::string("\0\xFF\xFE\x80 binary", 11)},
        {"sub/deeper/plain", "no extension"},
        {"sub/empty.lua", ""},
        {"sub/" + Repeat("\xE4\xB8\xAD", 85), "long name"},
    };
    fs::path MakeSource(const std::string& name = "src") {
        for (auto& [rel, bytes] : kSource) Write(dir / name / rel, bytes);
        return dir / name;
    }
    VornTest::TempFolder tmp;
    fs::path dir = tmp.path();
};

TEST_F(ExtensionTest, FileDigestsReadFilesThatOnlyAllowReading) {
    Write(dir / "abc", "abc");
    Write(dir / "readonly", "abc");
    fs::permissions(dir / "readonly", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Write(dir / "empty", "");
    // The running executable cannot be opened for writing, not even by root.
    std::string self = fs::read_symlink("/proc/self/exe").string();
    auto selfMd5 = VornEngine::Digest::Md5(Read(self));
    struct Case {
        std::string path;
        std::string hex;
        std::string base64;
    } cases[] = {
        {(dir / "abc").string(), "900150983cd24fb0d6963f7d28e17f72", "kAFQmDzST7DWlj99KOF/cg=="},
        {(dir / "readonly").string(), "900150983cd24fb0d6963f7d28e17f72", "kAFQmDzST7DWlj99KOF/cg=="},
        {(dir / "empty").string(), "d41d8cd98f00b204e9800998ecf8427e", "1B2M2Y8AsgTpgAmY7PhCfg=="},
        {self, VornEngine::Digest::ToHex(selfMd5), VornEngine::Digest::ToBase64(selfMd5)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Extension::EncodeMd5File(c.path, true), c.hex) << c.path;
        EXPECT_EQ(Extension::EncodeMd5File(c.path, false), c.hex) << c.path;
        EXPECT_EQ(Extension::EncodeMd5File_base64(c.path, true), c.base64) << c.path;
    }
}

TEST_F(ExtensionTest, FileDigestFailuresCarryTheFixedPrefix) {
    fs::create_directory(dir / "folder");
    struct Case {
        fs::path path;
        const char* message;  // a folder must not hash as an empty file
    } cases[] = {
        {dir / "missing", "GetMD5HashFromFile() fail, error:No such file or directory"},
        {dir / "folder", "GetMD5HashFromFile() fail, error:Is a directory"},
        {dir / "missing" / "x", "GetMD5HashFromFile() fail, error:No such file or directory"},
    };
    for (const auto& c : cases) {
        for (auto digest : {&Extension::EncodeMd5File, &Extension::EncodeMd5File_base64}) {
            try {
                digest(c.path.string(), true);
                ADD_FAILURE() << "no error for " << c.path;
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), c.message);
            }
        }
    }
}

TEST_F(ExtensionTest, PathsWithANulByteFailInsteadOfNamingAnotherFile) {
    Write(dir / "a.txt", "abc");  // what the paths would name when cut at the NUL
    MakeSource();
    const std::string nul("\0", 1);
    const std::string file = (dir / "a.txt").string() + nul + "zzz";
    for (auto digest : {&Extension::EncodeMd5File, &Extension::EncodeMd5File_base64}) {
        try {
            digest(file, true);
            ADD_FAILURE() << "the digest of a.txt was reported";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "GetMD5HashFromFile() fail, error:Invalid argument");
        }
    }
    EXPECT_THROW(Extension::FoleToCRC16(file), fs::filesystem_error);

    struct WriteCase {
        std::string path, name;
    } writes[] = {
        {dir.string(), "b.txt" + nul + "x"},
        {(dir / "w").string() + nul + "/x", "b.txt"},
    };
    for (const auto& c : writes) EXPECT_FALSE(Extension::WriteFile(c.path, c.name, "x", false));
    EXPECT_FALSE(fs::exists(dir / "b.txt"));
    EXPECT_FALSE(fs::exists(dir / "w"));

    using Op = void (*)(const std::string&, const std::string&);
    Op ops[] = {
        &Extension::CopyDirectory,
        [](const std::string& s, const std::string& d) { Extension::xxteaDirectory(s, d, "VornLua8"); },
    };
    fs::create_directory(dir / "out");
    for (Op op : ops) {
        EXPECT_THROW(op((dir / "src").string() + nul + "x", (dir / "out").string()), fs::filesystem_error);
        EXPECT_THROW(op((dir / "src").string(), (dir / "out").string() + nul + "x"), fs::filesystem_error);
        EXPECT_TRUE(fs::is_empty(dir / "out"));
    }
}

TEST_F(ExtensionTest, FileCrcOfContentsAndFailures) {
    Write(dir / "digits", "123456789");
    Write(dir / "empty", "");
    EXPECT_EQ(Extension::FoleToCRC16((dir / "digits").string()), "4B37");
    EXPECT_EQ(Extension::FoleToCRC16((dir / "empty").string()), "0000");
    // Longer than one read: the CRC carries across the pieces.
    std::string large;
    for (int i = 0; i < 200000; ++i) large += static_cast<char>(i * 7 + i / 256);
    Write(dir / "large", large);
    auto crc = Extension::CRC16(Extension::Bytes(large.begin(), large.end()));
    char hex[5];
    std::snprintf(hex, sizeof hex, "%02X%02X", crc[0], crc[1]);
    EXPECT_EQ(Extension::FoleToCRC16((dir / "large").string()), hex);
    fs::create_directory(dir / "folder");
    EXPECT_THROW(Extension::FoleToCRC16((dir / "missing").string()), fs::filesystem_error);
    EXPECT_THROW(Extension::FoleToCRC16((dir / "folder").string()), fs::filesystem_error);  // not "0000"
}

TEST_F(ExtensionTest, WriteFileAppendsAndReportsFailureAsFalse) {
    struct Case {
        const char* name;
        std::string first, second;
        bool f;
        std::string expected;
    } cases[] = {
        {"lines.txt", "x", "x", false, "x\nx\n"},
        {"raw.txt", "ab", "cd", true, "abcd"},
        {"bytes.bin", std::string("\0\xFF", 2), "", true, std::string("\0\xFF", 2)},
    };
    for (const auto& c : cases) {
        fs::path folder = dir / "new" / "nested";  // created on first use
        EXPECT_TRUE(Extension::WriteFile(folder.string(), c.name, c.first, c.f));
        EXPECT_TRUE(Extension::WriteFile(folder.string(), c.name, c.second, c.f));
        EXPECT_EQ(Read(folder / c.name), c.expected) << c.name;
    }
    Write(dir / "afile", "keep");
    EXPECT_FALSE(Extension::WriteFile((dir / "afile").string(), "x.txt", "x", false));  // folder is a file
    EXPECT_FALSE(Extension::WriteFile(dir.string(), "new", "x", false));                // name is a folder
    EXPECT_EQ(Read(dir / "afile"), "keep");
}

TEST_F(ExtensionTest, CopyDirectoryCopiesTheTreeIntoTheExistingDestination) {
    fs::path src = MakeSource();
    fs::path dest = dir / "dest";
    Write(dest / "main.lua", "old contents");
    Write(dest / "other.txt", "not in the source");
    Extension::CopyDirectory(src.string(), dest.string());
    auto expected = kSource;
    expected["other.txt"] = "not in the source";
    EXPECT_EQ(Tree(dest), expected);
    // Entries land inside the destination, not beside it under a joined name.
    for (auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find('\\'), std::string::npos) << entry.path();
    EXPECT_EQ(Tree(src), kSource);
}

TEST_F(ExtensionTest, CopyDirectoryNeedsAnExistingDestination) {
    fs::path src = MakeSource();
    EXPECT_THROW(Extension::CopyDirectory(src.string(), (dir / "missing").string()), fs::filesystem_error);
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_THROW(Extension::CopyDirectory((dir / "nosrc").string(), dir.string()), fs::filesystem_error);
}

TEST_F(ExtensionTest, XxteaDirectoryEncryptsEveryFileAsItsBytesAre) {
    Write(dir / "src" / "bom.lua", "\xEF\xBB\xBFprint('x')");
    Write(dir / "src" / "notext.dat", std::string("\xFF\xFE\x00\xC0 latin \xE9", 13));
    fs::path src = MakeSource();
    fs::path dest = dir / "out" / "lua";  // created, with its parent
    Write(dest / "main.lua", "stale");
    const std::string key = "K3y-of-8";
    Extension::xxteaDirectory(src.string(), dest.string(), key);

    auto expected = kSource;
    expected["bom.lua"] = "print('x')";  // only a leading byte-order mark is dropped
    expected["notext.dat"] = std::string("\xFF\xFE\x00\xC0 latin \xE9", 13);
    auto written = Tree(dest);
    ASSERT_EQ(written.size(), expected.size());
    for (auto& [rel, plain] : expected) {
        ASSERT_TRUE(written.count(rel)) << rel;
        EXPECT_EQ(written[rel], LuaSourceCipher::Encrypt(plain, key)) << rel;
        EXPECT_EQ(LuaSourceCipher::Decrypt(written[rel], key), plain) << rel;
    }
}

TEST_F(ExtensionTest, FolderOperationsRefuseADestinationInsideTheSource) {
    fs::path src = MakeSource();
    fs::create_directories(dir / "src2");
    struct Case {
        fs::path dest;
        bool refused;
    } cases[] = {
        {src, true},
        {dir / "src/", true},
        {src / "sub", true},
        {src / "new" / "deep", true},
        {dir / "src" / ".." / "src" / "sub", true},
        {dir / "src2", false},  // shares a prefix of text only
    };
    using Op = void (*)(const std::string&, const std::string&);
    Op ops[] = {
        &Extension::CopyDirectory,
        [](const std::string& s, const std::string& d) { Extension::xxteaDirectory(s, d, "VornLua8"); },
    };
    for (Op op : ops) {
        for (const auto& c : cases) {
            if (c.refused) {
                EXPECT_THROW(op(src.string(), c.dest.string()), fs::filesystem_error) << c.dest;
                EXPECT_EQ(Tree(src), kSource) << c.dest;
                EXPECT_FALSE(fs::exists(src / "new")) << c.dest;
            } else {
                EXPECT_NO_THROW(op(src.string(), c.dest.string())) << c.dest;
                EXPECT_EQ(Tree(c.dest).size(), kSource.size());
            }
        }
    }
}

TEST_F(ExtensionTest, FolderOperationsSkipSymbolicLinks) {
    fs::path src = MakeSource();
    Write(dir / "outside.txt", "outside");
    fs::create_directory_symlink(src, src / "sub" / "loop");  // would recurse for ever
    fs::create_symlink(dir / "outside.txt", src / "link.txt");
    fs::create_directory(dir / "copy");
    Extension::CopyDirectory(src.string(), (dir / "copy").string());
    EXPECT_EQ(Tree(dir / "copy"), kSource);
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "copy" / "sub" / "loop")));
    Extension::xxteaDirectory(src.string(), (dir / "enc").string(), "VornLua8");
    EXPECT_EQ(Tree(dir / "enc").size(), kSource.size());
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "enc" / "link.txt")));
}

}  // namespace
