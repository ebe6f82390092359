#pragma once
// The ears of the scene, and the settings every source shares: the master volume (0 to 1) and
// the pause that holds every source's clock. Headless: no sound is mixed or heard; the settings
// are kept and `pause` stops the sources' time from advancing. Main thread only.
#include "engine/Component.h"

namespace VornEngine {

class AudioListener : public Component {
public:
    static float volume();
    // Clamped to 0 to 1; a value that is not a number is ignored.
    static void SetVolume(float volume);
    static bool pause();
    static void SetPause(bool paused);
    // Volume 1, not paused (tests).
    static void Reset();
};

}  // namespace VornEngine
