#pragma once
// The launcher scene's view: the tip line, the progress bar with its percentage and counter,
// the speed line, the launch video, and one modal dialog with an OK and an optional Cancel
// button. Every launcher phase writes to it through the running launcher. It also shows the
// permission dialogs that the app's activity asks for ("launcher_ui" native messages) and sends
// the player's answer back through the launcher-stage bridge on the same scene object.
//
// One dialog is on screen at a time. A dialog asked for while another is shown or waiting out
// its click delay waits in line and is shown when the current one closes, unless the same
// request (title, content and owner) is already waiting. A press hides the dialog at once; its
// callback runs after the click delay of game time, once.
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "engine/Vector.h"
#include "engine/VideoPlayer.h"
#include "platform/LocalVornToPlatform.h"
#include "platform/PlatformToVorn.h"

class LauncherUI : public VornEngine::Component, public Qel::SDK::LauncherMessageTarget {
public:
    using Callback = std::function<void()>;

    // Set in the launcher scene.
    VornEngine::Handle<VornEngine::Text> tipText;
    VornEngine::Handle<VornEngine::Text> progressText;  // the counter
    VornEngine::Handle<VornEngine::Text> proText;       // the percentage
    VornEngine::Handle<VornEngine::Text> speed_text;
    VornEngine::Handle<VornEngine::Image> progressImg;
    VornEngine::Handle<VornEngine::Text> dialogTitleText;
    VornEngine::Handle<VornEngine::Text> dialogContentText;
    VornEngine::Handle<VornEngine::SceneObject> dialogObj;
    VornEngine::Handle<VornEngine::SceneObject> cancel_btn;
    VornEngine::Handle<VornEngine::SceneObject> ok_btn;
    VornEngine::Handle<VornEngine::VideoPlayer> videoPlayer;
    VornEngine::Handle<VornEngine::Text> btngo;     // the OK button's label
    VornEngine::Handle<VornEngine::Text> btnclead;  // the Cancel button's label

    // `ok` and `cancel` may be empty; without `cancel` the OK button is centred. `owner` names
    // who asks: a request equal to one already waiting (same title, content and a non-null
    // owner) is not queued again.
    void showDialog(std::string title, std::string content, Callback ok, Callback cancel, float clickDelay,
                    const void* owner = nullptr);
    void onOKClicked();
    void onCancelClicked();

    void setTip(const std::string& tip);
    // Type 1: counter, bar and percentage of current / total; 2: `total` is the fraction;
    // 3: bar and percentage only. Other types do nothing.
    void setProgress(float total, float current, int type);
    // The whole-number form (the scripts reach it as setProgress with an integer `current`):
    // type 1 shows the whole number and leaves the percentage, and type 2 clears the counter.
    void setProgressCount(float total, int current, int type);
    // Only a float `current` picks the fraction form and only an int the whole-number form: a
    // count of another type (a 64-bit size, a double) is converted by the caller, on purpose.
    template <class T>
    void setProgress(float total, T current, int type) = delete;
    template <class T>
    void setProgressCount(float total, T current, int type) = delete;
    // The bar and percentage of `process`; the speed line when `speedinfo` is given.
    void setProgressEX(float process, const std::optional<std::string>& speedinfo);

    void on_platform_msg(const std::string& json_str) override;

    // True from the moment a dialog is shown until its press delay has run out.
    bool isShowDialog() const { return state_ != DialogState::Hidden; }
    size_t waitingDialogs() const { return waiting_.size(); }

    // Builds the launcher view's widgets under `holder` and adds the view to it, the buttons
    // wired to onOKClicked and onCancelClicked.
    static LauncherUI* CreateLayout(VornEngine::SceneObject* holder);

protected:
    void Start() override;
    void Update() override;

private:
    enum class DialogState { Hidden, Shown, Pressed };
    struct Request {
        std::string title;
        std::string content;
        Callback ok;
        Callback cancel;
        float clickDelay = 0;
        const void* owner = nullptr;
        bool SameAs(const std::string& t, const std::string& c, const void* o) const {
            return o && owner == o && title == t && content == c;
        }
    };

    void Present(Request request);
    void Press(bool ok);
    VornEngine::Routine AfterDelay(float delay, Callback action, const char* logText);
    void ShowNextWaiting();
    void SetFraction(float fraction);  // bar and percentage

    VornEngine::Vector3 cancel_btn_pos;  // the OK button's local position as found at start
    VornEngine::Handle<LocalVornToPlatform> bridge_;
    Callback okCallback_;
    Callback cancelCallback_;
    float clickDelay_ = 0;
    DialogState state_ = DialogState::Hidden;
    Request current_;
    std::deque<Request> waiting_;
};
