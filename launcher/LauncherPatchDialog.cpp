/*
 * Turns the view's button callbacks into one awaitable answer. The callbacks share a `Pending`: a
 * pressed button completes its answer, and when the last callback is destroyed unused, the
 * destructor does.
 */
#include "launcher/LauncherPatchDialog.h"

#include <memory>

#include "launcher/LauncherUI.h"

using namespace VornEngine;

namespace {

// Shared by the button actions: when the view drops the last of them unanswered, Dismissed.
struct Pending {
    AsyncResultPtr<DialogAnswer> answer = AsyncResult<DialogAnswer>::Create();
    ~Pending() {
        if (!answer->isDone()) answer->Complete(DialogAnswer::Dismissed);
    }
};

}  // namespace

AsyncResultPtr<DialogAnswer> LauncherPatchDialog::Ask(LauncherUI& view, std::string title,
                                                      std::string content, bool withCancel, float clickDelay,
                                                      const void* owner) {
    auto pending = std::make_shared<Pending>();
    // The caller gets the answer alone, not `pending`: a reference to that would keep the
    // destructor, and so Dismissed, from running.
    AsyncResultPtr<DialogAnswer> answer = pending->answer;
    LauncherUI::Callback cancel;
    if (withCancel) cancel = [pending] { pending->answer->Complete(DialogAnswer::Cancel); };
    view.showDialog(
        std::move(title), std::move(content), [pending] { pending->answer->Complete(DialogAnswer::Ok); },
        std::move(cancel), clickDelay, owner);
    return answer;
}
