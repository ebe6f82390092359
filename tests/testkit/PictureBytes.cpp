/*
 * Turns raw pixels into PNG or JPEG bytes held in a string; the solid picture is filled first and
 * then takes the PNG path.
 */
#include "tests/testkit/PictureBytes.h"

#include "engine/PngEncoder.h"

// The JPEG encoder, for pictures the tests serve: the engine's copy of the image writer.
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace VornTest {

namespace {

// The JPEG writer hands over its output in pieces; `context` is the string that gathers them.
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    return VornEngine::PngEncoder::Encode(width, height, rgba.data());
}

std::string EncodeJpeg(int width, int height, const std::vector<uint8_t>& rgb) {
    std::string out;
    stbi_write_jpg_to_func(Append, &out, width, height, 3, rgb.data(), 90);
    return out;
}

std::string SolidPng(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> px;
    // Widened before multiplying, so the byte count is worked out in size_t; 2 by 3 pixels reserve
    // 24 bytes.
    px.reserve(static_cast<size_t>(width) * height * 4);
    for (int i = 0; i < width * height; ++i) px.insert(px.end(), {r, g, b, a});
    return EncodePng(width, height, px);
}

}  // namespace VornTest
