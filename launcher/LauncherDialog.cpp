#include "launcher/LauncherDialog.h"

#include "launcher/LauncherUI.h"

using namespace VornEngine;

AsyncResultPtr<DialogAnswer> LauncherDialog::Ask(LauncherUI& view, std::string title, std::string content,
                                                 bool withCancel, float clickDelay) {
    auto answer = AsyncResult<DialogAnswer>::Create();
    LauncherUI::Callback cancel;
    if (withCancel) cancel = [answer] { answer->Complete(DialogAnswer::Cancel); };
    // No owner: the view queues every request, so each one is answered.
    view.showDialog(
        std::move(title), std::move(content), [answer] { answer->Complete(DialogAnswer::Ok); },
        std::move(cancel), clickDelay);
    return answer;
}
