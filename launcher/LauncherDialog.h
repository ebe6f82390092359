#pragma once
// A launcher dialog as an operation: the player's answer, for a routine to wait for. The view
// shows it when no other dialog is up (else it waits in the view's line); the answer completes
// on the main thread once the pressed button's click delay has run out, when the view runs the
// button's action. A dialog whose view is destroyed before a press never answers: the routines
// that wait for it run on the launcher of the same scene and go with it.
#include <string>

#include "engine/AsyncOperation.h"

class LauncherUI;

enum class DialogAnswer { Ok, Cancel };

class LauncherDialog {
public:
    // With `withCancel` false the dialog has OK only.
    static VornEngine::AsyncResultPtr<DialogAnswer> Ask(LauncherUI& view, std::string title,
                                                        std::string content, bool withCancel,
                                                        float clickDelay);
};
