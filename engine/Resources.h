#pragma once
// Text assets shipped in the package's "Resources" folder, loaded by their path below it with
// or without the file's extension ("config/levels" finds "config/levels.json"). A name without
// its extension that several files share loads the first of them in name order. The same path
// gives the same asset while someone holds it. A path that is missing gives nullptr; one that
// would reach outside the folder gives nullptr and a warning. Main thread only; the file is read
// at once.
#include <memory>
#include <string>
#include <string_view>

#include "engine/TextAsset.h"

namespace VornEngine {

class Resources {
public:
    static std::shared_ptr<TextAsset> Load(std::string_view path);
    // The folder the paths are below: the package folder's "Resources".
    static std::string folder();
    // Forgets the assets already loaded (tests).
    static void Reset();
};

}  // namespace VornEngine
