#pragma once
// The app's built-in text resources by name: the files of engine/resources/ compiled in (each
// under its file name without extension), and any that a caller adds. Main thread only.
#include <optional>
#include <string>

namespace VornEngine {

class TextResources {
public:
    // The text of the resource, or nothing when there is none of that name.
    static std::optional<std::string> Load(const std::string& name);
    // Adds or replaces a resource; Remove hides one (a built-in one included) until Reset.
    static void Set(const std::string& name, std::string text);
    static void Remove(const std::string& name);
    static void Reset();
};

}  // namespace VornEngine
