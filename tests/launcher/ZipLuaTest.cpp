// The unzip and zip operations from Lua: the worker's callbacks reach Lua on the main thread, in
// order; the direct forms take a table in place of the callback object.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "launcher/LauncherBindings.h"
#include "launcher/ZipHandle.h"
#include "tests/launcher/ZipTestArchive.h"
#include "tests/testkit/LuaFixture.h"
#include "tests/testkit/TempFolder.h"

namespace fs = std::filesystem;
using namespace VornEngine;
using namespace VornEngine::Lua;

namespace {

// Carries no data; it only gives the Lua class Test.Thread a C++ type to be bound to.
struct Probe {};

class ZipLuaTest : public VornTest::LuaFixture {
protected:
    void SetUp() override {
        Engine::Get();
        Log::SetEcho(false);
        Bind({RegisterEngineBindings, RegisterLauncherBindings});
        Class<Probe>(lua, "Test.Thread").function("OnMain", [] { return MainThread::IsMainThread(); });
        auto bytes = VornTest::LibZip({{"a/", ""}, {"a/one.txt", "1"}, {"two.txt", "22"}});
        // Built from iterators, so the zero bytes inside the archive are kept.
        archive = std::string(bytes.begin(), bytes.end());
        VornTest::WriteFile(dir / "archive.zip", archive);
        Set("archivePath", dir / "archive.zip");
        Set("archiveBytes", archive);
        Set("out", dir / "out");
        // note adds "!" to an entry made off the main thread. Comparing the log with text that has
        // no "!" therefore checks the thread as well as the content.
        lua.DoString(
            "log = {} function note(s) log[#log + 1] = s .. (host.Test.Thread.OnMain() and '' or '!') end");
    }
    // Callbacks still queued call into Lua, so they are run here, while the fixture exists, and
    // not left for a later drain.
    void TearDown() override {
        ZipHandle::JoinAll();
        MainThread::Drain();
    }
    void Set(const char* name, const std::string& value) {
        Push(lua, value);
        lua_setglobal(lua, name);
    }
    VornTest::TempFolder dir;
    std::string archive;
};

TEST_F(ZipLuaTest, WorkerCallbacksReachLuaOnTheMainThreadInOrder) {
    // Each form is the name of a Lua global spliced into the same call. Both globals are Lua
    // strings, so the binding has to tell a path from archive bytes by the content.
    for (const char* form : {"archivePath", "archiveBytes"}) {
        SCOPED_TRACE(form);
        fs::remove_all(dir / "out");
        lua.DoString(std::string("log = {} host.ZipHandle.UnzipFileAsync(") + form +
                     ", out, function(ok) note('done ' .. tostring(ok)) end, "
                     "function(c, t) note(c .. '/' .. t) end)");
        // Joining without draining separates the two steps: the worker has ended, and its
        // callbacks are still only queued.
        ZipHandle::JoinAll();
        // The worker is done, but nothing ran in Lua on its thread: the calls wait in the queue.
        EXPECT_EQ(Run("return #log"), "0");
        MainThread::Drain();
        // The archive has three entries; the folder a/ counts in the total of 3 but makes no
        // progress call, so the two files give 1/3 and 2/3.
        EXPECT_EQ(Run("return table.concat(log, ' ')"), "1/3 2/3 done true");
        EXPECT_EQ(VornTest::ReadFile(dir / "out/a/one.txt"), "1");
    }
    // Without callbacks, and with a failing one: the unzip still ends and the error is logged.
    std::vector<std::string> errors;
    // An error raised inside a Lua callback is logged with the type Exception, so other log lines
    // are left out. The lambda refers to the local errors, hence the Unsubscribe before the test
    // ends.
    int id = Log::Subscribe([&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Exception) errors.push_back(m);
    });
    lua.DoString(
        "host.ZipHandle.UnzipFileAsync(archivePath, out) "
        "host.ZipHandle.UnzipFileAsync(archivePath, out, function() error('late failure') end)");
    ZipHandle::JoinAll();
    MainThread::Drain();
    Log::Unsubscribe(id);
    // Only the failing callback logs; the unzip without callbacks adds nothing.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("late failure"), std::string::npos);
    // A missing archive ends in one cb(false), delivered like the others.
    lua.DoString(
        "log = {} host.ZipHandle.UnzipFileAsync(out .. '/missing.zip', out, "
        "function(ok) note('done ' .. tostring(ok)) end)");
    ZipHandle::JoinAll();
    MainThread::Drain();
    EXPECT_EQ(Run("return table.concat(log, ' ')"), "done false");
}

TEST_F(ZipLuaTest, DirectUnzipTakesATableForTheCallbackObject) {
    // Each call to callbacks() empties the log and returns a new table, so every form starts
    // afresh. These functions take the entry or the result as their first argument, with no self,
    // unlike the methods Zip calls.
    lua.DoString(R"(
        function callbacks()
            log = {}
            return {
                OnPre = function(e) note('pre ' .. e.name) end,
                OnPost = function(e) note('post ' .. e.name .. ' ' .. e.size) end,
                OnFinish = function(ok) note('finish ' .. tostring(ok)) end,
            }
        end)");
    // The folder a/ gets an OnPre but no OnPost. The sizes 1 and 2 are the lengths of the contents
    // "1" and "22". The direct forms call back before they return, so the log can be read without
    // a drain.
    const char* expected = "pre a/ pre a/one.txt post a/one.txt 1 pre two.txt post two.txt 2 finish true";
    const struct {
        const char* form;
        const char* code;
    } forms[] = {
        {"path", "return host.ZipUtility.UnzipFile(archivePath, out, nil, callbacks())"},
        {"bytes", "return host.ZipUtility.UnzipFile(archiveBytes, out, '', callbacks())"},
        {"stream",
         "local f = io.open(archivePath, 'rb') local ok = host.ZipUtility.UnzipFile(f, out, nil, "
         "callbacks()) f:close() return ok"},
    };
    for (auto& f : forms) {
        SCOPED_TRACE(f.form);
        fs::remove_all(dir / "out");
        EXPECT_EQ(Run(f.code), "true");
        EXPECT_EQ(Run("return table.concat(log, ' ')"), expected);
        EXPECT_EQ(VornTest::ReadFile(dir / "out/two.txt"), "22");
    }
    // The cases run in order in one Lua state and share log and out, so a case that reads the log
    // resets it first, itself or through callbacks(). With an empty output path not even OnPre is
    // called: the log holds only the finish.
    const struct {
        const char* code;
        const char* expected;
    } cases[] = {
        {"return host.ZipUtility.UnzipFile(archivePath, out)", "true"},
        {"local cb = host.ZipUtility.UnzipCallback.New() cb.OnFinish = function(ok) note('bound ' .. "
         "tostring(ok)) end log = {} host.ZipUtility.UnzipFile(archivePath, out, nil, cb) return log[1]",
         "bound true"},
        // A Lua error in OnPost ends the unzip as a failure, reported once.
        {"log = {} local ok = host.ZipUtility.UnzipFile(archivePath, out, nil, {OnPost = function() "
         "error('x') "
         "end, OnFinish = function(ok) note('finish ' .. tostring(ok)) end}) return tostring(ok) .. ' ' .. "
         "table.concat(log, ' ')",
         "false finish false"},
        {"log = {} local ok = host.ZipUtility.UnzipFile(archivePath, '', nil, callbacks()) return "
         "tostring(ok) "
         ".. ' ' .. table.concat(log, ' ')",
         "false finish false"},
        {"return host.ZipUtility.UnzipFile(archivePath, out, nil, 5)",
         "!bad argument #4 (ZipUtility.UnzipCallback expected, got number)"},
        {"local f = io.open(archivePath, 'rb') f:close() return host.ZipUtility.UnzipFile(f, out)",
         "!closed file"},
    };
    for (auto& c : cases) {
        std::string got = Run(c.code);
        // A leading "!" marks an expected error. The rest need only occur somewhere in the result,
        // so "!closed file" accepts whatever text Lua puts around those words.
        if (c.expected[0] == '!')
            EXPECT_NE(got.find(c.expected + 1), std::string::npos) << c.code << "\n  gave " << got;
        else
            EXPECT_EQ(got, c.expected) << c.code;
    }
}

TEST_F(ZipLuaTest, ZipTakesATableWithTheCallbackMethods) {
    VornTest::WriteFile(dir / "src/keep.txt", "k");
    VornTest::WriteFile(dir / "src/skip.txt", "s");
    Set("src", dir / "src");
    Set("zip", dir / "made.zip");
    // Returning false from OnPreZip leaves the entry out, so skip.txt gets no OnPostZip. Zip
    // passes the table as self: in "truetrue" the first word is the result and the second is self
    // == cb. Sorting makes the text independent of the order in which the folder is listed, so the
    // place of "finished" says nothing about when it was called.
    EXPECT_EQ(Run("log = {} local cb = {} "
                  "function cb:OnPreZip(e) return not e.name:find('skip') end "
                  "function cb:OnPostZip(e) note('post ' .. e.name) end "
                  "function cb:OnFinished(ok) note('finished ' .. tostring(ok) .. tostring(self == cb)) end "
                  "local ok = host.ZipUtility.Zip({src}, zip, nil, cb) table.sort(log) "
                  "return tostring(ok) .. ' ' .. table.concat(log, ' ')"),
              "true finished truetrue post src/ post src/keep.txt");
    // Reads the archive back, to show that the filter decided what was written and not just which
    // callbacks ran.
    EXPECT_EQ(Run("return host.ZipUtility.UnzipFile(zip, out)"), "true");
    EXPECT_TRUE(fs::exists(dir / "out/src/keep.txt"));
    EXPECT_FALSE(fs::exists(dir / "out/src/skip.txt"));
    // A source path that does not exist makes Zip return false rather than raise a Lua error.
    EXPECT_EQ(Run("return host.ZipUtility.Zip({out .. '/nothing'}, zip)"), "false");
}

}  // namespace
