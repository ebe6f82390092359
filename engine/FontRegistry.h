#pragma once
// Fonts by name. A name is mapped to a font file by Register; every other name maps to the
// default file (DejaVu Sans Bold). Each name's font is opened once and shared. Main thread only.
#include <memory>
#include <string>

#include "engine/Font.h"

namespace VornEngine {

class FontRegistry {
public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Maps the name to a file; a font already opened under the name is dropped from the registry.
    static void Register(const std::string& name, std::string path);
    static std::string PathOf(const std::string& name);
    // The shared font of the name, or nullptr when its file cannot be read.
    static std::shared_ptr<Font> Get(const std::string& name);
    // Forgets every registration and opened font.
    static void Reset();
};

}  // namespace VornEngine
