#include "launcher/LauncherDialog.h"

#include <memory>

#include "launcher/LauncherUI.h"

using namespace VornEngine;

namespace {

// Shared by the dialog's button actions: when the view drops the last of them unanswered, the
// answer is Dismissed.
struct Pending {
    AsyncResultPtr<DialogAnswer> answer = AsyncResult<DialogAnswer>::Create();
    ~Pending() {
        if (!answer->isDone()) answer->Complete(DialogAnswer::Dismissed);
    }
};

}  // namespace

AsyncResultPtr<DialogAnswer> LauncherDialog::Ask(LauncherUI& view, std::string title, std::string content,
                                                 bool withCancel, float clickDelay) {
    auto pending = std::make_shared<Pending>();
    AsyncResultPtr<DialogAnswer> answer = pending->answer;
    LauncherUI::Callback cancel;
    if (withCancel) cancel = [pending] { pending->answer->Complete(DialogAnswer::Cancel); };
    // No owner: the view queues every request, so each one is answered.
    view.showDialog(
        std::move(title), std::move(content), [pending] { pending->answer->Complete(DialogAnswer::Ok); },
        std::move(cancel), clickDelay);
    return answer;
}
