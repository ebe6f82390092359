#include "launcher/LauncherSpine.h"

using namespace VornEngine;

void LauncherSpine::Start() {
    SkeletonPlayer* animation = spine.get();
    if (!animation) return;
    // The event belongs to the animation, so the subscription cannot outlive it.
    animation->animationState().Complete.Subscribe(
        [animation](SkeletonTrack&) { animation->animationState().SetAnimation(0, "animation", true); });
}
