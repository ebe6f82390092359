#pragma once
// PNG and JPEG file bytes of a test's own pictures, written with the stb image writer.
#include <cstdint>
#include <string>
#include <vector>

namespace VornTest {

// `rgba` holds width * height * 4 bytes, rows top to bottom.
std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba);
// RGB pixels (width * height * 3 bytes), quality 90.
std::string EncodeJpeg(int width, int height, const std::vector<uint8_t>& rgb);
// A picture of one colour.
std::string SolidPng(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

}  // namespace VornTest
