#pragma once
// Makes the colliders of its object that are `usedByEffector` one-way platforms: with
// `useOneWay`, a collision begins only with a collider that comes from the side of the surface,
// within `surfaceArc` degrees about the platform's up direction (local up turned by
// `rotationalOffset` degrees). A contact refused at its start stays refused, with no events,
// until the two part. Where the other comes from is told by its velocity relative to the
// platform, or, when that is zero, by the direction from the platform's centre to the other's. Triggers are
// not filtered. The side settings and the collider mask are kept for the scripts and not used:
// nothing is pushed, bounced or rubbed.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace VornEngine {

class PlatformEffector2D : public Component {
public:
    bool useOneWay = true;
    bool useOneWayGrouping = false;
    float surfaceArc = 180;
    float rotationalOffset = 0;
    bool useSideFriction = false;
    bool useSideBounce = false;
    float sideArc = 1;
    bool useColliderMask = true;
    int32_t colliderMask = -1;

    // Whether a collision may begin with something approaching along `approach` (world space,
    // pointing from the other towards the platform), or sitting in the direction `fromCenter`
    // from the platform's centre when `approach` is zero.
    bool Admits(Vector2 approach, Vector2 fromCenter) const;

protected:
    void CopyFrom(const Component& source, const CloneMap& map) override;
};

}  // namespace VornEngine
