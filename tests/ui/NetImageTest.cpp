// label: integration
// NetImage against loopback servers: downloads cached as PNG with a record of their address,
// the cached path without a request, failures and caps that store nothing, one picture name in
// two folders, bad cache files, failed writes and images destroyed before the answer.
#include "ui/NetImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/TextureDecoder.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "tests/testkit/HostileHttpServer.h"
#include "tests/testkit/HttpTestServer.h"
#include "tests/testkit/LogCapture.h"
#include "tests/testkit/PictureBytes.h"
#include "tests/testkit/TempFolder.h"
#include "ui/UiBindings.h"

using namespace VornEngine;
using VornTest::ReadFile;
using VornTest::StepUntil;
using VornTest::WriteFile;
namespace fs = std::filesystem;

namespace {

// Writes red as 8x and green as 8y with blue fixed at 100, row by row from the top. The casts to a
// byte wrap from index 32 on (32 * 8 = 256 becomes 0), so keep sizes below that for a steady ramp.
// JPEG is lossy, so the decoded pixels need not equal these values.
std::string Gradient(int w, int h) {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgb.insert(rgb.end(), {static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8), 100});
    return VornTest::EncodeJpeg(w, h, rgb);
}

// Gives each test two folders of its own: the engine writes below data_, and the loopback server
// serves web_. A picture thus starts under Serve, passes through LoadImage and ends up as files
// that CacheEntries and CachedPicture read straight from disk, without asking NetImage what it
// believes it has stored.
class NetImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        // The cache folder "png" lies below this path, so it must be set before a test asks for
        // CacheFile or starts a load.
        Application::SetWritableDataPath(data_.str());
        VornTest::CaptureLog(logs);
        server_ = std::make_unique<VornTest::HttpTestServer>(web_.str(), false);
    }
    void TearDown() override {
        // Open requests are dropped before the server and the engine go. The callbacks given to
        // LoadImage hold references to locals of the test body, which has already returned here,
        // so a late call would write to dead variables.
        HttpClient::AbortAll();
        server_.reset();
        Engine::Reset();
    }

    Image* NewImage(const std::string& name = "img") {
        auto* o = SceneObject::Create(name);
        o->AddComponent<RectTransform>();
        return o->AddComponent<Image>();
    }
    // Loads `url` into `image`, steps until the callback has run, and gives its answer.
    std::optional<bool> Load(Image* image, const std::string& url) {
        // Stays empty if the wait runs out, so ASSERT_EQ(Load(...), true) fails both for a
        // reported failure and for an answer that never came.
        std::optional<bool> result;
        int calls = 0;
        NetImage::LoadImage(image, url, [&](bool ok) {
            result = ok;
            ++calls;
        });
        StepUntil([&] { return calls > 0; });
        // Catches a callback that runs twice by the time the wait ends; the wait itself only asks
        // for at least one call.
        EXPECT_LE(calls, 1);
        return result;
    }
    void Serve(const std::string& path, const std::string& bytes) { WriteFile(web_ / path, bytes); }
    // Lists whatever lies in the cache folder, temporary leftovers included, which is why tests
    // compare the whole list. A folder not yet created counts as empty. The names are sorted
    // because directory_iterator promises no order.
    std::vector<std::string> CacheEntries() const {
        std::vector<std::string> names;
        if (fs::exists(data_ / "png"))
            for (auto& e : fs::directory_iterator(data_ / "png"))
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The cached picture's size and its first pixel, read back through the decoder.
    std::optional<TextureData> CachedPicture(const std::string& key) const {
        // The decoder's reason is dropped: callers only need to know whether the file decodes,
        // which the empty optional tells them.
        std::string why;
        return TextureDecoder::Decode(ReadFile(NetImage::CacheFile(key)), why);
    }
    // Counts entries equal to the whole text; a line that merely contains it does not count.
    size_t Logged(const std::string& text) const { return std::count(logs.begin(), logs.end(), text); }

    VornTest::TempFolder data_, web_;
    std::unique_ptr<VornTest::HttpTestServer> server_;
    std::vector<std::string> logs;
};

// The picture is named with two dots on purpose: "photo.v2.jpg" has the key "photo", so both cache
// files are named after that and ".v2" is lost.
TEST_F(NetImageTest, AJpegIsShownAtItsSizeAndCachedAsPngWithItsAddress) {
    Serve("pics/photo.v2.jpg", Gradient(12, 7));
    Image* image = NewImage();
    std::string url = server_->Url("pics/photo.v2.jpg");
    bool called = false;
    // Stores ok itself, so a failed download leaves called false and the wait below ends as a
    // failure.
    NetImage::LoadImage(image, url, [&](bool ok) { called = ok; });
    EXPECT_FALSE(called) << "a download reports only when the HTTP client completes";
    ASSERT_TRUE(StepUntil([&] { return called; }));

    ASSERT_TRUE(image->sprite && image->sprite->texture);
    EXPECT_EQ(image->sprite->texture->width(), 12);
    EXPECT_EQ(image->sprite->texture->height(), 7);
    EXPECT_EQ(RectTransform::Of(image->sceneObject())->sizeDelta(), (Vector2{12, 7}));
    EXPECT_EQ(image->sprite->pivot, (Vector2{0.5f, 0.5f}));
    // The picture file is the key plus ".text" although it holds PNG bytes; its record adds ".url"
    // to that name.
    EXPECT_EQ(CacheEntries(), (std::vector<std::string>{"photo.text", "photo.text.url"}));
    // The hex escape ends after 89 because 'P' is no hex digit, so the literal has exactly the
    // four bytes that open a PNG file.
    EXPECT_EQ(ReadFile(NetImage::CacheFile("photo")).substr(0, 4), "\x89PNG");
    auto cached = CachedPicture("photo");
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->width, 12u);
    // Compared with the shown pixels, not with Gradient's values, since the JPEG step may have
    // changed those. PNG is lossless, so equality can be asked for.
    EXPECT_EQ(cached->pixels, image->sprite->texture->pixels()) << "the PNG holds the shown pixels";
    EXPECT_EQ(ReadFile(NetImage::RecordFile("photo")), url);
    // The text must match the logged line byte for byte, question marks included.
    EXPECT_EQ(Logged("成功了？？2222？？"), 1u);
    auto requests = server_->Requests("/pics/photo.v2.jpg");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("cache-control"), "no-cache");
}

TEST_F(NetImageTest, ACachedPictureIsShownBeforeLoadImageReturnsWithoutARequest) {
    Serve("a/pic.png", VornTest::SolidPng(5, 3, 10, 20, 30));
    std::string url = server_->Url("a/pic.png");
    // Fills the cache: one request, and the files for key "pic".
    ASSERT_EQ(Load(NewImage(), url), true);

    Image* second = NewImage("second");
    std::optional<bool> result;
    // No step runs between this call and the check of result, so the callback has to run inside
    // LoadImage. The request count staying at 1 shows that the picture came from the disk.
    NetImage::LoadImage(second, url, [&](bool ok) { result = ok; });
    EXPECT_EQ(result, true);
    ASSERT_TRUE(second->sprite);
    EXPECT_EQ(RectTransform::Of(second->sceneObject())->sizeDelta(), (Vector2{5, 3}));
    // The length is given so that exactly one RGBA pixel is compared: 10, 20, 30 are 0a, 14, 1e,
    // and the alpha is ff.
    EXPECT_EQ(second->sprite->texture->pixels().substr(0, 4), std::string("\x0a\x14\x1e\xff", 4));
    EXPECT_EQ(server_->RequestCount("/a/pic.png"), 1);
}

TEST_F(NetImageTest, FailuresAndCapsStoreNothingAndReportFalseOnce) {
    // Sends scripted raw answers, which allows a header that disagrees with its body and a body
    // without end.
    VornTest::HostileHttpServer hostile;
    using Answer = VornTest::HostileHttpServer::Answer;
    // 16 * 1024 * 1024 + 1 = 16777217, one byte over the cap, though only four bytes of body
    // follow.
    hostile.Script("/declared.png",
                   {VornTest::HostileHttpServer::Head("200 OK", {"Content-Length: 16777217"}), "\x89PNG"});
    // Here the body itself outgrows the cap: 256 pieces of 64 KiB make 16 MiB.
    hostile.Script("/endless.png", Answer{.body = std::string(64 * 1024, 'z'), .endless = true});
    hostile.Script("/text.png", {VornTest::HostileHttpServer::Head("200 OK", {}), "no picture here"});
    // One pixel past the limit in one direction only. The picture has just 4097 pixels, so a check
    // of the area would let it pass; the tall case does the same for the height.
    hostile.Script("/wide.png",
                   {VornTest::HostileHttpServer::Head("200 OK", {}), VornTest::SolidPng(4097, 1, 1, 2, 3)});
    hostile.Script("/tall.png",
                   {VornTest::HostileHttpServer::Head("200 OK", {}), VornTest::SolidPng(1, 4097, 1, 2, 3)});
    std::string refused = "http://127.0.0.1:" + std::to_string(VornTest::ClosedPort()) + "/p.png";
    struct Case {
        std::string url;
        std::string firstLog;  // the log line that names the failure
        bool logBeforeCallback;
        const char* fault;
    } cases[] = {
        {server_->Url("missing.png"), "http 请求出错，请重试", false, "a 404 is shown or stored"},
        {refused, "无网络，下载失败", true, "a refused connection is taken for an answer"},
        {hostile.Url("declared.png"), "http 请求出错，请重试", false, "a declared body over 16 MiB is read"},
        {hostile.Url("endless.png"), "http 请求出错，请重试", false, "a body growing past 16 MiB is kept"},
        {hostile.Url("text.png"), "成功了？？2222？？", true, "a body that is no picture is stored"},
        {hostile.Url("wide.png"), "成功了？？2222？？", true, "a picture over 4096 wide is decoded"},
        {hostile.Url("tall.png"), "成功了？？2222？？", true, "a picture over 4096 high is decoded"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // Emptied for each case because the check at the end compares positions in this list.
        logs.clear();
        Image* image = NewImage();
        size_t logsAtCallback = 0;
        std::optional<bool> result;
        int calls = 0;
        NetImage::LoadImage(image, c.url, [&](bool ok) {
            result = ok;
            // The number of lines logged when the callback runs. A line at index i came earlier
            // exactly when i is below it: with one line logged by then, index 0 was before the
            // callback and index 1 after it.
            logsAtCallback = logs.size();
            ++calls;
        });
        ASSERT_TRUE(StepUntil([&] { return calls > 0; }, 20));
        // One more frame, in which a second callback would show up in calls.
        Engine::Get().Step(1.0f / 60);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(result, false);
        EXPECT_FALSE(image->sprite);
        // The cases share one data folder, so a file left by an earlier case would fail here as
        // well.
        EXPECT_TRUE(CacheEntries().empty());
        auto at = std::find(logs.begin(), logs.end(), c.firstLog);
        ASSERT_NE(at, logs.end());
        EXPECT_EQ(static_cast<size_t>(at - logs.begin()) < logsAtCallback, c.logBeforeCallback);
    }
}

// The three addresses share the key "pic" and so compete for one pair of files. The steps build on
// each other: each load finds the previous step's picture and a record of another address, and has
// to fetch and replace both.
TEST_F(NetImageTest, OneNameInTwoFoldersNeverShowsTheOtherPicture) {
    Serve("a/pic.png", VornTest::SolidPng(2, 2, 255, 0, 0));
    Serve("b/pic.png", VornTest::SolidPng(3, 3, 0, 0, 255));
    Serve("c/pic.other.png", VornTest::SolidPng(4, 4, 0, 255, 0));
    struct Step {
        const char* path;
        int width;  // of the picture that must be shown
        const char* fault;
    } steps[] = {
        {"a/pic.png", 2, "first download"},
        {"b/pic.png", 3, "the other folder's picture is taken from the cache"},
        {"c/pic.other.png", 4, "a name that differs after its first '.' shows the cached one"},
        {"a/pic.png", 2, "the replaced file is still taken for the first address"},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.fault);
        Image* image = NewImage();
        ASSERT_EQ(Load(image, server_->Url(s.path)), true);
        EXPECT_EQ(image->sprite->texture->width(), s.width);
        EXPECT_EQ(CachedPicture("pic")->width, static_cast<uint32_t>(s.width));
        EXPECT_EQ(ReadFile(NetImage::RecordFile("pic")), server_->Url(s.path));
    }
    // Fetched in the first step and again in the last, since the steps between had replaced its
    // file.
    EXPECT_EQ(server_->RequestCount("/a/pic.png"), 2);
    EXPECT_EQ(CacheEntries(), (std::vector<std::string>{"pic.text", "pic.text.url"}));
}

TEST_F(NetImageTest, CachedFilesAreUsedUnlessTheyAreBadOrRecordedForAnotherAddress) {
    Serve("p/pic.png", VornTest::SolidPng(6, 2, 9, 9, 9));
    std::string url = server_->Url("p/pic.png");
    // One pixel wide while the served picture is six, so the shown width tells whether the cache
    // or the server supplied it.
    std::string legacy = VornTest::SolidPng(1, 1, 1, 1, 1);
    struct Case {
        // nullopt means the file is not written at all, which differs from a file that is there
        // but holds nothing usable.
        std::optional<std::string> picture;  // the cache file before the load
        std::optional<std::string> record;
        bool fetched;
        int shownWidth;
        const char* fault;
    } cases[] = {
        {legacy, std::nullopt, false, 1, "a file without a record is fetched again"},
        {legacy, url, false, 1, "a file recorded for this address is fetched again"},
        {legacy, "http://elsewhere/p/pic.png", true, 6, "a file recorded for another address is shown"},
        {"not a picture", url, true, 6, "a cached file that does not decode is kept or shown"},
        {std::string(), url, true, 6, "an empty cached file is taken for a picture"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // Clears what the previous case left, so that the two optional files below are the whole
        // state the load meets.
        fs::remove_all(data_ / "png");
        if (c.picture) WriteFile(NetImage::CacheFile("pic"), *c.picture);
        if (c.record) WriteFile(NetImage::RecordFile("pic"), *c.record);
        server_->ResetCounts();
        Image* image = NewImage();
        ASSERT_EQ(Load(image, url), true);
        EXPECT_EQ(server_->RequestCount("/p/pic.png"), c.fetched ? 1 : 0);
        EXPECT_EQ(image->sprite->texture->width(), c.shownWidth);
        // After a fetch the file on disk must be the new picture too; otherwise the next load
        // would meet the same bad file again.
        EXPECT_EQ(CachedPicture("pic")->width, static_cast<uint32_t>(c.shownWidth));
        if (c.fetched) {
            EXPECT_EQ(ReadFile(NetImage::RecordFile("pic")), url);
        }
    }
}

TEST(NetImageKeyTest, NamesAndKeys) {
    struct Case {
        // Strings rather than char pointers, because one case holds a NUL. Its lengths are given
        // by hand, 9 + 9 = 18 for the address and 9 for the name; without them the text would end
        // at the NUL.
        std::string url, name, key;
        const char* fault;
    } cases[] = {
        {"http://h/a/b/pic.png", "pic.png", "pic", "the name is not the last segment"},
        {"http://h/a/a.b.png", "a.b.png", "a", "the key is not cut at the first '.'"},
        {"plain", "plain", "plain", "an address without '/' is not its own name"},
        {"http://h/dir/", "", "", "an empty name gives a key"},
        {"http://h/.png", ".png", "", "a name starting with '.' gives a key"},
        {"http://h/..", "..", "", "a '..' name gives a key"},
        {std::string("http://h/ab\0cd.png", 18), std::string("ab\0cd.png", 9), "",
         "a NUL reaches the file name"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(NetImage::PictureName(c.url), c.name) << c.fault;
        // Takes the expected name, not PictureName's result, so a fault in one function does not
        // show up as a fault in the other.
        EXPECT_EQ(NetImage::CacheKey(c.name), c.key) << c.fault;
    }
    // A name cut from an address cannot hold a '/', but CacheKey can also be called with a name
    // directly, so it has to refuse separators itself.
    for (const char* name : {"/etc/passwd", "sub/pic.png", "a\\b.png"})
        EXPECT_EQ(NetImage::CacheKey(name), "") << name << ": a name given to the completion leaves the folder";
}

// The name ".png" has nothing before its first '.', which leaves no key and so no file to store
// under or look up. Both loads still show the picture, at the price of a request each.
TEST_F(NetImageTest, AnEmptyKeyIsFetchedEachTimeAndNeverStored) {
    Serve(".png", VornTest::SolidPng(2, 2, 0, 0, 0));
    std::string url = server_->Url(".png");
    for (int i = 0; i < 2; ++i) ASSERT_EQ(Load(NewImage(), url), true);
    EXPECT_EQ(server_->RequestCount("/.png"), 2);
    EXPECT_TRUE(CacheEntries().empty());
}

TEST_F(NetImageTest, AFailedWriteIsLoggedAndThePictureStillShown) {
    Serve("w/pic.png", VornTest::SolidPng(3, 2, 5, 5, 5));
    // A folder in the file's place, with something in it: nothing can be renamed over it.
    WriteFile(NetImage::CacheFile("pic") + "/keep", "x");
    Image* image = NewImage();
    ASSERT_EQ(Load(image, server_->Url("w/pic.png")), true);
    EXPECT_EQ(image->sprite->texture->width(), 3);
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(),
                            [](auto& m) { return m.starts_with("NetImage: cannot write "); }));
    // A record without its picture would vouch for a file that was never written, so the failed
    // picture write must leave none.
    EXPECT_FALSE(fs::exists(NetImage::RecordFile("pic")));
    // The one entry is the blocking folder itself, not a picture.
    EXPECT_EQ(CacheEntries(), (std::vector<std::string>{"pic.text"})) << "no temporary file is left";
}

TEST_F(NetImageTest, AnImageDestroyedBeforeTheAnswerIsNotShownButThePictureIsCached) {
    Serve("d/pic.png", VornTest::SolidPng(2, 5, 1, 2, 3));
    Image* image = NewImage();
    std::optional<bool> result;
    NetImage::LoadImage(image, server_->Url("d/pic.png"), [&](bool ok) { result = ok; });
    // The request is already on its way. From here on the image pointer is dead and must not be
    // used; the test only follows the callback and the cache.
    Object::DestroyAtOnce(image->sceneObject());
    ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
    // False means that the picture was not shown; the checks below prove that the download itself
    // succeeded and was stored.
    EXPECT_EQ(result, false);
    ASSERT_TRUE(CachedPicture("pic"));
    EXPECT_EQ(CachedPicture("pic")->height, 5u);
}

// Kept as it is: loads of an address not yet cached do not wait for each other.
TEST_F(NetImageTest, TwoLoadsOfOneUncachedAddressMakeTwoRequestsAndBothReport) {
    Serve("t/pic.png", VornTest::SolidPng(4, 1, 7, 7, 7));
    std::string url = server_->Url("t/pic.png");
    int shown = 0;
    Image* first = NewImage("first");
    Image* second = NewImage("second");
    // Adds 1 for true and 0 for false, so shown reaches 2 only if both loads succeed.
    NetImage::LoadImage(first, url, [&](bool ok) { shown += ok; });
    NetImage::LoadImage(second, url, [&](bool ok) { shown += ok; });
    ASSERT_TRUE(StepUntil([&] { return shown == 2; }));
    EXPECT_EQ(server_->RequestCount("/t/pic.png"), 2);
    EXPECT_TRUE(first->sprite && second->sprite);
    // Both loads write the same two names, and the second write must leave neither a third file
    // nor a broken pair.
    EXPECT_EQ(CacheEntries(), (std::vector<std::string>{"pic.text", "pic.text.url"}));
}

TEST_F(NetImageTest, LuaCallsLoadImageWithACallback) {
    Serve("l/pic.png", VornTest::SolidPng(2, 3, 0, 0, 0));
    Lua::LuaState lua;
    Lua::RegisterEngineBindings(lua);
    RegisterUiBindings(lua);
    Lua::Push(lua, NewImage());
    lua_setglobal(lua, "image");
    lua.DoString("result = nil; host.NetImage.LoadImage(image, '" + server_->Url("l/pic.png") +
                 "', function(ok) result = ok end)");
    // result starts as nil, which is no boolean, so the wait ends on true as well as on false. The
    // value is popped in each round to keep the Lua stack level.
    ASSERT_TRUE(StepUntil([&] {
        lua_getglobal(lua, "result");
        bool done = lua_isboolean(lua, -1);
        lua_pop(lua, 1);
        return done;
    }));
    // Now the picture is cached, so the callback has run by the time the Lua call returns and the
    // assert can follow at once. The last call shows that nil is accepted in place of a callback.
    lua.DoString(
        "cached = nil; host.NetImage.LoadImage(image, '" + server_->Url("l/pic.png") +
        "', function(ok) cached = ok end); assert(cached == true); host.NetImage.LoadImage(image, '" +
        server_->Url("l/pic.png") + "', nil)");
}

}  // namespace
