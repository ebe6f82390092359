// label: integration
// The managers as the scripts reach them: records with a stable identity, protected callbacks,
// and every replaceable operation of AbMgrV2 replaced from Lua and restored.
#include <gmock/gmock.h>

#include "assets/AssetsBindings.h"
#include "engine/NetworkReachability.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "host/HostBindings.h"
#include "tests/assets/AbFixture.h"
#include "tests/testkit/LuaFixture.h"

namespace VornTest {
namespace {

class AbMgrLuaTest : public AbFixture {
protected:
    void SetUp() override {
        AbFixture::SetUp();
        RegisterEngineBindings(lua);
        Fwk::Util::BindDownloadTask(lua);
        RegisterAssetsBindings(lua);
        lua.DoString("M = host.AbMgrV2 V1 = host.AbMgr T = host.VornEngine.AssetType.TextAsset calls = {}");
    }
    void TearDown() override {
        AbMgrV2::hooks().Clear();
        AbFixture::TearDown();
    }
    std::string Eval(const std::string& body) { return LuaRun(lua, body); }
    VornEngine::Lua::LuaState lua;
};

TEST_F(AbMgrLuaTest, RecordsKeepTheirIdentityAndFields) {
    Setup(AbMgr::core(), {{"A", {}}});
    EXPECT_EQ(Eval("return V1.GetAbItem('A') == V1.GetAbItem('A')"), "true");
    EXPECT_EQ(Eval("local i = V1.GetAbItem('A') return i.state .. ' ' .. i.tag .. ' ' .. i.refCount"),
              "init A 3");
    EXPECT_EQ(Eval("local r V1.DoLoad(T, 'A', 'A.txt', function(o) r = o.text end, false) return r"),
              "text of A");
    EXPECT_EQ(Eval("local i = V1.GetAbItem('A') return i.state .. ' ' .. i.assetStateDic['A.txt'] .. ' ' .. "
                   "tostring(i.assetDic['A.txt'].name)"),
              "loaded loaded A.txt");
    EXPECT_THAT(Eval("local i = V1.GetAbItem('A') i.state = 'weird' return 1"),
                testing::EndsWith("state: state is \"init\", \"loading\" or \"loaded\""));
    EXPECT_EQ(Eval("V1.mod = 'x' V1.unloadFlag = false return V1.mod .. tostring(V1.unloadFlag)"), "xfalse");
    EXPECT_EQ(Eval("return tostring(M.IsWifi)"), "true");
}

TEST_F(AbMgrLuaTest, AnErrorInOneQueuedCallbackLeavesTheRestToRun) {
    Setup(AbMgr::core(), {{"A", {}}});
    lua.DoString(R"(
        got = {}
        for i = 1, 3 do
            V1.DoLoad(T, 'A', 'A.txt', function(o) if i == 2 then error('boom') end got[#got + 1] = i end, true)
        end)");
    ASSERT_TRUE(Pump([&] { return Eval("return #got") == "2"; }));
    EXPECT_EQ(Eval("return table.concat(got, ',')"), "1,3");
    bool logged = false;
    for (auto& e : errors) logged |= e.find("boom") != std::string::npos;
    EXPECT_TRUE(logged);
    // The status callback is protected the same way.
    lua.DoString("V1.download_err_func = function(s, n) error('bad handler') end");
    EXPECT_EQ(Eval("local r V1.DoLoad(T, '../x', 'x', function(o) r = tostring(o) end, false) return r"),
              "nil");
}

// Each row: a replaceable operation, a Lua expression that reaches it (directly or through
// another operation), what the expression gives with the replacement, and without it.
struct HookRow {
    const char* name;
    int arity;
    const char* ret;  // what the replacement returns
    const char* expr;
    const char* hooked;
    const char* native;
};

TEST_F(AbMgrLuaTest, EveryOperationCanBeReplacedAndRestored) {
    Setup(AbMgrV2::core(), {{"A", {}}, {"A2", {}}, {"Z", {}}});
    std::filesystem::remove(AbFolder() + "Z");
    VornEngine::Network::SetInternetReachability(
        VornEngine::NetworkReachability::ReachableViaLocalAreaNetwork);
    const char* doLoad =
        "local r = 'no' M.DoLoad(T, 'A', 'A.txt', function(o) r = o and o.name or 'none' end, false) return "
        "r";
    const HookRow rows[] = {
        {"IsWifi", -1, "false", "return M.IsWifi", "false", "true"},
        {"Init", -1, "nil", "M.Init() return 1", "1", "1"},
        {"ShowInfo", -1, "nil", "M.ShowInfo('A') return 1", "1", "1"},
        {"GetManifest", -1, "nil", "return M.GetManifest() ~= nil", "false", "true"},
        {"GetAbItem", -1, "(function() local i = host.AbItem.New() i.abName = 'fake' return i end)()",
         "return M.GetAbItem('A').abName", "fake", "A"},
        {"SubAbRef", -1, "nil", "M.SubAbRef('zz') return 1", "1", "1"},
        {"UnLoadItem", -1, "nil", "M.UnLoadItem('zz') return 1", "1", "1"},
        {"UnLoad", -1, "nil", "M.UnLoad('zz') return 1", "1", "1"},
        {"DepsCheck", -1, "false", doLoad, "no", "A.txt"},
        {"LoadDeps", -1, "nil", doLoad, "no", "A.txt"},
        {"DoLoad", -1, "nil", doLoad, "no", "A.txt"},
        {"LoadAb", -1, "nil", doLoad, "no", "A.txt"},
        {"CheckItemMd5", 1, "false", "return M.CheckItemMd5(M.GetAbItem('A'))", "false", "true"},
        {"CheckItemMd5", 2, "false", "return M.CheckItemMd5('A', 'nowhere')", "false", "true"},
        {"DownLoadAB", -1, "nil", "return M.DownLoadAB(M.GetAbItem('Z'), nil, false, nil) == nil", "true",
         "false"},
        {"_LoadAb", -1, "nil",
         "local i = M.GetAbItem('A2') M.UnLoadItem('A2') i = M.GetAbItem('A2') "
         "M._LoadAb(i, nil, false) return i.ab ~= nil",
         "false", "true"},
        {"LoadAsset", -1, "nil",
         "local r = 'no' M.DoLoad(T, 'A', 'other', function(o) r = o and o.name or 'none' end, false) return "
         "r",
         "no", "none"},
        {"LoadAtlasAsset", -1, "nil", "return M.LoadAtlasAsset(nil, 'x') == nil", "true", "true"},
    };
    EXPECT_EQ(std::size(rows), 18u);
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.name) + "/" + std::to_string(r.arity));
        std::string arity = r.arity < 0 ? "nil" : std::to_string(r.arity);
        lua.DoString(std::string("calls = {} host.VornEngine.LuaHooks.Install('AbMgrV2', '") + r.name +
                     "', function(...) calls[#calls + 1] = select('#', ...) return " + r.ret + " end, " +
                     arity + ")");
        EXPECT_EQ(Eval(r.expr), r.hooked);
        EXPECT_NE(Eval("return calls[1]"), "nil");  // the replacement ran
        lua.DoString(std::string("host.VornEngine.LuaHooks.Remove('AbMgrV2', '") + r.name + "', " + arity +
                     ")");
        lua.DoString("calls = {}");
        EXPECT_EQ(Eval(r.expr), r.native);
    }
    // The replacement gets the operation's own arguments, continuations as callables.
    lua.DoString(R"(
        seen = nil
        host.VornEngine.LuaHooks.Install('AbMgrV2', 'DepsCheck', function(c, a, cb)
            seen = c .. '/' .. a .. ' ' .. type(cb)
            if c == a then cb(c, a) return true end
            return false
        end))");
    EXPECT_EQ(Eval(doLoad), "A.txt");
    EXPECT_EQ(Eval("return seen"), "0/0 function");
    EXPECT_EQ(Eval("return host.VornEngine.LuaHooks.Install('AbMgrV2', 'CheckItemMd5', function() end)"),
              "![string \"chunk\"]:1: Install: AbMgrV2.CheckItemMd5 has overloads: give the argument count");
    EXPECT_EQ(Eval("return host.VornEngine.LuaHooks.Install('AbMgrV2', 'Nope', function() end)"),
              "![string \"chunk\"]:1: Install: no replaceable operation AbMgrV2.Nope");
}

TEST_F(AbMgrLuaTest, AReplacedDigestCheckIsWhatLoadAbUses) {
    Setup(AbMgrV2::core(), {{"A", {}}});
    OnServer("A");
    lua.DoString(R"(
        checked = 0
        host.VornEngine.LuaHooks.Install('AbMgrV2', 'CheckItemMd5', function(item) checked = checked + 1 return false end, 1)
        statuses = {}
        M.download_err_func = function(s, n) statuses[#statuses + 1] = s .. ':' .. n end
        done = nil
        M.DoLoad(T, 'A', 'A.txt', function(o) done = 'got ' .. tostring(o) end, true))");
    ASSERT_TRUE(Pump([&] { return Eval("return done") != "nil"; }));
    // The disk check said stale, the download came, its check said stale again.
    EXPECT_EQ(Eval("return checked .. ' ' .. table.concat(statuses, ',') .. ' ' .. done"),
              "2 md5_err:A got nil");
    EXPECT_EQ(Eval("return M.CheckItemMd5('A', 'nowhere')"), "true");  // the other overload keeps its steps
}

}  // namespace
}  // namespace VornTest
