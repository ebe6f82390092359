/*
 * Packs glyph bitmaps left to right in rows as tall as their tallest glyph, growing or clearing
 * the atlas when a row no longer fits.
 */
#include "engine/FontTexture.h"

#include <algorithm>
#include <cstring>

namespace VornEngine {

FontTexture::FontTexture(int width, int height, int maxHeight)
    : width_(width),
      height_(height),
      maxHeight_(std::max(height, maxHeight)),
      pixels_(static_cast<size_t>(width) * height, 0) {}

void FontTexture::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    penX_ = penY_ = rowHeight_ = 0;
    ++generation_;
}

FontTexture::Place FontTexture::Add(int w, int h, const uint8_t* rows, int pitch, PixelRect& at) {
    // One pixel of padding keeps neighbouring glyphs from bleeding into each other when sampled.
    const int pw = w + 1, ph = h + 1;
    if (pw > width_ || ph > maxHeight_) return Place::TooLarge;
    Place result = Place::Placed;
    if (penX_ + pw > width_) {
        penX_ = 0;
        penY_ += rowHeight_;
        rowHeight_ = 0;
    }
    // Growing only appends rows, since the width and thus the layout stay fixed. With the default
    // sizes the height doubles from 256 up to 4096, and the next overflow clears instead. The loop
    // ends because ph is at most maxHeight_.
    while (penY_ + ph > height_) {
        if (penY_ > 0 && height_ * 2 > maxHeight_) {
            Clear();
            result = Place::Cleared;
            continue;
        }
        height_ = std::min(height_ * 2, maxHeight_);
        pixels_.resize(static_cast<size_t>(width_) * height_, 0);
        // Every texture coordinate depends on the height.
        ++generation_;
        // Cleared is never overwritten by Grown, as the caller must then drop earlier places.
        if (result == Place::Placed) result = Place::Grown;
    }
    at = {penX_, penY_, w, h};
    for (int row = 0; row < h; ++row)
        if (w > 0)
            std::memcpy(&pixels_[static_cast<size_t>(penY_ + row) * width_ + penX_], rows + row * pitch, w);
    penX_ += pw;
    rowHeight_ = std::max(rowHeight_, ph);
    return result;
}

Rect FontTexture::UvOf(const PixelRect& at) const {
    float fw = static_cast<float>(width_), fh = static_cast<float>(height_);
    // Pixel rows count down but v counts up: in a 256 by 256 atlas, rows 0 to 32 become v 0.875 to
    // 1.
    return Rect::MinMaxRect(at.x / fw, 1 - (at.y + at.h) / fh, (at.x + at.w) / fw, 1 - at.y / fh);
}

}  // namespace VornEngine
