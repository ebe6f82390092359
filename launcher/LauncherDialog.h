#pragma once
// A launcher dialog as an operation: the player's answer, for a routine to wait for. The view
// shows it when no other dialog is up (else it waits in the view's line); the answer completes
// once, on the main thread: when the view runs the pressed button's action after its click
// delay, or with Dismissed when the view goes before that.
#include <string>

#include "engine/AsyncOperation.h"

class LauncherUI;

enum class DialogAnswer {
    Ok,
    Cancel,
    Dismissed,  // the view was destroyed with the dialog unanswered
};

class LauncherDialog {
public:
    // With `withCancel` false the dialog has OK only.
    static VornEngine::AsyncResultPtr<DialogAnswer> Ask(LauncherUI& view, std::string title,
                                                        std::string content, bool withCancel,
                                                        float clickDelay);
};
