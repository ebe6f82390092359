// Launcher_param's online-parameter request: the POST that reports the installed versions, the
// answer's checks, and the three retry dialogs. An answer is accepted only when it is a JSON
// object whose "data" object holds every key the launcher chain reads, each of a usable type;
// until then nothing of the stored answer changes and the player gets a retry dialog.
#include "launcher/Launcher_param.h"
#include "engine/HttpClient.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "launcher/Language_config.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherDownLoad.h"
#include "launcher/LauncherTool.h"
#include "launcher/LauncherUI.h"
#include "launcher/Param_config.h"
#include "launcher/PreferenceKeys.h"

using namespace VornEngine;

namespace {

// Every retry dialog repeats the same request: one of them waiting is enough.
const int kRetryOwner = 0;

LauncherUI* View() {
    Launcher* l = Launcher_param::launcher;
    LauncherUI* ui = l ? l->launcherUI.get() : nullptr;
    if (!ui) Log::Error("Launcher_param: no launcher view");
    return ui;
}

void RetryDialog(const std::string& title, const std::string& content) {
    if (LauncherUI* ui = View())
        ui->showDialog(
            title, content,
            [] { Launcher_param::request_online_param(Launcher_param::request_online_param_cb); }, nullptr,
            Launcher::delaySecond, &kRetryOwner);
}

// A stored version, or the package's own when none is stored.
std::string Version(const char* preference, const char* packageKey) {
    std::string stored = Preferences::GetString(preference, "");
    if (!stored.empty()) return stored;
    const JsonValue* packaged =
        LauncherTool::localParam.isObject() ? LauncherTool::localParam.Find(packageKey) : nullptr;
    return packaged ? packaged->ToText() : "";
}

bool IsText(const JsonValue& v) {
    return v.isString() || v.isNumber();
}

// The answer's "data" when the chain can use it, else null.
const JsonValue* UsableData(const JsonValue& answer) {
    if (!answer.isObject()) return nullptr;
    const JsonValue* data = answer.Find("data");
    if (!data || !data->isObject()) return nullptr;
    for (const char* key :
         {"apk_ver", "oss_path", "ver", "game_ver", "config_ver", "qel_ver", "big_package_ver"}) {
        const JsonValue* v = data->Find(key);
        if (!v || !IsText(*v)) return nullptr;
    }
    const JsonValue* discard = data->Find("is_discard");
    if (!discard || !discard->ToInteger<int32_t>()) return nullptr;
    return data;
}

}  // namespace

void Launcher_param::request_online_param(std::function<void()> cb) {
    request_online_param_cb = std::move(cb);
    JsonValue body = JsonValue::MakeObject();
    body.Set("cmd", "101");
    body.Set("name", Param_config::online_param);
    body.Set("config_ver", Version(PreferenceKeys::local_config_ver, "config_ver"));
    body.Set("game_ver", Version(PreferenceKeys::local_game_ver, "game_ver"));
    std::string ver = Preferences::GetString(PreferenceKeys::local_ver, "");
    body.Set("ver", ver.empty() ? LauncherTool::ab_pack_ver.value_or("") : ver);
    body.Set("qel_ver", Version(PreferenceKeys::local_qel_ver, "fwk_ver"));

    auto request =
        HttpRequest::Create(HttpMethod::Post, LauncherTool::onlineParamUrl.value_or(""),
                            [](HttpRequest& rq, HttpResponse* rs) { on_request_online_param(&rq, rs); });
    request->rawData = Json::Write(body);
    request->SetHeader("Content-Type", "application/json");
    request->disableCache = true;
    request->connectTimeout = LauncherDownLoad::connectTimeout;
    request->timeout = LauncherDownLoad::requestTimeout;
    request->Send();
    if (LauncherUI* ui = View()) ui->setTip(Language_config::tipTextOnlineParam);
}

void Launcher_param::on_request_online_param(HttpRequest* request, HttpResponse* response) {
    if (!request || !response) {
        RetryDialog(Language_config::titleTextNetworkError, Language_config::contentTextNetworkError);
        Log::Info("no network");
        return;
    }
    HttpRequestState state = request->state();
    Log::Info(std::string("http_finish originalRequest.State = ") + HttpRequestStateName(state) +
              " response.IsSuccess = " + (response->isSuccess() ? "True" : "False"));
    if (state == HttpRequestState::ConnectionTimedOut || state == HttpRequestState::TimedOut) {
        // A partial answer that ran out of time is no answer.
        RetryDialog(Language_config::titleTextNetworkError, Language_config::contentTextNetworkError);
        Log::Info("no network");
        return;
    }
    if (state == HttpRequestState::Finished && response->isSuccess()) {
        bool rejected = false;
        SetOnlineParam(response->data(), [&rejected] { rejected = true; });
        if (rejected) {
            RetryDialog(Language_config::titleTextNetworkError, Language_config::tipTextRetryGetOnlineParam);
            return;
        }
        if (request_online_param_cb) request_online_param_cb();
        return;
    }
    Log::Info("http error");
    RetryDialog(Language_config::titleTextHttpError, Language_config::contentTextHttpError);
}

void Launcher_param::SetOnlineParam(const std::string& s, std::function<void()> fail_cb) {
    std::optional<JsonValue> answer = Json::Parse(s);
    const JsonValue* data = answer ? UsableData(*answer) : nullptr;
    if (!data) {
        Log::Warning("online parameters not usable: " + s);
        if (fail_cb) fail_cb();
        return;
    }
    online_param = s;
    onlineParamDic = *data;
    // An optional part that is not an object (an empty list, say) counts as missing.
    if (const JsonValue* versions = answer->Find("versions"); versions && versions->isObject())
        onlineParamDic_versions = *versions;
    if (const JsonValue* urls = answer->Find("urls"); urls && urls->isObject()) onlineParamDic_urls = *urls;
}
