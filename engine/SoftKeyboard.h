#pragma once
// The engine's on-screen keyboard settings.

namespace VornEngine {

class SoftKeyboard {
public:
    // True when the keyboard shows no input line above itself.
    static bool hideInput() { return hideInput_; }
    static void SetHideInput(bool hide) { hideInput_ = hide; }

private:
    static inline bool hideInput_ = false;
};

}  // namespace VornEngine
