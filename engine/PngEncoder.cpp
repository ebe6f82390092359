#include "engine/PngEncoder.h"

// The one compiled copy of the image writer: the tests' JPEG pictures are written with it too.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace VornEngine {
namespace {

void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

std::string PngEncoder::Encode(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return {};
    std::string out;
    if (!stbi_write_png_to_func(&Append, &out, width, height, 4, rgba, width * 4)) return {};
    return out;
}

}  // namespace VornEngine
