#pragma once
// The app's built-in resource folders of object templates ("ef" holds the particle-effect
// templates): templates are added to a folder by name and loaded back all at once, in the order
// they were added. The engine reset empties every folder. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/SceneTemplate.h"

namespace VornEngine {

class TemplateFolders {
public:
    static void Add(const std::string& folder, std::shared_ptr<SceneTemplate> entry);
    // The templates of the folder; empty for a folder that holds none.
    static std::vector<std::shared_ptr<SceneTemplate>> LoadAll(const std::string& folder);
    static void Reset();
};

}  // namespace VornEngine
