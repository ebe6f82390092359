// label: integration
// host.Fwk.Util.Downloader driven from Lua as the scripts drive it: callbacks with their
// arguments, the task's fields and request, abort, "downing", typed downloads, and a Lua error
// inside a callback.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "host/Downloader.h"
#include "host/HostBindings.h"
#include "tests/testkit/HttpTestServer.h"
#include "tests/testkit/LogCapture.h"
#include "tests/testkit/LuaFixture.h"
#include "tests/testkit/TempFolder.h"

namespace {

using VornEngine::Engine;
using VornTest::StepUntil;

class DownloadLuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        VornEngine::Log::SetEcho(false);
        logId_ = VornTest::CaptureLog(exceptions_, {VornEngine::LogType::Exception});
        VornTest::WriteFile(srv_ / "a.bin", std::string(50'000, 'a'));
        server_ = std::make_unique<VornTest::HttpTestServer>(srv_.str());
        Fwk::Util::Downloader::ResetTypes();
        VornTest::ApplyBinders(lua_, {VornEngine::Lua::BindEngine, Fwk::Util::BindDownloader});
        lua_.DoString("D = host.Fwk.Util.Downloader log = {}");
        Set("URL", server_->Url("a.bin"));
        Set("DIR", dst_.str());
    }
    void TearDown() override {
        VornEngine::HttpClient::AbortAll();
        server_->ReleaseStalls();
        server_.reset();
        Fwk::Util::Downloader::ResetTypes();
        Engine::Reset();
    }
    void Set(const char* name, const std::string& value) {
        lua_pushlstring(lua_, value.data(), value.size());
        lua_setglobal(lua_, name);
    }
    std::string Eval(const std::string& expr) { return VornTest::LuaEval(lua_, "return " + expr); }
    bool WaitFor(const std::string& expr) {
        return StepUntil([&] { return Eval(expr) == "true"; });
    }

    VornTest::TempFolder srv_, dst_;
    std::unique_ptr<VornTest::HttpTestServer> server_;
    VornEngine::Lua::LuaState lua_;
    std::vector<std::string> exceptions_;
    int logId_ = 0;
};

TEST_F(DownloadLuaTest, ScriptDownloadWithDetailedProgress) {
    lua_.DoString(R"(
        calls = 0
        task = D.AsyncLoadFileEx(URL, DIR, 'a.bin',
            function(f, r, t, s, d) calls = calls + 1 last = {f, r, t, s, d} end,
            function(e) log[#log + 1] = 'error:' .. e end,
            function(s, p) log[#log + 1] = 'finish:' .. s path = p end, 10000)
        state = task.request.stateName
    )");
    EXPECT_EQ(Eval("state"), "Queued");
    EXPECT_EQ(Eval("task.URL == URL and task.dir == DIR and task.filename"), "a.bin");
    EXPECT_EQ(Eval("task.fragmentSize"), "10000");
    EXPECT_EQ(Eval("task.last_receive_time > 0"), "true");
    ASSERT_TRUE(WaitFor("#log == 1"));
    EXPECT_EQ(Eval("log[1]"), "finish:Streaming finished!");
    EXPECT_EQ(Eval("path == DIR .. '/a.bin'"), "true");
    EXPECT_EQ(Eval("calls >= 5"), "true");
    EXPECT_EQ(Eval("last[1] .. ' ' .. last[2] .. ' ' .. last[3]"), "1.0 50000.0 50000.0");
    EXPECT_EQ(Eval("task.request"), "nil");
}

TEST_F(DownloadLuaTest, AbortDowningAndTypes) {
    VornTest::HttpTestServer::Fault stall;
    stall.stallAfter = 1000;
    server_->SetFault("/a.bin", stall);
    lua_.DoString(R"(
        task = D.AsyncLoadFileEx(URL, DIR, 'a.bin', nil, function(e) log[#log + 1] = 'error:' .. e end, nil)
        second = D.AsyncLoadFileEx(URL, DIR, 'a.bin', nil, function(e) log[#log + 1] = 'second:' .. e end, nil)
        D.AsyncLoadFileByType('nope', 'x', nil, function(e) log[#log + 1] = e end, nil)
        D.RegisterType('t', DIR .. '/t', DIR .. '/local', 'x')
        full = D.GetFullPath('f', 't', true) .. '|' .. tostring(D.GetFullPath('f', 'none', false)) .. '|' .. D.GetUrl('f', 't')
    )");
    EXPECT_EQ(Eval("second"), "nil");
    EXPECT_EQ(Eval("log[1]"), "second:downing");
    EXPECT_EQ(Eval("log[2]"), "unknown typenope");
    EXPECT_EQ(Eval("full == DIR .. '/local/f|nil|'"), "true");
    ASSERT_TRUE(WaitFor("task.request.state == host.VornEngine.HttpRequestState.Processing"));
    lua_.DoString("task:Abort() task.request:Abort()");
    ASSERT_TRUE(WaitFor("#log == 3"));
    EXPECT_EQ(Eval("log[3]"), "error:Aborted");
}

TEST_F(DownloadLuaTest, ALuaErrorInACallbackIsLoggedAndTheSequenceGoesOn) {
    VornTest::HttpTestServer::Fault missing;
    missing.status = 404;
    missing.body = "gone";
    server_->SetFault("/a.bin", missing);
    lua_.DoString(R"(
        D.AsyncLoadFile(URL, DIR, 'a.bin', nil,
            function(e) error('boom in error_func') end,
            function(s, p) log[#log + 1] = s end)
    )");
    ASSERT_TRUE(WaitFor("#log == 1"));
    EXPECT_EQ(Eval("log[1]"),
              "Request finished Successfully, but the server sent an error. Status Code: 404-Not Found "
              "Message: gone");
    ASSERT_EQ(exceptions_.size(), 1u);
    EXPECT_NE(exceptions_[0].find("boom in error_func"), std::string::npos);
    EXPECT_EQ(Fwk::Util::Downloader::InFlight(), 0u);
}

}  // namespace
