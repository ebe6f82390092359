#pragma once
// A scripted activity: stands in for the app's own Android activity in tests and in the player
// (--activity FILE). It answers each named method from a table (a value, or an error to raise
// on the Java side), records every call with its arguments, and holds the engine's player
// object with the view and soft-input dialog that the keyboard height reads.
//
// The JSON form:
//   {"answers": {"getIsInitMainSdk": true, "GetDeviceId": "d-1", "getChannelId": 7,
//                "Login": null, "Pay": {"error": "payment refused"}},
//    "keyboard": {"visibleFrameHeight": 1500, "softInputDialog": true, "decorViewHeight": 150}}
// An answer must suit the call's signature: null for a void method (or a null String), true or
// false for boolean, an integer for int, text for String; anything else raises
// NoSuchMethodError, as does a method without an answer. "decorViewHeight": null means the
// dialog's window has no decor view.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/AndroidBridge.h"

namespace VornEngine {

class ScriptedActivity : public JavaObject {
public:
    struct Call {
        std::string method;
        std::vector<JavaValue> args;
        JavaType returns;
    };

    ScriptedActivity();

    // Throws std::runtime_error naming what is wrong with the text or the file.
    static std::shared_ptr<ScriptedActivity> FromJson(const std::string& json);
    static std::shared_ptr<ScriptedActivity> LoadFile(const std::string& path);
    // Loads the file and makes it the current activity of the Android bridge.
    static std::shared_ptr<ScriptedActivity> InstallFromFile(const std::string& path);

    void SetAnswer(const std::string& method, JavaValue value);
    void SetError(const std::string& method, std::string message);

    const std::vector<Call>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    // The engine's player object the activity holds, and what it holds in turn.
    void SetVisibleFrameHeight(int32_t height) { keyboard_->visibleFrameHeight = height; }
    void SetSoftInputDialog(bool present);
    // nullopt: the dialog's window has no decor view.
    void SetDecorViewHeight(std::optional<int32_t> height) { keyboard_->decorViewHeight = height; }
    const std::shared_ptr<JavaStub>& player() const { return player_; }
    const std::shared_ptr<JavaStub>& view() const { return view_; }
    const std::shared_ptr<JavaStub>& softInputDialog() const { return dialog_; }
    const std::shared_ptr<JavaStub>& dialogWindow() const { return window_; }
    const std::shared_ptr<JavaStub>& decorView() const { return decor_; }

    JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args,
                     JavaType returns) override;
    JavaValue GetField(const std::string& field, JavaType type) override;

private:
    struct Answer {
        JavaValue value;
        std::optional<std::string> error;
    };
    std::map<std::string, Answer> answers_;
    std::vector<Call> calls_;

    // Shared with the stubs, which may outlive the activity.
    struct Keyboard {
        int32_t visibleFrameHeight = 0;
        std::optional<int32_t> decorViewHeight = 0;
    };
    std::shared_ptr<Keyboard> keyboard_ = std::make_shared<Keyboard>();
    std::shared_ptr<JavaStub> player_, view_, dialog_, window_, decor_;
};

}  // namespace VornEngine
