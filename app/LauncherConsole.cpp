#include "app/LauncherConsole.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "launcher/LauncherUI.h"

namespace VornPlayer {

using namespace VornEngine;

namespace {

class LauncherConsole {
public:
    explicit LauncherConsole(bool autoYes) : autoYes_(autoYes), terminal_(isatty(STDOUT_FILENO) == 1) {}

    void Poll() {
        if (!view_ && progressLineOpen_) {
            // The launcher scene has gone: its last progress stays on its own line.
            std::fputc('\n', stdout);
            std::fflush(stdout);
            progressLineOpen_ = false;
        }
        if (!view_) {
            // Only the launcher scene has a view; other scenes are not searched every frame.
            Scene* scene = SceneManager::GetActiveScene();
            if (!scene || scene->name() != "launcher") return;
            view_ = SceneObject::FindFirstOfType<LauncherUI>();
            if (!view_) return;
            seen_ = Seen{};
        }
        LauncherUI* ui = view_.get();
        ShowTip(Read(ui->tipText));
        ShowProgress(Read(ui->proText), Read(ui->progressText), Read(ui->speed_text));
        SceneObject* dialog = ui->dialogObj.get();
        bool open = ui->isShowDialog() && dialog && dialog->activeInHierarchy();
        if (!open) {
            seen_.dialogOpen = false;
        } else if (!seen_.dialogOpen) {
            seen_.dialogOpen = true;
            ShowDialog(ui);
        } else if (!autoYes_) {
            ReadAnswer(ui);
        }
    }

private:
    struct Seen {
        std::string tip, percent, counter, speed;
        bool dialogOpen = false;
    };

    static std::string Read(const Handle<Text>& text) { return text ? text->text : std::string(); }

    // Ends the updating progress line before anything else is printed.
    void Line(const std::string& text) {
        if (progressLineOpen_) std::fputs("\r\033[K", stdout);
        std::fputs(text.c_str(), stdout);
        std::fputc('\n', stdout);
        progressLineOpen_ = false;
        std::fflush(stdout);
    }

    void ShowTip(const std::string& tip) {
        if (tip == seen_.tip) return;
        seen_.tip = tip;
        if (!tip.empty()) Line("[launcher] " + tip);
    }

    void ShowProgress(const std::string& percent, const std::string& counter, const std::string& speed) {
        bool progressChanged = percent != seen_.percent || counter != seen_.counter;
        bool speedChanged = speed != seen_.speed;
        if (!progressChanged && !speedChanged) return;
        seen_.percent = percent;
        seen_.counter = counter;
        seen_.speed = speed;
        std::string line = "[progress] " + percent + (counter.empty() ? "" : "  " + counter);
        if (terminal_) {
            if (!speed.empty()) line += "  " + speed;
            std::fputs(("\r\033[K" + line).c_str(), stdout);
            std::fflush(stdout);
            progressLineOpen_ = true;
        } else {
            if (progressChanged) Line(line);
            if (speedChanged && !speed.empty()) Line("[speed] " + speed);
        }
    }

    void ShowDialog(LauncherUI* ui) {
        bool withCancel = ui->cancel_btn && ui->cancel_btn->activeSelf();
        std::string buttons = "[OK: " + Read(ui->btngo) + "]";
        if (withCancel) buttons += " [Cancel: " + Read(ui->btnclead) + "]";
        Line("[dialog] " + Read(ui->dialogTitleText));
        Line(Read(ui->dialogContentText));
        Line(buttons);
        if (autoYes_) {
            Line("[dialog] OK (--yes)");
            Press(ui->ok_btn, [ui] { ui->onOKClicked(); });
        } else {
            Line(withCancel ? "answer: y = OK, n = Cancel" : "answer: y = OK");
        }
    }

    // The next dialog may open before the next poll: the one pressed counts as closed now.
    template <class Fallback>
    void Press(const Handle<SceneObject>& button, Fallback fallback) {
        seen_.dialogOpen = false;
        Button* b = button ? button->GetComponent<Button>() : nullptr;
        if (!b || !b->Click()) fallback();
    }

    // Reads what has been typed without waiting for it.
    void ReadAnswer(LauncherUI* ui) {
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        while (!inputClosed_ && poll(&fd, 1, 0) > 0 && (fd.revents & (POLLIN | POLLHUP))) {
            char buf[256];
            ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
            if (n <= 0) {
                inputClosed_ = true;
                break;
            }
            typed_.append(buf, static_cast<size_t>(n));
        }
        bool withCancel = ui->cancel_btn && ui->cancel_btn->activeSelf();
        size_t end;
        while ((end = typed_.find('\n')) != std::string::npos) {
            std::string answer = typed_.substr(0, end);
            typed_.erase(0, end + 1);
            if (!answer.empty() && answer.back() == '\r') answer.pop_back();
            if (answer.empty() || answer == "y" || answer == "Y") {
                Press(ui->ok_btn, [ui] { ui->onOKClicked(); });
                return;
            }
            if (withCancel && (answer == "n" || answer == "N")) {
                Press(ui->cancel_btn, [ui] { ui->onCancelClicked(); });
                return;
            }
            Line(withCancel ? "answer: y = OK, n = Cancel" : "answer: y = OK");
        }
        if (inputClosed_ && !toldClosed_) {
            toldClosed_ = true;
            Line("[dialog] the input has ended: the dialog stays open (run with --yes to answer OK)");
        }
    }

    bool autoYes_;
    bool terminal_;
    bool progressLineOpen_ = false;
    bool inputClosed_ = false;
    bool toldClosed_ = false;
    std::string typed_;
    Handle<LauncherUI> view_;
    Seen seen_;
};

}  // namespace

void AttachLauncherConsole(bool autoYes) {
    static LauncherConsole* console = nullptr;
    if (console) return;
    console = new LauncherConsole(autoYes);  // lives as long as the player
    Engine::Get().AddPoller([] { console->Poll(); });
}

}  // namespace VornPlayer
