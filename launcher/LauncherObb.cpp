#include "launcher/LauncherObb.h"

#include <filesystem>
#include <system_error>

#include "engine/AndroidBridge.h"
#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "launcher/Language_config.h"
#include "launcher/LauncherTool.h"
#include "launcher/LauncherUI.h"
#include "launcher/Launcher_param.h"
#include "launcher/PlainName.h"
#include "launcher/PreferenceKeys.h"
#include "launcher/UnzipOperation.h"

using namespace VornEngine;

namespace {

LauncherUI* View() {
    if (LauncherUI* ui = LauncherObb::launcherUI.get()) return ui;
    return Launcher::CurrentView();
}

std::string ActivityText(const char* method) {
    if (Application::platform() != PlatformKind::Android) return "";
    return AndroidBridge::CallActivity<std::optional<std::string>>(method).value_or("");
}

// The OBB file's path, or "" when there is none to look for.
std::string ObbPath() {
    const JsonValue& data = Launcher_param::onlineParamDic;
    const JsonValue* v = data.isObject() ? data.Find("obb_ver") : nullptr;
    std::string ver = v ? v->ToText() : "";
    if (!PlainName::Is(ver)) {
        Log::Error("LauncherObb: \"obb_ver\" is not a version: " + ver);
        return "";
    }
    std::string folder, package;
    try {
        folder = LauncherObb::get_obb_path();
        package = LauncherObb::getPackageName();
    } catch (const std::exception& e) {
        Log::Error(std::string("LauncherObb: ") + e.what());
        return "";
    }
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + "main." + ver + "." + package + ".obb";
}

}  // namespace

const char* LauncherObb::StateName(ObbState state) {
    return state == ObbState::obb_finish ? "obb_finish" : "no_obb";
}

std::string LauncherObb::get_obb_path() {
    return ActivityText("getObbPath");
}

std::string LauncherObb::getPackageName() {
    return ActivityText("getPackageName");
}

AsyncResultPtr<ObbState> LauncherObb::Check() {
    auto result = AsyncResult<ObbState>::Create();
    auto end = [result](ObbState state) {
        obb_state = StateName(state);
        result->Complete(state);
    };
    if (Preferences::GetString(PreferenceKeys::local_obb_ver, "0") != "0") {
        end(ObbState::obb_finish);
        return result;
    }
    std::string path = Application::platform() == PlatformKind::Android ? ObbPath() : "";
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        end(ObbState::no_obb);
        return result;
    }
    if (LauncherUI* ui = View()) ui->setTip(Language_config::tipTextUnzipAb);
    auto progress = [](int64_t c, int64_t t) {
        if (LauncherUI* ui = View()) ui->setProgress(static_cast<float>(t), static_cast<float>(c), 1);
    };
    UnzipOperation::Start(path, LauncherTool::dst_ab + "/", progress)->OnResult([end](UnzipResult) {
        Log::Info("obb unzip finish###########################");
        Preferences::SetString(PreferenceKeys::local_obb_ver, "1");
        end(ObbState::obb_finish);
    });
    return result;
}

void LauncherObb::check_obb(std::function<void(std::string)> cb) {
    Check()->OnResult([cb = std::move(cb)](ObbState state) {
        if (cb) cb(StateName(state));
    });
}
