#pragma once
// A picture an image widget shows: its name and its size in pixels.
#include <string>

namespace VornEngine {

struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
};

}  // namespace VornEngine
