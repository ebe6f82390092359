#pragma once
// Repair mode's entry from a running game: `fix` sets `Launcher_param::is_fix_app` (for the rest
// of the process) and loads scene "launcher" asynchronously, so that the start-up chain runs
// again with forced downloads and ends in the restart dialog. Main thread only.
#include "engine/Component.h"

class fix_src : public VornEngine::Component {
public:
    void fix();
};
