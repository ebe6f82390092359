// Engine types as a game's scripts use them: an audio source played, paused and stopped under
// game time; a toggle group keeping one toggle on with its events; text assets loaded from the
// package; a particle system playing for its duration, looping or not; load requests and the web
// request with their completion listeners; layers, offsets, sorting groups and event data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/AssetsBindings.h"
#include "engine/Application.h"
#include "engine/AudioListener.h"
#include "engine/BundlePacker.h"
#include "engine/BundleWorker.h"
#include "engine/Engine.h"
#include "engine/HorizontalLayoutGroup.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Toggle.h"
#include "engine/ToggleGroup.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "tests/testkit/LogCapture.h"
#include "tests/testkit/LuaFixture.h"
#include "tests/testkit/TempFolder.h"

namespace VornEngine {
namespace {

// Frames of 0.25 s, which is exact in binary.
constexpr float kFrame = 0.25f;

class TypesLuaTest : public VornTest::LuaFixture {
protected:
    void SetUp() override {
        Engine::Reset();
        AudioListener::Reset();
        LayerMask::Reset();
        Resources::Reset();
        Log::SetEcho(false);
        VornTest::CaptureLog(logs);
        Lua::RegisterEngineBindings(lua);
        RegisterAssetsBindings(lua);
        lua.DoString("V = host.VornEngine log = {} function rec(s) log[#log + 1] = s end");
    }
    void TearDown() override {
        AudioListener::Reset();
        LayerMask::Reset();
        Resources::Reset();
        Engine::Reset();
    }
    void Step(int frames = 1) { Engine::Get().RunFrames(frames, kFrame); }
    std::string Recorded() {
        std::string r = Eval("return table.concat(log, '; ')");
        lua.DoString("log = {}");
        return r;
    }
    // Runs each row's script, steps its frames and compares what `probe` returns.
    struct Row {
        const char* script;
        int frames;
        const char* expected;
    };
    void ExpectRows(const char* probe, const std::vector<Row>& rows) {
        for (const Row& r : rows) {
            lua.DoString(r.script);
            Step(r.frames);
            EXPECT_EQ(Eval(probe), r.expected) << "after: " << r.script;
        }
    }

    VornTest::TempFolder tmp;
    std::vector<std::string> logs;
};

TEST_F(TypesLuaTest, AudioSourceTimeFollowsGameTimeAndEndsOrWraps) {
    lua.DoString(R"(
        src = V.SceneObject.New('music'):AddComponent('VornEngine.AudioSource')
        src.clip = V.AudioClip.Create('theme', 88200, 2, 44100)
    )");
    EXPECT_EQ(Eval("return src.clip.name .. ' ' .. src.clip.length .. ' ' .. src.clip.channels"),
              "theme 2.0 2");
    ExpectRows("return tostring(src.isPlaying) .. ' ' .. src.time",
               {
                   {"", 1, "false 0.0"},              // a clip set after enabling waits for Play
                   {"src:Play()", 4, "true 1.0"},     // one second of game time
                   {"src:Pause()", 2, "false 1.0"},   // paused: the position holds
                   {"src:UnPause()", 2, "true 1.5"},  // resumes where it was
                   {"", 2, "false 0.0"},              // the clip's end stops it at the start
                   {"src.loop = true src:Play()", 10, "true 0.5"},  // 2.5 s wraps to 0.5
                   {"src:Play()", 1, "true 0.25"},                  // Play while playing starts over
                   {"src:Stop()", 1, "false 0.0"},
                   {"src.time = 1.5 src:Play()", 1, "true 1.75"},     // Play starts from the time set
                   {"V.AudioListener.pause = true", 2, "true 1.75"},  // the listener's pause holds it
                   {"V.AudioListener.pause = false src.time = 9", 0, "true 2.0"},  // clamped to the clip
                   {"src.sceneObject:SetActive(false)", 1, "false 0.0"},           // disabled: stopped
                   {"src.sceneObject:SetActive(true)", 1, "true 0.25"},            // enabled: plays on awake
                   {"src.clip = V.AudioClip.Create('b', 100, 1, 100)", 0, "false 0.0"},  // a new clip stops
                   {"src.clip = nil src:Play()", 1, "false 0.0"},  // without a clip Play does nothing
               });
    EXPECT_EQ(Eval("src.volume = 3 local hi = src.volume src.volume = -1 return hi .. ' ' .. src.volume"),
              "1.0 0.0");
    EXPECT_EQ(Eval("src.volume = 0.5 src.volume = 0/0 return src.volume"), "0.5");
    EXPECT_EQ(Eval("return V.SceneObject.New('ears'):AddComponent('VornEngine.AudioListener') ~= nil"),
              "true");
}

TEST_F(TypesLuaTest, ToggleGroupKeepsOneOnAndRaisesTheEvents) {
    lua.DoString(R"(
        g = V.SceneObject.New('tabs'):AddComponent('VornEngine.UI.ToggleGroup')
        t = {}
        for _, name in ipairs({'a', 'b', 'c'}) do
            local toggle = V.SceneObject.New(name):AddComponent('VornEngine.UI.Toggle')
            toggle.group = g
            toggle:AddValueChangedListener(function(on) rec(name .. '=' .. tostring(on)) end)
            t[name] = toggle
        end
        function on()
            local names = {}
            for _, toggle in ipairs(g:ActiveToggles()) do names[#names + 1] = toggle.sceneObject.name end
            return table.concat(names, ',')
        end
        click = V.EventSystems.PointerEventKind.PointerClick
        function press(name)
            V.EventSystems.EventSystem.Execute(V.SceneObject.Find(name), V.EventSystems.PointerEventData.New(), click)
        end
    )");
    struct Case {
        const char* script;
        const char* events;
        const char* on;
    } cases[] = {
        {"t.b.isOn = true", "a=false; b=true", "b"},       // the others go off before the new one's event
        {"t.b.isOn = false", "", "b"},                     // the last one on stays on
        {"press('c')", "b=false; c=true", "c"},            // a click turns a toggle on
        {"press('c')", "", "c"},                           // ... and not off when it is the last
        {"t.a:SetIsOnWithoutNotify(true)", "", "a"},       // no events, and the others still go off
        {"t.b.interactable = false press('b')", "", "a"},  // not interactable: the click is ignored
        {"g.allowSwitchOff = true t.a.isOn = false", "a=false", ""},
        {"t.c.isOn = true g:SetAllTogglesOff()", "c=true; c=false", ""},
        {"t.a.group = nil t.a.isOn = true t.b.interactable = true press('b')", "a=true; b=true", "b"},
    };
    Step();  // the group starts with its first toggle on
    EXPECT_EQ(Recorded(), "a=true");
    EXPECT_EQ(Eval("return on()"), "a");
    for (const auto& c : cases) {
        lua.DoString(c.script);
        EXPECT_EQ(Recorded(), c.events) << c.script;
        EXPECT_EQ(Eval("return on()"), c.on) << c.script;
    }
    // A listener that raises is logged; the toggle still changes.
    lua.DoString("t.c:AddValueChangedListener(function() error('boom') end) t.c.isOn = true");
    EXPECT_EQ(Eval("return t.c.isOn"), "true");
    EXPECT_FALSE(logs.empty());
}

TEST_F(TypesLuaTest, AClonedPanelsTogglesJoinTheClonedGroup) {
    auto* panel = SceneObject::Create("panel");
    auto* group = panel->AddComponent<ToggleGroup>();
    for (const char* name : {"a", "b"})
        SceneObject::Create(name, panel)->AddComponent<Toggle>()->SetGroup(group);
    Step();
    SceneObject* copy = SceneObject::Clone(panel, nullptr);
    Step();
    auto* copied = copy->GetComponent<ToggleGroup>();
    auto members = copied->toggles();
    ASSERT_EQ(members.size(), 2u);
    for (Toggle* t : members) EXPECT_EQ(t->sceneObject()->parent(), copy);
    members[1]->SetIsOn(true);  // the copy's choice leaves the original's alone
    EXPECT_FALSE(members[0]->isOn());
    EXPECT_TRUE(group->toggles()[0]->isOn());
    EXPECT_EQ(group->toggles().size(), 2u);
}

TEST_F(TypesLuaTest, ResourcesLoadTextAssetsFromThePackage) {
    Application::SetPackagePath(tmp.str());
    VornTest::WriteFile(tmp / "Resources/config/levels.json", "{\"n\":3}");
    VornTest::WriteFile(tmp / "Resources/readme.txt", "hi");
    VornTest::WriteFile(tmp / "Resources/a.txt", "text");
    VornTest::WriteFile(tmp / "Resources/a.bytes", "bytes");
    VornTest::WriteFile(tmp / "secret.txt", "not a resource");
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"config/levels", "levels {\"n\":3}"},       // found without its extension
        {"config/levels.json", "levels {\"n\":3}"},  // and with it
        {"readme", "readme hi"},
        {"a", "a bytes"},  // a shared stem: the first file in name order
        {"missing", "nil"},
        {"config", "nil"},     // a folder is not an asset
        {"../secret", "nil"},  // outside the folder
        {"/etc/hostname", "nil"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Eval(std::string("local t = V.Resources.Load('") + c.path +
                       "') return t and (t.name .. ' ' .. t.text) or 'nil'"),
                  c.expected)
            << c.path;
    EXPECT_EQ(Eval("return rawequal(V.Resources.Load('readme'), V.Resources.Load('readme.txt'))"), "true");
}

TEST_F(TypesLuaTest, ParticleSystemPlaysForItsDuration) {
    lua.DoString(R"(
        ps = V.SceneObject.New('fx'):AddComponent('VornEngine.ParticleSystem')
        m = ps.main
        m.duration = 1 m.loop = false m.startLifetime = 0.5 m.startColor = V.Color.New(1, 0, 0, 1)
        ps.emission.rateOverTime = 8
    )");
    const char* probe =
        "return string.format('%s %s %d %g', tostring(ps.isPlaying), tostring(ps.isEmitting), "
        "ps.particleCount, ps.time)";
    // Two particles a frame, each living two frames.
    ExpectRows(probe, {
                          {"", 1, "true true 2 0.25"},
                          {"", 1, "true true 4 0.5"},
                          {"", 2, "true false 4 1"},   // the duration is over: no more emission
                          {"", 1, "true false 2 1"},   // playing while particles live
                          {"", 1, "false false 0 0"},  // the last one died: stopped
                          {"", 4, "false false 0 0"},
                          {"m.loop = true ps:Play()", 12, "true true 4 0"},  // 3 s looping: on and on
                          {"ps:Stop()", 0, "false false 4 0"},  // stopped at once, the particles live out
                          {"", 2, "false false 0 0"},
                          {"ps:Play()", 1, "true true 2 0.25"},
                          {"ps:Pause()", 3, "false false 2 0.25"},
                          {"ps:Play()", 1, "true true 4 0.5"},  // resumes
                          {"ps:Stop(true)", 0, "false false 0 0"},
                          {"m.maxParticles = 3 ps:Play()", 4, "true true 3 0"},
                          {"ps:Clear() ps.emission.rateOverTime = 0/0", 2, "true true 0 0.5"},
                          {"ps.emission.enabled = false ps.emission.rateOverTime = 8", 2, "true true 0 0"},
                          {"ps:Stop() ps:Emit(2)", 0, "false false 2 0"},
                      });
    EXPECT_EQ(Eval("local p = ps:GetParticles()[1] return p.startColor.r .. p.startColor.g .. ' ' .. "
                   "p.startLifetime"),
              "1.00.0 0.5");
    EXPECT_EQ(Eval("return ps:IsAlive()"), "true");
    // The renderer beside it is a renderer like the others.
    EXPECT_EQ(Eval("local r = ps.sceneObject:AddComponent('VornEngine.ParticleRenderer') r.sortingOrder = 4 "
                   "return ps.sceneObject:GetComponent('VornEngine.Renderer').sortingOrder"),
              "4");
    lua.DoString("V.Object.Destroy(ps.sceneObject)");
    Step();
    EXPECT_EQ(Run("return m.duration").substr(0, 1), "!");
}

TEST_F(TypesLuaTest, LoadRequestsReportCompletionToLuaListeners) {
    VornTest::WriteFile(tmp / "src/ui/hello.txt", "hello");
    BundlePacker::PackFolder(tmp / "src", tmp / "out");
    lua.DoString("path = '" + tmp / "out/ui" + "'");
    lua.DoString(R"(
        req = V.AssetBundle.LoadFromFileAsync(path)
        req:AddCompletedListener(function(op)
            rec('bundle ' .. tostring(op.isDone) .. ' ' .. op.progress .. ' ' .. op.assetBundle.name)
            local a = op.assetBundle:LoadAssetAsync('hello')
            a:AddCompletedListener(function(r) rec('asset ' .. r.asset.text .. ' ' .. #r.allAssets) end)
        end)
        missing = V.AssetBundle.LoadFromFileAsync(path .. '-missing')
        missing:AddCompletedListener(function(op) rec('missing ' .. tostring(op.assetBundle)) end)
        missing:AddCompletedListener(function() error('boom') end)
    )");
    EXPECT_EQ(Eval("return tostring(req.isDone)"), "false");
    for (int i = 0; i < 10 && Eval("return #log") != "3"; ++i) {
        BundleWorker::Flush();
        Step();
    }
    EXPECT_EQ(Recorded(), "bundle true 1.0 ui; missing nil; asset hello 1");
    // A listener added after completion runs at once.
    EXPECT_EQ(Eval("req:AddCompletedListener(function(op) rec('late') end) return table.concat(log)"),
              "late");
}

TEST_F(TypesLuaTest, WebRequestReadsAPackageFile) {
    VornTest::WriteFile(tmp / "data.txt", "payload");
    lua.DoString("good = V.WebRequest.Get(V.WebRequest.FileUri('" + tmp / "data.txt" + "'))");
    lua.DoString("bad = V.WebRequest.Get(V.WebRequest.FileUri('" + tmp / "none.txt" + "'))");
    lua.DoString(R"(
        for _, r in ipairs({good, bad}) do
            r:SendWebRequest():AddCompletedListener(function()
                rec(tostring(r.succeeded) .. ' ' .. r.responseCode .. ' ' .. r.text .. ' ' .. tostring(r.error ~= ''))
            end)
        end
    )");
    ASSERT_TRUE(Engine::Get().RunUntil([&] { return Eval("return #log") == "2"; }, 50));
    EXPECT_EQ(Recorded(), "true 200 payload false; false 0  true");
    EXPECT_EQ(Eval("return good.result == V.WebRequest.Result.Success and good.bytes"), "payload");
}

TEST_F(TypesLuaTest, LayersOffsetsSortingAndEventData) {
    LayerMask::SetLayerName(8, "Enemy");
    auto* row = SceneObject::Create("row");
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    struct Case {
        const char* body;
        const char* expected;
    } cases[] = {
        {"return V.LayerMask.NameToLayer('UI')", "5"},
        {"return V.LayerMask.NameToLayer('Enemy')", "8"},
        {"return V.LayerMask.NameToLayer('nope')", "-1"},
        {"return V.LayerMask.NameToLayer('')", "-1"},  // unnamed layers do not match an empty name
        {"return V.LayerMask.LayerToName(0)", "Default"},
        {"return V.LayerMask.LayerToName(40)", ""},
        {"return V.LayerMask.LayerToName(-1)", ""},
        {"return V.LayerMask.GetMask('Default', 'Enemy', 'nope')", "257"},
        {"return V.LayerMask.GetMask({'UI'})", "32"},
        {"local r = V.RectOffset.New(1, 2, 3, 4) return r.horizontal .. ' ' .. r.vertical", "3 7"},
        {"local r = V.RectOffset.New(2147483647, 1, 0, 0) return r.horizontal", "2147483648"},
        {"local g = V.SceneObject.Find('row'):GetComponent('VornEngine.UI.HorizontalLayoutGroup') "
         "g.padding.left = 7 return g.padding.left",
         "7"},
        {"local g = V.SceneObject.Find('row'):GetComponent('VornEngine.UI.HorizontalLayoutGroup') "
         "g.padding = V.RectOffset.New(1, 1, 2, 2) return g.padding.vertical",
         "4"},
        {"local g = V.SceneObject.Find('row'):GetComponent('VornEngine.UI.HorizontalLayoutGroup') "
         "return pcall(function() g.padding = nil end)",
         "false"},
        {"local s = V.SceneObject.New('s'):AddComponent('VornEngine.Rendering.SortingGroup') "
         "local before = s.sortingLayerName s.sortingLayerName = 'Top' s.sortingOrder = 3 "
         "return before .. ' ' .. s.sortingLayerName .. s.sortingOrder",
         "Default Top3"},
        {"local d = V.EventSystems.PointerEventData.New() local before = d.used d:Use() "
         "local after = d.used d:Reset() return tostring(before) .. tostring(after) .. tostring(d.used)",
         "falsetruefalse"},
        {"local d = V.EventSystems.PointerEventData.New() d.selectedObject = V.SceneObject.Find('row') "
         "return d.selectedObject.name",
         "row"},
        {"V.Application.multiTouchEnabled = false return V.Application.multiTouchEnabled", "false"},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.body), c.expected) << c.body;
    EXPECT_EQ(layout->padding->top, 2);  // the script's offsets are the group's
    EXPECT_FALSE(Application::multiTouchEnabled());
}

}  // namespace
}  // namespace VornEngine
