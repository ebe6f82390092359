#pragma once
// The patcher's own dialogs (the size dialog, the gate) as operations, asked with an owner: the
// view does not queue a second equal request of the same owner while one waits, so a repeated
// request never shows its dialog twice. The answer completes once, on the main thread; with
// Dismissed when the view goes unanswered.
#include <string>

#include "engine/AsyncOperation.h"
#include "launcher/LauncherDialog.h"

class LauncherUI;

class LauncherPatchDialog {
public:
    static VornEngine::AsyncResultPtr<DialogAnswer> Ask(LauncherUI& view, std::string title,
                                                        std::string content, bool withCancel,
                                                        float clickDelay, const void* owner);
};
