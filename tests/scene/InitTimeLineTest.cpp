// The holder of a scene's sequence assets as scripts reach it: the list in order, an asset that
// is destroyed reading nil, a list set from Lua, and a clone keeping its assets.
#include "engine/PlayableAsset.h"
#include "scene/InitTimeLine.h"
#include "tests/scene/SceneLuaFixture.h"

using namespace VornEngine;
using VornEngine::Playables::PlayableAsset;

namespace {

class InitTimeLineTest : public SceneLuaFixture {};

TEST_F(InitTimeLineTest, ScriptsGetTheAssetsInOrder) {
    auto* line = object->AddComponent<InitTimeLine>();
    PlayableAsset* gone = PlayableAsset::Create("gone", 1);
    line->playableAssets = {PlayableAsset::Create("intro", 2.5), gone, PlayableAsset::Create("outro", 0.5)};
    Object::DestroyAtOnce(gone);
    lua.DoString("line = mover.sceneObject:GetComponent('InitTimeLine')");
    EXPECT_EQ(Eval("(function() local l = line:GetPlayableAssetList() "
                   "return l[1].name .. l[1].duration .. tostring(l[2]) .. l[3].name end)()"),
              "intro2.5niloutro");

    lua.DoString("line.playableAssets = {host.VornEngine.Playables.PlayableAsset.New('boss', 4)}");
    ASSERT_EQ(line->playableAssets.size(), 1u);
    EXPECT_EQ(line->playableAssets[0]->name(), "boss");
    SceneObject* copy = SceneObject::Clone(object, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<InitTimeLine>()->playableAssets, line->playableAssets);
    EXPECT_EQ(logs.size(), 0u);
}

}  // namespace
