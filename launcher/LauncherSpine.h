#pragma once
// Keeps the launcher's skeletal animation looping: every time an animation of `spine`
// completes, "animation" is set again on track 0, looping. Without `spine` the animation stays
// as the scene set it.
#include "engine/Component.h"
#include "engine/SkeletonPlayer.h"

class LauncherSpine : public VornEngine::Component {
public:
    VornEngine::Handle<VornEngine::SkeletonPlayer> spine;

protected:
    void Start() override;
};
