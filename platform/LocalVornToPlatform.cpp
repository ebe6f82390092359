/*
 * Carries calls from the start-up scenes to the Android activity and measures the soft keyboard.
 * Most methods are one line: `Tell` sends a call without a result, and `Ask` brings back an answer
 * or the default given as its last argument. The keyboard height takes a longer path through the
 * activity, its player and the player's view, and is then converted to canvas units. The four
 * reference arguments are filled step by step, so an early return leaves some of them as the
 * caller passed them.
 */
#include "platform/LocalVornToPlatform.h"

#include <cmath>
#include <stdexcept>

#include "engine/AndroidBridge.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/SoftKeyboard.h"
#include "engine/UiScaler.h"
#include "platform/ActivityCall.h"

using namespace VornEngine;
using namespace ActivityCall;

namespace {

// Truncation toward zero; a value with no 32-bit integer (NaN, infinity, too large) gives 0.
int32_t TruncateToInt(float v) {
    // The upper bound is compared with >= because 2147483647 has no exact float, while
    // 2147483648.0f is exactly 2^31 and already too large. The lower bound -2147483648.0f itself
    // is allowed. Casting a value outside this range would be undefined behaviour. So -3.7 gives
    // -3 and 3e9 gives 0.
    if (!std::isfinite(v) || v < -2147483648.0f || v >= 2147483648.0f) return 0;
    return static_cast<int32_t>(v);
}

}  // namespace

bool LocalVornToPlatform::getIsInitMainSdk(const Text& json_str) {
    return Ask<bool>("getIsInitMainSdk", One(json_str), false);
}
bool LocalVornToPlatform::InitOnCreate(const Text& json_str) {
    return Ask<bool>("InitOnCreate", One(json_str), false);
}
bool LocalVornToPlatform::Init(const Text& json_str) {
    return Ask<bool>("Init", One(json_str), false);
}
void LocalVornToPlatform::Login(const Text& json_str) {
    Tell("Login", OneOrNone(json_str));
}
void LocalVornToPlatform::Logout(const Text& json_str) {
    Tell("Logout", OneOrNone(json_str));
}
void LocalVornToPlatform::Pay(const Text& json_str) {
    Tell("Pay", One(json_str));
}
LocalVornToPlatform::Text LocalVornToPlatform::GetDeviceId() {
    return Ask<Text>("GetDeviceId", {}, "");
}
// Java method names are case-sensitive: this one starts with a small letter, unlike `GetDeviceId`.
// The text in quotes must match the activity and not the C++ name.
LocalVornToPlatform::Text LocalVornToPlatform::GetSmDeviceId() {
    return Ask<Text>("getSmDeviceId", {}, "");
}
LocalVornToPlatform::Text LocalVornToPlatform::GetChannelId() {
    return Ask<Text>("getChannelId", {}, "");
}
LocalVornToPlatform::Text LocalVornToPlatform::get_system_model(const Text& json_str) {
    return Ask<Text>("getSystemModel", OneOrNone(json_str), "");
}
void LocalVornToPlatform::SubmitRoleInfo(const Text& json_str) {
    Tell("SubmitRoleInfo", One(json_str));
}
void LocalVornToPlatform::common_analytics(const Text& json_str) {
    Tell("common_analytics", One(json_str));
}
LocalVornToPlatform::Text LocalVornToPlatform::CommonInterface(const Text& json_str) {
    return Ask<Text>("CommonInterface", One(json_str), "");
}
void LocalVornToPlatform::PlayAd(const Text& json_str) {
    Tell("PlayAd", One(json_str));
}

// Fills `arg1` and `arg4` before the platform check, so they are set off Android too; there `arg2`
// and `arg3` keep the caller's values and the result is 0.
int32_t LocalVornToPlatform::GetKeyboardHeight(int32_t& arg1, int32_t& arg2, int32_t& arg3, int32_t& arg4) {
    arg1 = Screen::height();
    arg4 = TruncateToInt(Screen::dpi());
    if (!OnAndroid()) return 0;
    return AndroidGetKeyboardHeight(arg1, arg2, arg3, arg4);
}

// Failures up to the canvas lookup are thrown to the caller; later ones, while the keyboard dialog
// is read, are logged and give 0.
int32_t LocalVornToPlatform::AndroidGetKeyboardHeight(int32_t& arg1, int32_t& arg2, int32_t& arg3,
                                                      int32_t& arg4) {
    JavaClassRef playerClass(AndroidBridge::kPlayerClass);
    JavaObjectRef activity = playerClass.GetStatic<JavaObjectRef>(AndroidBridge::kCurrentActivityField);
    if (activity.isNull()) throw JavaException("java.lang.NullPointerException: no current activity");
    JavaObjectRef player = activity.Get<JavaObjectRef>(AndroidBridge::kActivityPlayerField);
    if (player.isNull()) throw JavaException("java.lang.NullPointerException: the activity holds no player");
    JavaObjectRef view = player.Call<JavaObjectRef>(AndroidBridge::kPlayerViewMethod);
    if (view.isNull()) throw JavaException("java.lang.NullPointerException: the player has no view");

    // `getWindowVisibleDisplayFrame` returns nothing and writes into the Rect it is given, so the
    // height may be read only after that call.
    JavaObjectRef rect("android.graphics.Rect", {});
    view.Call("getWindowVisibleDisplayFrame", {rect});
    int32_t visible = rect.Call<int32_t>("height");
    int32_t screenHeight = Screen::height();
    arg1 = screenHeight;
    arg4 = TruncateToInt(Screen::dpi());

    // The canvas is looked up before the dialog is checked, so a scene without `base_canvas` or
    // its scaler throws even while no keyboard is open.
    SceneObject* canvas = SceneObject::Find("base_canvas");
    if (!canvas) throw std::runtime_error("no scene object named base_canvas");
    auto* scaler = canvas->GetComponent<UiScaler>();
    if (!scaler) throw std::runtime_error("base_canvas has no canvas scaler");
    float reference = scaler->designResolution.y;

    int32_t result = 0;
    try {
        JavaObjectRef dialog = player.Get<JavaObjectRef>(AndroidBridge::kSoftInputDialogField);
        // Without a dialog, or with the input line hidden, the result is 0 and `arg2` and `arg3`
        // stay untouched.
        if (dialog.isNull() || SoftKeyboard::hideInput()) return 0;
        JavaObjectRef window = dialog.Call<JavaObjectRef>("getWindow");
        JavaObjectRef decor = window.Call<JavaObjectRef>("getDecorView");
        if (decor.isNull()) return 0;
        // The height of the dialog's decor view counts as the input line. With a screen of 2400, a
        // visible frame of 1500 and a decor view of 100, `arg3` becomes 100 + 2400 - 1500 = 1000
        // and `arg2` becomes 1500 - 100 = 1400.
        int32_t decorHeight = decor.Call<int32_t>("getHeight");
        // Java int arithmetic: wraps instead of overflowing.
        arg3 = static_cast<int32_t>(int64_t{decorHeight} + screenHeight - visible);
        arg2 = static_cast<int32_t>(int64_t{rect.Call<int32_t>("height")} - decorHeight);
        // A screen height of 0 would divide by zero: no keyboard height then.
        if (screenHeight != 0) {
            // Converts pixels to canvas units by the ratio of reference height to screen height:
            // 1000 hidden pixels on a 2400 pixel screen with a reference of 1080 give 1080 * 1000
            // / 2400 = 450.
            float scaled = reference * static_cast<float>(arg3);
            result = TruncateToInt(scaled / static_cast<float>(screenHeight));
        }
    } catch (const std::exception& e) {
        Log::Error(e.what());
        result = 0;
    }
    return result;
}
