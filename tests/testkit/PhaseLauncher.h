#pragma once
// A launcher component that wires itself as the running launcher when it starts but runs no
// start-up chain: for tests and benchmarks that drive one phase by itself.
#include "launcher/Launcher.h"

namespace VornTest {

class PhaseLauncher : public Launcher {
protected:
    void Start() override { Wire(); }
};

}  // namespace VornTest
