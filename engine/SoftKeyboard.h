#pragma once
// The engine's on-screen keyboard. An input field opens one when editing begins (Open); the
// player's typing, or a test, changes its text and closes it with done or cancel. A keyboard
// stays readable by whoever holds it after it closes. Only one is open at a time: opening
// another cancels the one before. Main thread only.
#include <memory>
#include <string>

namespace VornEngine {

class SoftKeyboard {
public:
    enum class Status { Visible, Done, Canceled };

    // True when the keyboard shows no input line above itself.
    static bool hideInput() { return hideInput_; }
    static void SetHideInput(bool hide) { hideInput_ = hide; }

    // Opens a keyboard with the text to edit.
    static std::shared_ptr<SoftKeyboard> Open(std::string text) {
        if (current_ && current_->status_ == Status::Visible) current_->status_ = Status::Canceled;
        current_ = std::shared_ptr<SoftKeyboard>(new SoftKeyboard(std::move(text)));
        return current_;
    }
    // The keyboard opened last, or nullptr.
    static std::shared_ptr<SoftKeyboard> current() { return current_; }
    static void Reset() {
        current_.reset();
        hideInput_ = false;
    }

    const std::string& text() const { return text_; }
    Status status() const { return status_; }
    bool active() const { return status_ == Status::Visible; }
    bool done() const { return status_ != Status::Visible; }
    bool wasCanceled() const { return status_ == Status::Canceled; }

    // The player's side: typing replaces the text while the keyboard is open; done and cancel
    // close it.
    void Type(std::string text) {
        if (active()) text_ = std::move(text);
    }
    void Done() {
        if (active()) status_ = Status::Done;
    }
    void Cancel() {
        if (active()) status_ = Status::Canceled;
    }

private:
    explicit SoftKeyboard(std::string text) : text_(std::move(text)) {}

    std::string text_;
    Status status_ = Status::Visible;
    static inline bool hideInput_ = false;
    static inline std::shared_ptr<SoftKeyboard> current_;
};

}  // namespace VornEngine
