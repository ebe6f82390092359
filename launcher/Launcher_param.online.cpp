// Launcher_param's online-parameter request: the POST that reports the installed versions, the
// answer's checks, and the three retry dialogs (through LauncherRetry). An answer is accepted
// only when it is a JSON object whose "data" object holds every key the launcher chain reads,
// each of a usable type; until then nothing of the stored answer changes and the player gets a
// retry dialog. Each retry sends the request anew, with the versions read anew.
#include "launcher/Launcher_param.h"

#include <memory>
#include <utility>

#include "engine/HttpClient.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "launcher/Language_config.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherDownLoad.h"
#include "launcher/LauncherRetry.h"
#include "launcher/LauncherTool.h"
#include "launcher/LauncherUI.h"
#include "launcher/Param_config.h"
#include "launcher/PreferenceKeys.h"

using namespace VornEngine;

namespace {

const char* const kWho = "Launcher_param";

// The request that is out and the attempt that waits for its answer, which
// on_request_online_param hands it.
struct Pending {
    std::weak_ptr<HttpRequest> request;
    AsyncResultPtr<StepResult> answer;
} pending;
// Each call of request_online_param starts a retry of its own; a newer one replaces it.
int generation = 0;

StepResult NoNetwork() {
    Log::Info("no network");
    return StepResult::Failed(Language_config::titleTextNetworkError,
                              Language_config::contentTextNetworkError);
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

// Sends the request once; its answer comes back through on_request_online_param.
AsyncResultPtr<StepResult> SendRequest() {
    JsonValue body = JsonValue::MakeObject();
    body.Set("cmd", "101");
    body.Set("name", Param_config::online_param);
    body.Set("config_ver", Version(PreferenceKeys::local_config_ver, "config_ver"));
    body.Set("game_ver", Version(PreferenceKeys::local_game_ver, "game_ver"));
    std::string ver = Preferences::GetString(PreferenceKeys::local_ver, "");
    body.Set("ver", ver.empty() ? LauncherTool::ab_pack_ver.value_or("") : ver);
    body.Set("qel_ver", Version(PreferenceKeys::local_qel_ver, "fwk_ver"));

    auto request = HttpRequest::Create(
        HttpMethod::Post, LauncherTool::onlineParamUrl.value_or(""),
        [](HttpRequest& rq, HttpResponse* rs) { Launcher_param::on_request_online_param(&rq, rs); });
    request->rawData = Json::Write(body);
    request->SetHeader("Content-Type", "application/json");
    request->disableCache = true;
    request->connectTimeout = LauncherDownLoad::connectTimeout;
    request->timeout = LauncherDownLoad::requestTimeout;
    request->Send();
    // An older request's attempt is over: its retry was replaced.
    if (pending.answer) pending.answer->Complete(StepResult::Unmendable());
    pending = {request, AsyncResult<StepResult>::Create()};
    if (LauncherUI* ui = Launcher::CurrentView()) ui->setTip(Language_config::tipTextOnlineParam);
    return pending.answer;
}

// What an answer means for the request: usable (kept), or the retry dialog it calls for.
StepResult Judge(HttpRequest* request, HttpResponse* response) {
    if (!request || !response) return NoNetwork();
    HttpRequestState state = request->state();
    Log::Info(std::string("http_finish originalRequest.State = ") + HttpRequestStateName(state) +
              " response.IsSuccess = " + (response->isSuccess() ? "True" : "False"));
    // A partial answer that ran out of time is no answer.
    if (state == HttpRequestState::ConnectionTimedOut || state == HttpRequestState::TimedOut)
        return NoNetwork();
    if (state == HttpRequestState::Finished && response->isSuccess()) {
        bool rejected = false;
        Launcher_param::SetOnlineParam(response->data(), [&rejected] { rejected = true; });
        if (rejected)
            return StepResult::Failed(Language_config::titleTextNetworkError,
                                      Language_config::tipTextRetryGetOnlineParam);
        return StepResult::Done();
    }
    Log::Info("http error");
    return StepResult::Failed(Language_config::titleTextHttpError, Language_config::contentTextHttpError);
}

}  // namespace

void Launcher_param::request_online_param(std::function<void()> cb) {
    request_online_param_cb = std::move(cb);
    int mine = ++generation;
    auto attempt = [mine] {
        if (mine != generation) return AsyncResult<StepResult>::Completed(StepResult::Unmendable());
        return SendRequest();
    };
    LauncherRetry::Run({kWho, attempt})->OnResult([mine](RetryResult r) {
        if (mine == generation && r == RetryResult::Done && request_online_param_cb)
            request_online_param_cb();
    });
}

void Launcher_param::on_request_online_param(HttpRequest* request, HttpResponse* response) {
    if (!request || request != pending.request.lock().get()) {
        Log::Info("online parameters: the answer of a replaced request, ignored");
        return;
    }
    AsyncResultPtr<StepResult> waiting = std::exchange(pending, Pending{}).answer;
    StepResult judged = Judge(request, response);
    if (!Launcher::Current()) {
        // The launcher is gone, and with it the retry that waited for this answer.
        if (judged.kind != StepResult::Kind::Done) Log::Error("Launcher_param: no launcher view");
        return;
    }
    if (waiting) waiting->Complete(std::move(judged));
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
