#include "launcher/LauncherUI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Button.h"
#include "engine/EngineCallback.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "launcher/Language_config.h"
#include "launcher/LauncherText.h"

using namespace VornEngine;

namespace {

// A fraction the bar and the percentage can show: not-a-number counts as nothing done.
float Defined(float f) {
    if (std::isnan(f)) return 0;
    if (std::isinf(f)) return f > 0 ? 1 : 0;
    return f;
}

float Limited(float f) {
    return std::isnan(f) ? f : std::min(f, 1.0f);
}

void SetText(const Handle<Text>& widget, const std::string& text) {
    if (auto* t = widget.get()) t->text = text;
}

void SetActive(const Handle<SceneObject>& object, bool active) {
    if (auto* o = object.get()) o->SetActive(active);
}

}  // namespace

void LauncherUI::Start() {
    if (auto* ok = ok_btn.get()) cancel_btn_pos = ok->transform().localPosition;
    if (state_ == DialogState::Hidden) {
        SetActive(dialogObj, false);
    } else if (state_ == DialogState::Shown) {
        // Asked for before the view started: lay it out again now that the OK position is known.
        Request shown = current_;
        shown.ok = okCallback_;
        shown.cancel = cancelCallback_;
        Present(std::move(shown));
    }
    setProgressCount(1.0f, 1, 1);
    SetText(btngo, Language_config::btngo);
    SetText(btnclead, Language_config::btnno);
    bridge_ = sceneObject()->GetComponent<LocalVornToPlatform>();
}

void LauncherUI::Update() {
    VideoPlayer* video = videoPlayer.get();
    // Only a prepared clip has a known end; before that its frame count is 0.
    if (!video || video->frameCount <= 5 || !video->sceneObject()->activeSelf()) return;
    auto max = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    int64_t count = static_cast<int64_t>(std::min(video->frameCount, max));
    if (video->frame >= count - 5) video->sceneObject()->SetActive(false);
}

void LauncherUI::showDialog(std::string title, std::string content, Callback ok, Callback cancel,
                            float clickDelay, const void* owner) {
    Request request{std::move(title),  std::move(content), std::move(ok),
                    std::move(cancel), clickDelay,         owner};
    if (state_ == DialogState::Hidden) {
        Present(std::move(request));
        return;
    }
    if (state_ == DialogState::Shown && current_.SameAs(request.title, request.content, owner)) return;
    for (const Request& w : waiting_)
        if (w.SameAs(request.title, request.content, owner)) return;
    waiting_.push_back(std::move(request));
}

void LauncherUI::Present(Request request) {
    state_ = DialogState::Shown;
    okCallback_ = std::move(request.ok);
    cancelCallback_ = std::move(request.cancel);
    // A delay that is not a number of seconds would never end.
    clickDelay_ = std::isfinite(request.clickDelay) && request.clickDelay > 0 ? request.clickDelay : 0;
    SetText(dialogTitleText, request.title);
    SetText(dialogContentText, request.content);
    bool withCancel = static_cast<bool>(cancelCallback_);
    SetActive(cancel_btn, withCancel);
    if (auto* ok = ok_btn.get())
        ok->transform().localPosition = withCancel ? cancel_btn_pos : Vector3{0, cancel_btn_pos.y, 0};
    SetActive(dialogObj, true);
    current_ = Request{
        std::move(request.title), std::move(request.content), nullptr, nullptr, clickDelay_, request.owner};
}

void LauncherUI::onOKClicked() {
    Press(true);
}

void LauncherUI::onCancelClicked() {
    Press(false);
}

void LauncherUI::Press(bool ok) {
    if (state_ != DialogState::Shown) return;
    SetActive(dialogObj, false);
    state_ = DialogState::Pressed;
    Callback action = ok ? std::move(okCallback_) : std::move(cancelCallback_);
    okCallback_ = nullptr;
    cancelCallback_ = nullptr;
    StartRoutine(AfterDelay(clickDelay_, std::move(action), ok ? "onOKClicked" : "onCancelClicked"));
}

Routine LauncherUI::AfterDelay(float delay, Callback action, const char* logText) {
    co_await WaitSeconds{delay};
    state_ = DialogState::Hidden;
    if (action) {
        Log::Info(logText);
        EngineCallback::Run(action);
    }
    ShowNextWaiting();
}

void LauncherUI::ShowNextWaiting() {
    if (state_ != DialogState::Hidden || waiting_.empty()) return;
    Request next = std::move(waiting_.front());
    waiting_.pop_front();
    Present(std::move(next));
}

void LauncherUI::setTip(const std::string& tip) {
    SetText(tipText, tip);
}

void LauncherUI::SetFraction(float fraction) {
    fraction = Defined(fraction);
    if (auto* bar = progressImg.get()) bar->SetFill(fraction);
    SetText(proText, LauncherText::Percent(fraction));
}

void LauncherUI::setProgress(float total, float current, int type) {
    switch (type) {
        case 1:
            SetText(progressText, LauncherText::General(current) + "/" + LauncherText::General(total));
            SetFraction(Limited(current / total));
            break;
        case 2: {
            float f = Defined(Limited(total));
            SetText(progressText, LauncherText::Percent(f));
            SetFraction(f);
            break;
        }
        case 3:
            SetFraction(Limited(current / total));
            break;
        default:
            break;
    }
}

void LauncherUI::setProgressCount(float total, int current, int type) {
    switch (type) {
        case 1:
            SetText(progressText, std::to_string(current) + "/" + LauncherText::General(total));
            if (auto* bar = progressImg.get()) bar->SetFill(Defined(static_cast<float>(current) / total));
            break;
        case 2:
            SetText(progressText, "");
            SetFraction(Limited(total));
            break;
        default:
            setProgress(total, static_cast<float>(current), type);
            break;
    }
}

void LauncherUI::setProgressEX(float process, const std::optional<std::string>& speedinfo) {
    SetFraction(Limited(process));
    if (speedinfo) SetText(speed_text, *speedinfo);
}

void LauncherUI::on_platform_msg(const std::string& json_str) {
    std::optional<JsonValue> d = Json::Parse(json_str);
    if (!d || !d->isObject()) {
        Log::Warning("launcher_ui: not a JSON object: " + json_str);
        return;
    }
    auto text = [&d](const char* key) -> std::optional<std::string> {
        const JsonValue* v = d->Find(key);
        if (!v || !v->isString()) return std::nullopt;
        return v->asString();
    };
    auto send = [this](std::string answer) {
        return [this, answer = std::move(answer)] {
            if (auto* bridge = bridge_.get())
                bridge->CommonInterface(answer);
            else
                Log::Warning("launcher_ui: no launcher-stage bridge on the view's object");
        };
    };
    std::optional<std::string> uiType = text("ui_type");
    std::optional<std::string> ok = text("ok_json");
    if (uiType == "permissionTip") {
        if (!ok) {
            Log::Warning("launcher_ui: \"ok_json\" is missing or not text: " + json_str);
            return;
        }
        showDialog(Language_config::titleTextTip, Language_config::permissionTextTip, send(*ok), nullptr, 0);
    } else if (uiType == "permissionAgainTip") {
        std::optional<std::string> cancel = text("cancel_json");
        if (!ok || !cancel) {
            Log::Warning("launcher_ui: \"ok_json\" or \"cancel_json\" is missing or not text: " + json_str);
            return;
        }
        showDialog(Language_config::titleTextTip, Language_config::permissionAgainTextTip, send(*ok),
                   send(*cancel), 0);
    } else if (!uiType) {
        Log::Warning("launcher_ui: \"ui_type\" is missing or not text: " + json_str);
    }
}

LauncherUI* LauncherUI::CreateLayout(SceneObject* holder) {
    auto* ui = holder->AddComponent<LauncherUI>();
    auto text = [](const char* name, SceneObject* parent, Vector3 position) {
        SceneObject* o = SceneObject::Create(name, parent);
        o->transform().localPosition = position;
        return o->AddComponent<Text>();
    };
    Handle<LauncherUI> view(ui);
    auto button = [&](const char* name, SceneObject* parent, Vector3 position, bool ok) {
        SceneObject* o = SceneObject::Create(name, parent);
        o->transform().localPosition = position;
        o->AddComponent<Button>()->onClick.Subscribe([view, ok] {
            if (!view) return;
            if (ok)
                view->onOKClicked();
            else
                view->onCancelClicked();
        });
        return o;
    };
    ui->tipText = text("tip", holder, {0, -260, 0});
    ui->progressText = text("progress_count", holder, {200, -300, 0});
    ui->proText = text("progress_percent", holder, {0, -300, 0});
    ui->speed_text = text("speed", holder, {0, -340, 0});
    SceneObject* bar = SceneObject::Create("progress_bar", holder);
    bar->transform().localPosition = {0, -300, 0};
    ui->progressImg = bar->AddComponent<Image>();
    ui->videoPlayer = SceneObject::Create("launch_video", holder)->AddComponent<VideoPlayer>();
    SceneObject* dialog = SceneObject::Create("dialog", holder);
    ui->dialogObj = dialog;
    ui->dialogTitleText = text("title", dialog, {0, 120, 0});
    ui->dialogContentText = text("content", dialog, {0, 20, 0});
    SceneObject* ok = button("ok_btn", dialog, {140, -110, 0}, true);
    SceneObject* cancel = button("cancel_btn", dialog, {-140, -110, 0}, false);
    ui->ok_btn = ok;
    ui->cancel_btn = cancel;
    ui->btngo = text("label", ok, {});
    ui->btnclead = text("label", cancel, {});
    return ui;
}
