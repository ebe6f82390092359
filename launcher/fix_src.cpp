/*
 * Sets the repair flag before requesting the load, so the scene finds it.
 */
#include "launcher/fix_src.h"

#include "engine/SceneManager.h"
#include "launcher/Launcher_param.h"

void fix_src::fix() {
    Launcher_param::is_fix_app = true;
    VornEngine::SceneManager::LoadSceneAsync("launcher");
}
