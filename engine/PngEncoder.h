#pragma once
// PNG files from RGBA8 pixels (rows top to bottom): the one encoder of the tree. Any thread.
#include <cstdint>
#include <string>

namespace VornEngine {

class PngEncoder {
public:
    // The file's bytes; "" when a side is not positive or the encoder fails.
    static std::string Encode(int width, int height, const uint8_t* rgba);
};

}  // namespace VornEngine
