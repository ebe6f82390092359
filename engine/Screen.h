#pragma once
// The screen as the engine reports it: width and height in pixels and dots per inch.
#include <cstdint>

namespace VornEngine {

class Screen {
public:
    static int32_t width();
    static int32_t height();
    static float dpi();
    static void SetWidth(int32_t pixels);
    static void SetHeight(int32_t pixels);
    static void SetDpi(float dpi);
    static void Reset();
};

}  // namespace VornEngine
