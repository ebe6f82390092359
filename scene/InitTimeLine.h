#pragma once
// Holds the playable sequence assets of a scene object for the scripts, set with the scene (or
// by a script). An asset that has been destroyed reads as nil from Lua. Main thread only.
#include <vector>

#include "engine/Component.h"
#include "engine/PlayableAsset.h"

class InitTimeLine : public VornEngine::Component {
public:
    std::vector<VornEngine::Handle<VornEngine::Playables::PlayableAsset>> playableAssets;

    const std::vector<VornEngine::Handle<VornEngine::Playables::PlayableAsset>>& GetPlayableAssetList()
        const {
        return playableAssets;
    }

protected:
    void CopyFrom(const VornEngine::Component& source, const VornEngine::CloneMap& map) override {
        VornEngine::Component::CopyFrom(source, map);
        playableAssets = static_cast<const InitTimeLine&>(source).playableAssets;
    }
};
