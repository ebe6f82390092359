#pragma once
// The screen as the engine reports it: width and height in pixels, dots per inch and the
// orientation (portrait until the player or a test sets another).
#include <cstdint>

namespace VornEngine {

enum class ScreenOrientation : int32_t {
    Unknown = 0,  // not determined yet
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};

class Screen {
public:
    static int32_t width();
    static int32_t height();
    static float dpi();
    static ScreenOrientation orientation();
    static void SetWidth(int32_t pixels);
    static void SetHeight(int32_t pixels);
    static void SetDpi(float dpi);
    static void SetOrientation(ScreenOrientation orientation);
    static void Reset();
};

}  // namespace VornEngine
