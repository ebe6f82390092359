// label: integration
// Unzip and zip on real files. Archives are built here: with libzip, and with a small raw writer
// for the names and attributes libzip will not write. Each case names the fault it would catch.
#include "launcher/ZipUtility.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "tests/launcher/ZipTestArchive.h"
#include "tests/testkit/LogCapture.h"
#include "tests/testkit/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using VornEngine::Log;
using VornEngine::LogType;
using Bytes = std::vector<uint8_t>;
using Tree = std::map<std::string, std::string>;  // relative path -> contents; folders end in "/"

using VornTest::ReadFile;
using VornTest::WriteFile;

// Every file and folder below `root` (symbolic links are listed by their own name with "->").
Tree ReadTree(const fs::path& root) {
    // A missing root and an empty folder both give an empty tree, so a test that must tell them
    // apart asks fs::exists as well. Paths are relative to the root, which has no entry of its
    // own.
    Tree tree;
    if (!fs::exists(root)) return tree;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        std::string rel = fs::relative(it->path(), root).string();
        // The link test comes first because is_directory follows links: a link to a folder would
        // otherwise be listed as a folder. The iterator does not descend into linked folders by
        // default, so nothing behind a link enters the tree.
        if (it->is_symlink())
            tree[rel] = "->";
        else if (it->is_directory())
            tree[rel + "/"] = "";
        else
            tree[rel] = ReadFile(it->path());
    }
    return tree;
}

// Bytes that deflate cannot shrink. The generator's sequence is fixed by the standard, so the same
// size and seed give the same string again, and tests call this twice instead of keeping a copy.
std::string Noise(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// Compressible but not trivially so: words drawn at random.
std::string Text(size_t size, unsigned seed) {
    static const char* words[] = {"launcher ", "bundle ", "lua ", "patch ", "version\n", "zip ", "md5 "};
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < size) s += words[rng() % 7];
    // The loop stops at the first word that reaches or passes the size, so the tail of that word
    // is cut off here.
    s.resize(size);
    return s;
}

using VornTest::LibZip;
using VornTest::RawZip;

// Where the data of the first entry named `name` starts (libzip writes no data descriptors).
size_t DataOffset(const Bytes& zip, const std::string& name) {
    // A local header is 30 fixed bytes, then the name, then an extra field whose length stands
    // little-endian at offset 28. The first match of the name must be the one in that header, so
    // the name has to be present and must not occur in the bytes before it.
    std::string s(zip.begin(), zip.end());
    size_t at = s.find(name) - 30;
    size_t extra = zip[at + 28] | zip[at + 29] << 8;
    return at + 30 + name.size() + extra;
}

// Writes `size` as the uncompressed size of a one-entry archive, in both of its headers.
void PatchSize(Bytes& zip, uint32_t size) {
    // Sizes are four little-endian bytes, at offset 22 of the local header and 24 of the central
    // one. 1000 is 0x3E8 and becomes E8 03 00 00. The search finds the first header of each kind,
    // hence the limit to one entry. Both copies must change, or the two headers would contradict
    // each other.
    std::string s(zip.begin(), zip.end());
    auto put = [&](size_t at) {
        for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<uint8_t>(size >> (8 * i));
    };
    put(s.find("PK\x03\x04") + 22);
    put(s.find("PK\x01\x02") + 24);
}

// Records every callback of an unzip.
struct Recorder : ZipUtility::UnzipCallback {
    // OnPre and OnPost note the entry name, and OnFinish notes its argument, so a test can check
    // order, count and result together. The lambdas capture this: a copied Recorder would still
    // write into the one it was copied from, so pass it by pointer or reference.
    std::vector<std::string> pre, post;
    std::vector<bool> finished;
    Recorder() {
        OnPre = [this](const ZipEntry& e) { pre.push_back(e.name); };
        OnPost = [this](const ZipEntry& e) { post.push_back(e.name); };
        OnFinish = [this](bool r) { finished.push_back(r); };
    }
};

struct ZipRecorder : ZipUtility::ZipCallback {
    // Names in refuse are compared whole with the entry name, so a folder has to be listed with
    // its trailing slash, as in "top/sub/".
    std::vector<std::string> pre, post, refuse;
    std::vector<bool> finished;
    bool OnPreZip(const ZipEntry& e) override {
        pre.push_back(e.name);
        // Each name is recorded before the answer, so pre also holds the refused ones.
        return std::find(refuse.begin(), refuse.end(), e.name) == refuse.end();
    }
    void OnPostZip(const ZipEntry& e) override { post.push_back(e.name); }
    void OnFinished(bool r) override { finished.push_back(r); }
};

// The names that libzip reads from an archive file, in directory order.
std::vector<std::string> EntryNames(const fs::path& archive) {
    int code = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &code);
    std::vector<std::string> names;
    // An archive that cannot be opened gives the same empty list as one without entries. A test
    // that expects no names has to check separately that the file exists and can be read.
    if (!za) return names;
    // zip_get_name returns memory owned by the archive, so the names are copied into strings
    // before zip_discard frees it.
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) names.push_back(zip_get_name(za, i, 0));
    zip_discard(za);
    return names;
}

// Shared ground for the tests: a temporary folder with the archives on one side and the box, where
// unzips write, on the other. Archives stay outside the box, so a listing of the box shows just
// what a case prepared and what the unzip did to it.
class ZipUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "archives");
        box = dir / "box";
        Log::SetEcho(false);
        logId = VornTest::CaptureLog(warnings, LogType::Warning, errors);
    }
    // The capture fills warnings and errors, which are members of this fixture, so it has to end
    // before they are destroyed.
    void TearDown() override { Log::Unsubscribe(logId); }

    fs::path Archive(const std::string& name, const Bytes& bytes) {
        fs::path path = dir / "archives" / name;
        WriteFile(path, bytes);
        return path;
    }

    // Starts a case from a known state: the box holds exactly the given tree and the captured
    // messages are gone. Cases in one test share the box and the logs, so without this call one
    // case would see the files and errors of the case before it.
    void Fresh(const Tree& before) {
        fs::remove_all(box);
        fs::create_directories(box);
        for (auto& [rel, data] : before) {
            // The same notation as in ReadTree, so the trees before and after a case can be
            // written alike.
            if (rel.back() == '/')
                fs::create_directories(box / rel);
            else
                WriteFile(box / rel, data);
        }
        warnings.clear();
        errors.clear();
    }

    VornTest::TempFolder tmp;
    // Members are initialised in the order they are declared, so tmp has to stand above dir, which
    // reads its path.
    fs::path dir = tmp.path(), box;
    int logId = 0;
    std::vector<std::string> warnings, errors;
};

// Each case compares the whole box and not just lua, the output folder, so a file that lands
// beside the output folder shows up as a difference.
TEST_F(ZipUtilityTest, UnpacksEachArchiveIntoItsFolderOnly) {
    std::string big = Text(1 << 20, 1);
    Bytes corrupt = LibZip({{"first.txt", "1"}, {"big.bin", big}, {"last.txt", "3"}});
    size_t data = DataOffset(corrupt, "big.bin");
    // The first 2000 bytes of the packed data stay intact, so big.bin opens and starts to inflate.
    // The damage is met only later, as a broken stream or a checksum mismatch, when part of the
    // output has already been produced.
    for (size_t i = 0; i < 64; ++i) corrupt[data + 2000 + i] ^= 0x5a;
    Bytes bomb = LibZip({{"bomb.bin", std::string(200000, 'z')}});
    // The headers now promise 1000 bytes while the data inflates to 200000. A check of the
    // declared size alone would let it pass; the excess shows only while the entry is being read.
    PatchSize(bomb, 1000);

    struct Case {
        const char* fault;
        Bytes archive;
        Tree before;
        bool result;
        Tree after;  // the whole box
        // Counts OnPre calls, which come before an entry is known to succeed. In the corrupt
        // archive it is 2, for first.txt and big.bin, while post holds first.txt alone and
        // last.txt is never reached.
        size_t pre;
        std::vector<std::string> post;
        size_t warnings;
        bool error;
    };
    // In the case of the hostile names, "../lua_zip/e" aims at a sibling folder whose path begins
    // with the same letters as the output folder "lua", so a plain prefix comparison of the paths
    // would accept it. The names with a zero byte are built with an explicit length, since a
    // string made from the bare literal would end at that byte.
    const Case cases[] = {
        {"an empty archive reports success and writes only the folder",
         RawZip().Build(),
         {},
         true,
         {{"lua/", ""}},
         0,
         {},
         0,
         false},
        {"files two folders deep without folder entries get their folders",
         LibZip({{"a/b/c.txt", "c"}, {"x.txt", "x"}}),
         {},
         true,
         {{"lua/", ""}, {"lua/a/", ""}, {"lua/a/b/", ""}, {"lua/a/b/c.txt", "c"}, {"lua/x.txt", "x"}},
         2,
         {"a/b/c.txt", "x.txt"},
         0,
         false},
        {"folder entries make folders and are never reported as written",
         LibZip({{"d/", ""}, {"d/e/", ""}, {"d/e/f.txt", "f", true}}),
         {},
         true,
         {{"lua/", ""}, {"lua/d/", ""}, {"lua/d/e/", ""}, {"lua/d/e/f.txt", "f"}},
         3,
         {"d/e/f.txt"},
         0,
         false},
        {"an existing file is replaced, files the archive does not name stay",
         LibZip({{"a.txt", "new"}}),
         {{"lua/a.txt", "old"}, {"lua/keep.txt", "keep"}},
         true,
         {{"lua/", ""}, {"lua/a.txt", "new"}, {"lua/keep.txt", "keep"}},
         1,
         {"a.txt"},
         0,
         false},
        {"hostile names are each skipped and logged, the rest is written, nothing lands outside",
         RawZip()
             .Add("", "nameless")
             .Add("../e", "1")
             .Add("a/../../e", "2")
             .Add((box / "abs").string(), "3")
             .Add("C:/e", "4")
             .Add("..\\e", "5")
             .Add("../lua_zip/e", "6")
             .Add(std::string("n\0ul.txt", 8), "7")
             .Add(std::string("n\0ul\x80.txt", 9), "8")  // not UTF-8: libzip converts it from CP437
             .Add("link", "../e", S_IFLNK | 0777)
             .Add("good.txt", "good")
             .Build(),
         {{"lua/", ""}, {"lua_zip/keep", "k"}},
         true,
         {{"lua/", ""}, {"lua/good.txt", "good"}, {"lua_zip/", ""}, {"lua_zip/keep", "k"}},
         10,
         {"good.txt"},
         9,
         false},
        {"data that breaks off mid-entry stops the unzip and leaves the old file whole",
         corrupt,
         {{"lua/big.bin", "old"}},
         false,
         {{"lua/", ""}, {"lua/first.txt", "1"}, {"lua/big.bin", "old"}},
         2,
         {"first.txt"},
         0,
         true},
        {"an entry yielding more than its directory size stops the unzip",
         bomb,
         {},
         false,
         {{"lua/", ""}},
         1,
         {},
         0,
         true},
    };
    for (const Case& c : cases) {
        Fresh(c.before);
        fs::path archive = Archive("case.zip", c.archive);
        Recorder rec;
        bool result = ZipUtility::UnzipFile(archive.string(), (box / "lua").string(), "", &rec);
        EXPECT_EQ(result, c.result) << c.fault;
        // Comparing with a list of one element checks two things: OnFinish ran exactly once, and
        // it reported the same result as the return value.
        EXPECT_EQ(rec.finished, std::vector<bool>{c.result}) << c.fault;
        EXPECT_EQ(ReadTree(box), c.after) << c.fault;
        EXPECT_EQ(rec.pre.size(), c.pre) << c.fault;
        EXPECT_EQ(rec.post, c.post) << c.fault;
        EXPECT_EQ(warnings.size(), c.warnings) << c.fault;
        EXPECT_EQ(!errors.empty(), c.error) << c.fault;
        // rfind with position 0 can match only at the start of the text, so this means "starts
        // with".
        for (const std::string& e : errors) EXPECT_EQ(e.rfind("[ZipUtility.UnzipFile]: ", 0), 0u) << e;
    }
}

TEST_F(ZipUtilityTest, AWriteFailureMidEntryLeavesTheOldFileWhole) {
    Fresh({{"lua/big.bin", "old"}, {"lua/keep.txt", "keep"}});
    // The archive has to be written before the limit below is set: it holds 1 MiB of noise that
    // does not compress and would itself run into the 256 KiB. The entry small.txt comes first and
    // fits, so it shows that entries before the failure are kept.
    fs::path archive = Archive("big.zip", LibZip({{"small.txt", "s"}, {"big.bin", Noise(1 << 20, 2), true}}));

    // Files may grow to 256 KiB only: the write of big.bin fails part-way with EFBIG.
    struct Limit {
        rlimit old{};
        sighandler_t handler;
        // The default action of SIGXFSZ ends the process, so it is ignored before the limit is
        // lowered. A write past the limit then returns an error that the unzip can handle. The
        // destructor goes the other way round: limit first, handler second.
        Limit() : handler(signal(SIGXFSZ, SIG_IGN)) {
            getrlimit(RLIMIT_FSIZE, &old);
            rlimit low = old;
            // Only the soft limit is lowered. The hard limit stays as it was, which lets the
            // destructor raise the soft one again without special rights.
            low.rlim_cur = 256 * 1024;
            setrlimit(RLIMIT_FSIZE, &low);
        }
        ~Limit() {
            setrlimit(RLIMIT_FSIZE, &old);
            signal(SIGXFSZ, handler);
        }
    };
    bool result;
    Recorder rec;
    {
        // The limit holds for the whole process, so the block ends right after the unzip and the
        // checks below run without it.
        Limit limit;
        result = ZipUtility::UnzipFile(archive.string(), (box / "lua").string(), "", &rec);
    }
    EXPECT_FALSE(result);
    EXPECT_EQ(rec.finished, std::vector<bool>{false});
    // The full listing also proves that no partial or temporary file of big.bin stays in the
    // output folder.
    EXPECT_EQ(ReadTree(box),
              (Tree{{"lua/", ""}, {"lua/big.bin", "old"}, {"lua/keep.txt", "keep"}, {"lua/small.txt", "s"}}));
    // ASSERT and not EXPECT, because the next line reads errors[0] and must not run on an empty
    // list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("[ZipUtility.UnzipFile]: ", 0), 0u) << errors[0];
}

TEST_F(ZipUtilityTest, AnArchiveThatCannotBeOpenedReportsFalseOnceInEachForm) {
    // The directory of a zip stands at its end, so cutting the archive in half removes it, even
    // though a good part of the first entry is still there.
    Bytes good = LibZip({{"a.txt", Text(5000, 3)}, {"b.txt", "b"}});
    const std::pair<const char*, Bytes> inputs[] = {
        {"not a zip", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'}},
        {"empty", Bytes{}},
        {"truncated", Bytes(good.begin(), good.begin() + good.size() / 2)},
    };
    // One way of calling UnzipFile, with the log prefix it is expected to use. The path form logs
    // under a different prefix from the bytes and stream forms, so each form carries its own.
    struct Form {
        const char* name;
        const char* prefix;
        std::function<bool(const Bytes&, const std::string&, Recorder&)> run;
    };
    const Form forms[] = {
        {"path", "[ZipUtility.UnzipFile@@]: ",
         [this](const Bytes& b, const std::string& out, Recorder& r) {
             // The bytes go to disk first, over the bad.zip of the previous input.
             return ZipUtility::UnzipFile(Archive("bad.zip", b).string(), out, "", &r);
         }},
        {"bytes", "[ZipUtility.UnzipFile]: ",
         [](const Bytes& b, const std::string& out, Recorder& r) {
             return ZipUtility::UnzipFile(b, out, "", &r);
         }},
        {"stream", "[ZipUtility.UnzipFile]: ",
         [](const Bytes& b, const std::string& out, Recorder& r) {
             std::istringstream in(std::string(b.begin(), b.end()));
             return ZipUtility::UnzipFile(&in, out, "", &r);
         }},
    };
    for (const Form& form : forms) {
        for (const auto& [what, bytes] : inputs) {
            Fresh({});
            Recorder rec;
            EXPECT_FALSE(form.run(bytes, (box / "lua").string(), rec)) << form.name << ": " << what;
            EXPECT_EQ(rec.finished, std::vector<bool>{false}) << form.name << ": " << what;
            EXPECT_TRUE(rec.pre.empty()) << form.name << ": " << what;
            // Not even the output folder may be made here. That differs from an archive that opens
            // and fails later, where the folder stays behind.
            EXPECT_FALSE(fs::exists(box / "lua")) << form.name << ": " << what;
            ASSERT_EQ(errors.size(), 1u) << form.name << ": " << what;
            EXPECT_EQ(errors[0].rfind(form.prefix, 0), 0u) << errors[0];
        }
    }

    // A missing file, and missing arguments, in the forms that can express them.
    Fresh({});
    Recorder missing, noPath, noOutput, noStream, noOutputBytes;
    EXPECT_FALSE(ZipUtility::UnzipFile((dir / "none.zip").string(), (box / "lua").string(), "", &missing));
    EXPECT_FALSE(ZipUtility::UnzipFile(std::string(), (box / "lua").string(), "", &noPath));
    EXPECT_FALSE(ZipUtility::UnzipFile(Archive("good.zip", good).string(), "", "", &noOutput));
    // nullptr converts directly to a stream pointer, which is a better match than building a
    // string from it, so this call reaches the stream form.
    EXPECT_FALSE(ZipUtility::UnzipFile(nullptr, (box / "lua").string(), "", &noStream));
    EXPECT_FALSE(ZipUtility::UnzipFile(good, "", "", &noOutputBytes));
    for (Recorder* r : {&missing, &noPath, &noOutput, &noStream, &noOutputBytes})
        EXPECT_EQ(r->finished, std::vector<bool>{false});
    // Five failing calls leave one message in all, and it carries the prefix of the path form. The
    // null stream and the empty output for bytes are reported through the return value and
    // OnFinish alone.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("[ZipUtility.UnzipFile@@]: ", 0), 0u) << errors[0];
    EXPECT_EQ(ReadTree(box), Tree{});
}

TEST_F(ZipUtilityTest, ACallbackThatThrowsNeverEscapesAndFinishesOnce) {
    Bytes archive = LibZip({{"a.txt", "a"}, {"b.txt", "b"}});
    struct Case {
        const char* fault;
        // Replaces one callback of a finished Recorder. The replacement has to record the call
        // itself where the test still wants to see it, because the recording lambda set by the
        // constructor is gone.
        std::function<void(Recorder&)> arm;
        bool result;
        std::vector<std::string> post;
    };
    // The moment of the throw decides the result. A throw in OnPre or OnPost ends the unzip at
    // a.txt with false. A throw in OnFinish comes when both files are written, so the result stays
    // true and the exception is only logged.
    const Case cases[] = {
        {"OnPre throws: the unzip stops and still reports",
         [](Recorder& r) { r.OnPre = [](const ZipEntry&) { throw std::runtime_error("pre"); }; },
         false,
         {}},
        {"OnPost throws: the unzip stops and reports false",
         [](Recorder& r) {
             r.OnPost = [&r](const ZipEntry& e) {
                 r.post.push_back(e.name);
                 throw std::runtime_error("post");
             };
         },
         false,
         {"a.txt"}},
        {"OnFinish throws: it is not called a second time",
         [](Recorder& r) {
             r.OnFinish = [&r](bool ok) {
                 r.finished.push_back(ok);
                 throw std::runtime_error("finish");
             };
         },
         true,
         {"a.txt", "b.txt"}},
    };
    for (const Case& c : cases) {
        Fresh({});
        Recorder rec;
        c.arm(rec);
        // Starts as the opposite of what is expected. If the call threw, the assignment would not
        // happen and the comparison below would fail too, instead of passing on a leftover value.
        bool result = !c.result;
        EXPECT_NO_THROW(result = ZipUtility::UnzipFile(archive, (box / "lua").string(), "", &rec)) << c.fault;
        EXPECT_EQ(result, c.result) << c.fault;
        EXPECT_EQ(rec.finished, std::vector<bool>{c.result}) << c.fault;
        EXPECT_EQ(rec.post, c.post) << c.fault;
        EXPECT_EQ(errors.size(), 1u) << c.fault;
    }
}

TEST_F(ZipUtilityTest, StreamsThatSeekAndStreamsThatCannotBothUnpack) {
    // A stream buffer without seeking, as a network stream would be.
    struct OneWay : std::streambuf {
        std::string data;
        size_t at = 0;
        explicit OneWay(std::string d) : data(std::move(d)) {}
        // The base class answers seek requests with failure, and this class leaves that as it is,
        // so reading forward is all a caller can do.
        int_type underflow() override {
            if (at >= data.size()) return traits_type::eof();
            // The readable window is a single byte, so the stream comes back here for every byte
            // and nothing is ever buffered ahead.
            setg(&data[at], &data[at], &data[at] + 1);
            ++at;
            // The position has already moved on, hence at - 1. to_int_type keeps a byte of 0xFF
            // apart from the end-of-file value.
            return traits_type::to_int_type(data[at - 1]);
        }
    };
    Bytes bytes = LibZip({{"dir/", ""}, {"dir/a.txt", Text(100000, 4)}, {"b.bin", Noise(3000, 5), true}});
    const Tree expected{{"dir/", ""}, {"dir/a.txt", Text(100000, 4)}, {"b.bin", Noise(3000, 5)}};
    std::string text(bytes.begin(), bytes.end());

    Fresh({});
    std::istringstream seekable("prefix" + text);
    // "prefix" is six bytes long, so position 6 is the first byte of the archive. An unzip that
    // went back to the start of the stream would meet the prefix instead.
    seekable.seekg(6);  // the archive starts where the stream stands
    EXPECT_TRUE(ZipUtility::UnzipFile(&seekable, (box / "a").string()));
    EXPECT_EQ(ReadTree(box / "a"), expected);

    OneWay buffer(text);
    std::istream oneWay(&buffer);
    EXPECT_TRUE(ZipUtility::UnzipFile(&oneWay, (box / "b").string()));
    EXPECT_EQ(ReadTree(box / "b"), expected);
}

TEST_F(ZipUtilityTest, EntriesBeyondTheTotalLimitAreRefusedBeforeAnythingIsWritten) {
    // The limit belongs to ZipUtility and not to one call, so it would carry over into later
    // tests. The old value is read when the object is made, before the test changes it, and put
    // back on every way out of the test.
    struct Restore {
        uint64_t old = ZipUtility::MaxUnzipBytes();
        ~Restore() { ZipUtility::SetMaxUnzipBytes(old); }
    } restore;
    // The default is 4 GiB, 4294967296 bytes. That does not fit in 32 bits, so the shift is done
    // on a uint64_t.
    EXPECT_EQ(ZipUtility::MaxUnzipBytes(), uint64_t{4} << 30);
    // Each entry of 600 bytes fits under the limit of 1000, and only their sum of 1200 exceeds it.
    // An unzip that counted while writing would already have written a.bin.
    Bytes archive = LibZip({{"a.bin", std::string(600, 'a')}, {"b.bin", std::string(600, 'b')}});

    ZipUtility::SetMaxUnzipBytes(1000);
    Fresh({});
    Recorder rec;
    EXPECT_FALSE(ZipUtility::UnzipFile(archive, (box / "lua").string(), "", &rec));
    EXPECT_EQ(rec.finished, std::vector<bool>{false});
    // The tree is empty down to the output folder, which must not be created either.
    EXPECT_EQ(ReadTree(box), Tree{});

    // Exactly the sum of both entries: the limit itself is still allowed.
    ZipUtility::SetMaxUnzipBytes(1200);
    EXPECT_TRUE(ZipUtility::UnzipFile(archive, (box / "lua").string()));
}

// A zip bomb of overlapping local headers, or one entry far denser than deflate of real content,
// is refused whole in every form: no file is written or replaced, one false report.
TEST_F(ZipUtilityTest, OverlappingOrTooDenseEntriesAreRefusedBeforeAnythingIsWritten) {
    struct Restore {
        uint64_t old = ZipUtility::MaxCompressionRatio();
        ~Restore() { ZipUtility::SetMaxCompressionRatio(old); }
    } restore;
    EXPECT_EQ(ZipUtility::MaxCompressionRatio(), 1000u);
    // Deflate cannot go much beyond 1030 to 1, and long runs of zeros come close to that. So
    // zeros2M lies above a ratio of 1000 but below 2000, while the random words of text2M pack to
    // less than half their size yet stay far below 1000 to 1.
    const std::string zeros2M(2 << 20, '\0'), zeros1M(1 << 20, '\0'), text2M = Text(2 << 20, 8);
    // A complete local header with its data, used below as the contents of another entry.
    const std::string inner = RawZip::LocalRecord("inner.bin", "inner");

    struct Case {
        const char* fault;
        Bytes archive;
        uint64_t ratio;
        bool result;
        Tree after;  // the whole box; before each case it holds lua/old.txt = "old"
    };
    // The refused archives carry "new" for old.txt as their first entry. Finding "old" afterwards
    // proves that the refusal came before the first write and not halfway through.
    const Tree untouched{{"lua/", ""}, {"lua/old.txt", "old"}};
    // In the nested case, the alias points 30 + 9 bytes past the local header of entry 1. That
    // skips the fixed header and the nine letters of "outer.bin" and lands on the first byte of
    // its data, where the record of inner.bin begins. Renaming outer.bin to another length would
    // need a new offset.
    const Case cases[] = {
        {"two entries naming one local header",
         RawZip().Add("old.txt", "new").Alias("b.bin", "new", 0).Build(), 1000, false, untouched},
        {"two entries naming one local header through zip64 fields",
         RawZip().Zip64().Add("old.txt", "new").Alias("b.bin", "new", 0).Build(), 1000, false, untouched},
        {"entries apart through zip64 fields unpack",
         RawZip().Zip64().Add("old.txt", "new").Add("x.txt", "x").Build(),
         1000,
         true,
         {{"lua/", ""}, {"lua/old.txt", "new"}, {"lua/x.txt", "x"}}},
        {"an entry whose local header lies inside the data of another",
         RawZip()
             .Add("old.txt", "new")
             .Add("outer.bin", inner)
             .Alias("inner.bin", "inner", 1, 30 + 9)
             .Build(),
         1000, false, untouched},
        {"an entry above 1 MiB that unpacks to more than 1000 times its stored size",
         LibZip({{"old.txt", "new"}, {"zeros.bin", zeros2M}}), 1000, false, untouched},
        {"an entry above 1 MiB denser than a lowered ratio",
         LibZip({{"old.txt", "new"}, {"text.txt", text2M}}), 2, false, untouched},
        {"a dense entry of 1 MiB unpacks: the ratio holds only above it",
         LibZip({{"old.txt", "new"}, {"zeros.bin", zeros1M}}),
         1000,
         true,
         {{"lua/", ""}, {"lua/old.txt", "new"}, {"lua/zeros.bin", zeros1M}}},
        {"an entry above 1 MiB within the ratio unpacks",
         LibZip({{"old.txt", "new"}, {"text.txt", text2M}}),
         1000,
         true,
         {{"lua/", ""}, {"lua/old.txt", "new"}, {"lua/text.txt", text2M}}},
        {"a raised ratio lets the dense entry through",
         LibZip({{"old.txt", "new"}, {"zeros.bin", zeros2M}}),
         2000,
         true,
         {{"lua/", ""}, {"lua/old.txt", "new"}, {"lua/zeros.bin", zeros2M}}},
    };
    struct Form {
        const char* name;
        const char* prefix;
        std::function<bool(const Bytes&, const std::string&, Recorder&)> run;
    };
    const Form forms[] = {
        {"path", "[ZipUtility.UnzipFile@@]: ",
         [this](const Bytes& b, const std::string& out, Recorder& r) {
             return ZipUtility::UnzipFile(Archive("case.zip", b).string(), out, "", &r);
         }},
        {"bytes", "[ZipUtility.UnzipFile]: ",
         [](const Bytes& b, const std::string& out, Recorder& r) {
             return ZipUtility::UnzipFile(b, out, "", &r);
         }},
        {"stream", "[ZipUtility.UnzipFile]: ",
         [](const Bytes& b, const std::string& out, Recorder& r) {
             std::istringstream in(std::string(b.begin(), b.end()));
             return ZipUtility::UnzipFile(&in, out, "", &r);
         }},
    };
    for (const Case& c : cases) {
        for (const Form& form : forms) {
            std::string what = std::string(form.name) + ": " + c.fault;
            // Set anew for every run, because cases use different ratios and the setting outlasts
            // the call.
            ZipUtility::SetMaxCompressionRatio(c.ratio);
            Fresh({{"lua/old.txt", "old"}});
            Recorder rec;
            EXPECT_EQ(form.run(c.archive, (box / "lua").string(), rec), c.result) << what;
            EXPECT_EQ(rec.finished, std::vector<bool>{c.result}) << what;
            EXPECT_EQ(ReadTree(box), c.after) << what;
            // A refused archive must not reach OnPre at all, while an accepted one must.
            EXPECT_EQ(rec.pre.empty(), !c.result) << what;
            EXPECT_EQ(errors.size(), c.result ? 0u : 1u) << what;
            for (const std::string& e : errors) EXPECT_EQ(e.rfind(form.prefix, 0), 0u) << what << ": " << e;
        }
    }
}

// Names that resolve to one path are one entry: the first is written, each later one is logged as
// an error and skipped, and the rest of the archive is written.
TEST_F(ZipUtilityTest, AnEntryNamedAsAnEarlierOneIsSkippedAndLogged) {
    Bytes archive = RawZip()
                        .Add("a.txt", "first")
                        .Add("b.txt", "b")
                        .Add("a.txt", "second")
                        .Add("./a.txt", "third")
                        .Add("a.txt/", "")
                        .Add("sub/c.txt", "c")
                        .Add("sub//c.txt", "c2")
                        .Add("sub\\c.txt", "c3")
                        .Add("d/", "")
                        .Add("d", "a file over the folder")
                        .Add("d/", "")
                        .Add("last.txt", "last")
                        .Build();
    // The old a.txt on disk does not count as an earlier entry: the first a.txt of the archive
    // replaces it, and only the later ones are skipped.
    Fresh({{"lua/a.txt", "old"}});
    Recorder rec;
    EXPECT_TRUE(ZipUtility::UnzipFile(archive, (box / "lua").string(), "", &rec));
    EXPECT_EQ(rec.finished, std::vector<bool>{true});
    EXPECT_EQ(ReadTree(box), (Tree{{"lua/", ""},
                                   {"lua/a.txt", "first"},
                                   {"lua/b.txt", "b"},
                                   {"lua/sub/", ""},
                                   {"lua/sub/c.txt", "c"},
                                   {"lua/d/", ""},
                                   {"lua/last.txt", "last"}}));
    // All twelve entries reach OnPre, the skipped ones included: four files written, the folder
    // d/, and seven skipped.
    EXPECT_EQ(rec.pre.size(), 12u);
    EXPECT_EQ(rec.post, (std::vector<std::string>{"a.txt", "b.txt", "sub/c.txt", "last.txt"}));
    // In archive order and spelled as in the archive, not as the path they resolve to. A file over
    // an existing folder entry, a folder over a file and a repeated folder all count as the same
    // name.
    const std::vector<std::string> skipped{"a.txt",      "./a.txt", "a.txt/", "sub//c.txt",
                                           "sub\\c.txt", "d",       "d/"};
    ASSERT_EQ(errors.size(), skipped.size());
    for (size_t i = 0; i < skipped.size(); ++i)
        EXPECT_EQ(errors[i], "[ZipUtility.UnzipFile]: skipped entry \"" + skipped[i] +
                                 "\": an earlier entry has the same name");
    EXPECT_TRUE(warnings.empty());
}

// Adds a source tree for the zip tests, with nested folders, an empty folder, noise, text and a
// file at the top level. The set-up of the base class has to run first, since it prepares the
// shared folders and the log capture.
class ZipTreeTest : public ZipUtilityTest {
protected:
    void SetUp() override {
        ZipUtilityTest::SetUp();
        src = dir / "src";
        WriteFile(src / "top/a.txt", "alpha");
        WriteFile(src / "top/sub/b.bin", Noise(300000, 6));
        WriteFile(src / "top/sub/deeper/c.txt", Text(70000, 7));
        fs::create_directories(src / "top/empty");
        WriteFile(src / "single.txt", "single");
    }
    fs::path src;
};

TEST_F(ZipTreeTest, ZipThenUnzipGivesTheTreeBackByteForByte) {
    fs::path out = dir / "out.zip";
    ZipRecorder rec;
    ASSERT_TRUE(
        ZipUtility::Zip({(src / "top").string(), (src / "single.txt").string()}, out.string(), "", &rec));
    EXPECT_EQ(rec.finished, std::vector<bool>{true});
    // Entries follow the order of the given paths. Inside a folder they are sorted by name, and
    // each folder stands before its contents. The paths in the archive begin at the last part of
    // the given path, so "src" does not appear.
    EXPECT_EQ(EntryNames(out),
              (std::vector<std::string>{"top/", "top/a.txt", "top/empty/", "top/sub/", "top/sub/b.bin",
                                        "top/sub/deeper/", "top/sub/deeper/c.txt", "single.txt"}));
    // OnPostZip also reports folders: four files and four folders make eight. OnPost of an unzip
    // reports files only.
    EXPECT_EQ(rec.post.size(), 8u);

    ASSERT_TRUE(ZipUtility::UnzipFile(out.string(), (dir / "dst").string()));
    // The two zipped paths are all that src contains, so the whole of src is the expected result.
    Tree expected = ReadTree(src);
    EXPECT_EQ(ReadTree(dir / "dst"), expected);

    // With a password the entries are encrypted: no password, no data.
    fs::path locked = dir / "locked.zip";
    ASSERT_TRUE(ZipUtility::Zip({(src / "top").string()}, locked.string(), "s3cret"));
    EXPECT_FALSE(ZipUtility::UnzipFile(locked.string(), (dir / "nopw").string()));
    ASSERT_TRUE(ZipUtility::UnzipFile(locked.string(), (dir / "pw").string(), "s3cret"));
    Tree top;
    // The locked archive was made from top alone, so single.txt is dropped from the expected tree.
    for (auto& [rel, data] : expected)
        if (rel.rfind("top/", 0) == 0) top[rel] = data;
    EXPECT_EQ(ReadTree(dir / "pw"), top);
}

TEST_F(ZipTreeTest, ZipNamesEntriesByTheGivenFoldersAndTheCallbackChoices) {
    struct Case {
        const char* fault;
        std::vector<std::string> paths;
        std::vector<std::string> refuse;
        std::vector<std::string> names;
    };
    // A trailing slash means "the contents of this folder", so the names lose the "top/" in front.
    // The paths ending in ".." and "." reach Zip as written, because joining paths does not
    // normalise them, and it is up to Zip to find the real folder name.
    const Case cases[] = {
        {"a folder given with a trailing slash has no entry of its own",
         {(src / "top").string() + "/"},
         {},
         {"a.txt", "empty/", "sub/", "sub/b.bin", "sub/deeper/", "sub/deeper/c.txt"}},
        {"OnPreZip refusing a folder leaves out its whole subtree",
         {(src / "top").string()},
         {"top/sub/"},
         {"top/", "top/a.txt", "top/empty/"}},
        {"OnPreZip refusing a file leaves out that file only",
         {(src / "top").string()},
         {"top/sub/b.bin"},
         {"top/", "top/a.txt", "top/empty/", "top/sub/", "top/sub/deeper/", "top/sub/deeper/c.txt"}},
        {"an empty folder with a trailing slash gives an empty archive",
         {(src / "top/empty/").string()},
         {},
         {}},
        {"a folder given as \"x/..\" is named by its own name, never \"..\"",
         {(src / "top/sub/..").string()},
         {},
         {"top/", "top/a.txt", "top/empty/", "top/sub/", "top/sub/b.bin", "top/sub/deeper/",
          "top/sub/deeper/c.txt"}},
        {"a folder given as \"x/.\" is named by its own name, never \".\"",
         {(src / "top/empty/.").string()},
         {},
         {"empty/"}},
    };
    for (const Case& c : cases) {
        fs::path out = dir / "names.zip";
        // Without this, a Zip that wrote nothing could pass on the archive of the previous case.
        fs::remove(out);
        ZipRecorder rec;
        rec.refuse = c.refuse;
        EXPECT_TRUE(ZipUtility::Zip(c.paths, out.string(), "", &rec)) << c.fault;
        EXPECT_EQ(rec.finished, std::vector<bool>{true}) << c.fault;
        ASSERT_TRUE(fs::exists(out)) << c.fault;
        EXPECT_EQ(EntryNames(out), c.names) << c.fault;
        fs::remove_all(dir / "back");
        // Unpacking also shows that the archive is readable, which the list of names cannot show
        // for the case that expects none.
        EXPECT_TRUE(ZipUtility::UnzipFile(out.string(), (dir / "back").string())) << c.fault;
    }
}

TEST_F(ZipTreeTest, AZipThatLeavesAFileOutFailsAndKeepsTheOldArchive) {
    // The target is never created, so the link cannot be opened by any user. Taking away read
    // permission would not stop a test run as root.
    fs::create_directory_symlink(dir / "nowhere", src / "top/sub/dangling");
    fs::path out = dir / "keep.zip";
    const std::string old = "the old archive";
    struct Case {
        const char* fault;
        std::vector<std::string> paths;
        fs::path output;
        const char* prefix;
    };
    const Case cases[] = {
        {"a path that is neither file nor folder",
         {(src / "single.txt").string(), (dir / "none").string()},
         out,
         "[ZipUtility.Zip]: "},
        {"a file inside a folder that cannot be read",
         {(src / "top").string()},
         out,
         "[ZipUtility.ZipFile]: "},
        {"an output folder that does not exist",
         {(src / "single.txt").string()},
         dir / "no/such/out.zip",
         "[ZipUtility.Zip]: "},
    };
    for (const Case& c : cases) {
        // Written again for each case, so a case that damaged the old archive cannot affect the
        // next one. The case with the missing output folder writes elsewhere, and the old archive
        // must stay as it is there too.
        WriteFile(out, old);
        errors.clear();
        ZipRecorder rec;
        EXPECT_FALSE(ZipUtility::Zip(c.paths, c.output.string(), "", &rec)) << c.fault;
        EXPECT_EQ(rec.finished, std::vector<bool>{false}) << c.fault;
        EXPECT_EQ(ReadFile(out), old) << c.fault;
        ASSERT_FALSE(errors.empty()) << c.fault;
        EXPECT_EQ(errors[0].rfind(c.prefix, 0), 0u) << c.fault << ": " << errors[0];
        // No temporary file is left beside the output.
        size_t files = 0;
        for (auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
        EXPECT_EQ(files, 1u) << c.fault;
    }
    ZipRecorder rec;
    EXPECT_FALSE(ZipUtility::Zip({(src / "single.txt").string()}, "", "", &rec));
    EXPECT_EQ(rec.finished, std::vector<bool>{false});
}

// Archives of the zip command unpack exactly, and archives of Zip pass the unzip command's test.
TEST_F(ZipTreeTest, InteroperatesWithTheZipAndUnzipCommands) {
    // The target is relative to the folder of the link, so it leads to top/a.txt with the contents
    // "alpha".
    fs::create_symlink("a.txt", src / "top/link");
    struct Case {
        const char* fault;
        const char* options;
        bool folderEntries;
        bool linksAsLinks;
    };
    const Case cases[] = {
        {"deflated entries with folder entries", "-r", true, false},
        {"stored entries", "-r -0", true, false},
        {"no folder entries", "-r -D", false, false},
        {"symbolic links stored as links are written as nothing", "-r -y", true, true},
    };
    for (const Case& c : cases) {
        // ReadTree lists the link as "->", while the zip command normally stores the file it
        // points to. The expected entry is therefore set by hand.
        Tree expected = ReadTree(src / "top");
        expected["link"] = "alpha";  // followed by zip unless it stores links
        if (c.linksAsLinks) expected.erase("link");
        // The other folders come back without entries of their own, because the paths of their
        // files imply them.
        if (!c.folderEntries) expected.erase("empty/");  // an empty folder has no entry then
        fs::path archive = dir / "cmd.zip";
        // The zip command updates an archive that already exists, so entries from the previous
        // options would stay in it.
        fs::remove(archive);
        // Running inside src makes the stored names start with "top". The quotes keep paths with
        // spaces in one piece.
        std::string command =
            "cd '" + src.string() + "' && zip -q " + c.options + " '" + archive.string() + "' top";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // An unzip keeps files that the archive does not name, so leftovers of the previous case
        // would spoil the comparison.
        fs::remove_all(dir / "dst");
        EXPECT_TRUE(ZipUtility::UnzipFile(archive.string(), (dir / "dst").string())) << c.fault;
        EXPECT_EQ(ReadTree(dir / "dst/top"), expected) << c.fault;
    }

    fs::remove(src / "top/link");
    for (const std::string password : {"", "pw"}) {
        fs::path out = dir / "ours.zip";
        // The second round writes over the archive of the first, so Zip also has to replace an
        // existing output here.
        ASSERT_TRUE(
            ZipUtility::Zip({(src / "top").string(), (src / "single.txt").string()}, out.string(), password));
        // An empty password adds no option. With "pw" the command becomes unzip -tqq -P pw and the
        // quoted path. The -t option reads every entry and checks its checksum without writing
        // files, and the exit code is 0 only if all of them pass.
        std::string command = "unzip -tqq " + (password.empty() ? "" : "-P " + password + " ") + "'" +
                              out.string() + "' > /dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
}

}  // namespace
