/*
 * Keeps two maps by name, file paths and opened fonts; Get fills the second from the first on
 * demand.
 */
#include "engine/FontRegistry.h"

#include <map>

namespace VornEngine {
namespace {

struct Registry {
    std::map<std::string, std::string> paths;
    std::map<std::string, std::shared_ptr<Font>> fonts;
};

Registry& TheRegistry() {
    static Registry r;
    return r;
}

}  // namespace

void FontRegistry::Register(const std::string& name, std::string path) {
    TheRegistry().paths[name] = std::move(path);
    // The next Get opens the new file, while holders of the old font keep it alive through their
    // shared_ptr.
    TheRegistry().fonts.erase(name);
}

std::string FontRegistry::PathOf(const std::string& name) {
    auto& paths = TheRegistry().paths;
    auto it = paths.find(name);
    return it == paths.end() ? kDefaultFontPath : it->second;
}

std::shared_ptr<Font> FontRegistry::Get(const std::string& name) {
    auto& fonts = TheRegistry().fonts;
    auto it = fonts.find(name);
    if (it != fonts.end()) return it->second;
    auto font = Font::Open(name, PathOf(name));
    // Failures are not stored, so a later Get tries the file again.
    if (font) fonts.emplace(name, font);
    return font;
}

void FontRegistry::Reset() {
    TheRegistry() = {};
}

}  // namespace VornEngine
