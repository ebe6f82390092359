/*
 * Keeps one shared set of screen values that the static getters read and the setters overwrite as
 * given.
 */
#include "engine/Screen.h"

namespace VornEngine {
namespace {

struct ScreenState {
    int32_t width = 750;
    int32_t height = 1334;
    float dpi = 326;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
};

// Built on first use, so static initialisers elsewhere can call Screen at any point.
ScreenState& screen() {
    static ScreenState s;
    return s;
}

}  // namespace

int32_t Screen::width() {
    return screen().width;
}
int32_t Screen::height() {
    return screen().height;
}
float Screen::dpi() {
    return screen().dpi;
}
ScreenOrientation Screen::orientation() {
    return screen().orientation;
}
void Screen::SetOrientation(ScreenOrientation orientation) {
    // Width and height are not swapped when the orientation changes.
    screen().orientation = orientation;
}
void Screen::SetWidth(int32_t pixels) {
    screen().width = pixels;
}
void Screen::SetHeight(int32_t pixels) {
    screen().height = pixels;
}
void Screen::SetDpi(float dpi) {
    screen().dpi = dpi;
}
void Screen::Reset() {
    // A fresh ScreenState brings back 750 by 1334, 326 dpi and portrait.
    screen() = ScreenState{};
}

}  // namespace VornEngine
