// label: integration
// The sequence director under game time: its time, pause, stop and the stopped event, raised
// once per stop; a director without its asset, or whose asset goes; the Lua surface; and
// playable assets packed into a bundle and loaded back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AssetBundle.h"
#include "engine/BundlePacker.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayableAsset.h"
#include "engine/PlayableDirector.h"
#include "engine/SceneObject.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "tests/testkit/LogCapture.h"
#include "tests/testkit/LuaFixture.h"
#include "tests/testkit/TempFolder.h"

using namespace VornEngine;
using namespace VornEngine::Playables;

namespace {

// The tests share one director, stopped at the start, and one trace string. The stopped listener
// and Drive both write to the trace, so it shows where among the frames the event was raised.
class PlayableDirectorTest : public VornTest::LuaFixture {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        logs.clear();
        VornTest::CaptureLog(logs);
        // One second is four frames of the 0.25 s used throughout.
        asset = PlayableAsset::Create("intro", 1.0);
        director = SceneObject::Create("stage")->AddComponent<PlayableDirector>();
        director->playableAsset = asset;
        director->stopped.Subscribe([this](PlayableDirector* d) {
            // Reads the time inside the event, so "stopped(0.00)" shows that the time is already
            // back at zero when listeners are called. Four characters keep two decimals, as in
            // "0.25".
            trace += "stopped(" + std::to_string(d->time()).substr(0, 4) + ") ";
        });
        Engine::Get().Step(0.25f);
    }
    void TearDown() override { Engine::Reset(); }
    // Each letter one frame of 0.25 s after an action: p Play, z Pause, s Stop, '.' nothing.
    // The time after each frame is traced.
    std::string Drive(const std::string& actions) {
        trace.clear();
        for (char a : actions) {
            if (a == 'p') director->Play();
            if (a == 'z') director->Pause();
            if (a == 's') director->Stop();
            // The action comes before the frame, so a Play already counts this frame's 0.25 s in
            // the time traced after it.
            Engine::Get().Step(0.25f);
            trace += std::to_string(director->time()).substr(0, 4) + " ";
        }
        return trace.substr(0, trace.size() - 1);
    }

    PlayableAsset* asset = nullptr;
    PlayableDirector* director = nullptr;
    std::string trace;
    std::vector<std::string> logs;
};

TEST_F(PlayableDirectorTest, TimePauseStopAndTheStoppedEventUnderGameTime) {
    struct Case {
        // Names what has gone wrong when the row does not match, and is printed with the failure.
        const char* fault;
        const char* actions;
        // In "p...." the fourth frame reaches 1.0, the full duration, so the event comes there and
        // that frame already reads 0.00.
        const char* trace;
    } cases[] = {
        {"time not advancing with game time, or no stop at the end", "p....",
         "0.25 0.50 0.75 stopped(0.00) 0.00 0.00"},
        {"a pause that lets time run, or a Play that restarts it", "p.z..p.",
         "0.25 0.50 0.50 0.50 0.50 0.75 stopped(0.00) 0.00"},
        {"a stop that keeps the time, or raises twice", "p.s.s.",
         "0.25 0.50 stopped(0.00) 0.00 0.00 0.00 0.00"},
        {"a paused director that does not stop", "pzs", "0.25 0.25 stopped(0.00) 0.00"},
        {"a stopped director raising on Stop", "s.", "0.00 0.00"},
        {"a second Play restarting the time", "p.p", "0.25 0.50 0.75"},
    };
    for (const Case& c : cases) {
        SetUp();
        EXPECT_EQ(Drive(c.actions), c.trace) << c.fault;
    }
}

TEST_F(PlayableDirectorTest, AStoppedListenerMayPlayAgainAndTheStateFollows) {
    int loops = 0;
    director->stopped.Subscribe([&](PlayableDirector* d) {
        // Plays again on the first stop only. Without the limit the sequence would loop for ever
        // and the state would never settle.
        if (++loops < 2) d->Play();
    });
    EXPECT_EQ(director->state(), DirectorState::Stopped);
    director->Play();
    EXPECT_EQ(director->state(), DirectorState::Playing);
    // Eight frames are two runs of one second: the first ends in frame 4, where the listener
    // restarts it, and the second in frame 8.
    for (int i = 0; i < 8; ++i) Engine::Get().Step(0.25f);
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(director->state(), DirectorState::Stopped);

    director->SetTime(5);
    EXPECT_EQ(director->time(), 1.0) << "time held within the duration";
    director->SetTime(-1);
    EXPECT_EQ(director->time(), 0.0);
}

TEST_F(PlayableDirectorTest, WithoutAnAssetNothingPlaysAndALostAssetStops) {
    auto* empty = SceneObject::Create("empty")->AddComponent<PlayableDirector>();
    empty->Play();
    EXPECT_EQ(empty->state(), DirectorState::Stopped);
    EXPECT_EQ(empty->duration(), 0.0);
    // The single line also shows that SetUp logged nothing.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0], "PlayableDirector: no playable asset to play");

    director->Play();
    Engine::Get().Step(0.25f);
    // Destroy is deferred, so the asset still exists during the next frame and the director can
    // notice the loss only in the frame after it.
    Object::Destroy(asset);
    Engine::Get().Step(0.25f);  // destroyed at the end of this frame
    Engine::Get().Step(0.25f);
    EXPECT_EQ(director->state(), DirectorState::Stopped);
    // Only the listener writes here, as Drive is not used: losing the asset raises the event once.
    EXPECT_EQ(trace, "stopped(0.00) ");

    // Create turns a negative duration into 0.
    PlayableAsset* zero = PlayableAsset::Create("zero", -3);
    EXPECT_EQ(zero->duration(), 0.0);
    trace.clear();
    // Play with an argument replaces the lost asset, so the director can be used again.
    director->Play(zero);
    Engine::Get().Step(0.25f);
    EXPECT_EQ(trace, "stopped(0.00) ") << "a sequence of no length stops in its first frame";
}

TEST_F(PlayableDirectorTest, AScriptPlaysASequenceAndHearsItStop) {
    Bind({Lua::RegisterEngineBindings});
    Lua::Push(lua, director->sceneObject());
    // Takes the pushed object off the stack and makes it the global that the script starts from.
    lua_setglobal(lua, "stage");
    Run(R"(
        local P = host.VornEngine.Playables
        heard = {}
        local asset = P.PlayableAsset.New("outro", 0.5)
        director = stage:GetComponent("VornEngine.Playables.PlayableDirector")
        director:AddStoppedListener(function(d) heard[#heard + 1] = d.playableAsset.name .. " " .. d.time end)
        director:Play(asset)
    )");
    Engine::Get().Step(0.25f);
    // The state reaches Lua as a number: 1 while playing and 0 once stopped.
    EXPECT_EQ(Eval("return director.time .. ' ' .. director.duration .. ' ' .. director.state"),
              "0.25 0.5 1");
    Engine::Get().Step(0.25f);
    // Two frames cover the 0.5 s. The listener sees the time already at zero, but the asset is
    // still assigned, so its name can be read.
    EXPECT_EQ(Eval("return table.concat(heard, ',') .. ' ' .. director.state"), "outro 0.0 0");
}

TEST_F(PlayableDirectorTest, PlayableAssetsComeFromBundles) {
    VornTest::TempFolder tmp;
    // The folder under src gives the bundle its name, "seq", and the file name without its ending
    // gives the asset's, "intro".
    VornTest::WriteFile(tmp / "src/seq/intro.playable.json", R"({"duration": 2.5})");
    BundlePacker::PackFolder(tmp / "src", tmp / "out");
    AssetBundle* bundle = AssetBundle::LoadFromFile(tmp / "out/seq");
    ASSERT_NE(bundle, nullptr);
    auto* loaded = bundle->LoadAsset<PlayableAsset>("intro");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->duration(), 2.5);
    EXPECT_EQ(loaded->type(), AssetType::PlayableAsset);

    // Negative, not a number, or absent: packing refuses each of these with an exception, whereas
    // Create accepts a negative duration as 0.
    for (const char* bad : {R"({"duration": -1})", R"({"duration": "long"})", R"({})"}) {
        VornTest::WriteFile(tmp / "bad/seq/x.playable.json", bad);
        EXPECT_THROW(BundlePacker::PackFolder(tmp / "bad", tmp / "badout"), std::runtime_error) << bad;
    }
}

}  // namespace
