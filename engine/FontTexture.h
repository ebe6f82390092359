#pragma once
// The glyph atlas of one font: an 8-bit alpha texture that glyph bitmaps are packed into, row
// by row. When a glyph does not fit, the texture doubles its height (up to a limit) and keeps its
// pixels; when it is full it is cleared. Either way its generation rises, which tells the font's
// users that every texture coordinate they hold is stale. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/Rect.h"

namespace VornEngine {

// A rectangle of texture pixels, from the top-left corner.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class FontTexture {
public:
    explicit FontTexture(int width = 256, int height = 256, int maxHeight = 4096);

    int width() const { return width_; }
    int height() const { return height_; }
    int generation() const { return generation_; }
    // width * height bytes of alpha, rows top to bottom.
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    enum class Place { Placed, Grown, Cleared, TooLarge };
    // Copies a bitmap (rows of `pitch` bytes, top to bottom) in; `at` receives its pixel
    // rectangle. Cleared: the texture was emptied first (earlier places are gone).
    Place Add(int w, int h, const uint8_t* rows, int pitch, PixelRect& at);

    // Texture coordinates (0 to 1, y up) of a pixel rectangle.
    Rect UvOf(const PixelRect& at) const;

private:
    void Clear();

    int width_, height_, maxHeight_;
    int generation_ = 0;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace VornEngine
