#include "launcher/LauncherTool.h"

#include "engine/Application.h"
#include "engine/DecimalText.h"
#include "engine/Log.h"
#include "engine/Path.h"
#include "engine/WebRequest.h"
#include "launcher/Param_config.h"

using VornEngine::Application;
using VornEngine::JsonValue;

namespace {

std::string TrimWhite(const std::string& s) {
    auto white = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    size_t a = 0, b = s.size();
    while (a < b && white(s[a])) ++a;
    while (b > a && white(s[b - 1])) --b;
    return s.substr(a, b - a);
}

// Where each key of the package parameter file goes.
void Apply(const std::string& key, const std::string& text) {
    if (key == "Umeng_key")
        Param_config::Umeng_key = text;
    else if (key == "Umeng_channel")
        Param_config::Umeng_channel = text;
    else if (key == "pack_ver")
        Param_config::pack_ver = text;
    else if (key == "online_param")
        Param_config::online_param = text;
    else if (key == "bugly_appid")
        Param_config::bugly_appid = text;
    else if (key == "ab_pack_ver") {
        Param_config::ab_pack_ver = text;
        LauncherTool::ab_pack_ver = text;
    } else if (key == "server_URL") {
        Param_config::server_URL = text;
        LauncherTool::onlineParamUrl = text;
    } else if (key == "big_package_ver")
        Param_config::big_package_ver = text;
    else if (key == "apk_ver")
        Param_config::apk_ver = text;
    else if (key == "sdk")
        Param_config::sdk = text;
}

}  // namespace

void LauncherTool::Init() {
    src = Application::packagePath();
    const std::string& data = Application::writableDataPath();
    dst = data + "/ver_data";
    dst_ab = data + "/ver_data/ab";
    dst_ab_zip = data + "/ver_data/zip_ab";
    dst_lua = data + "/lua";
    dst_lua_zip = data + "/lua_zip";
    dst_conf_lua_zip = data + "/conf_lua_zip";
    dst_src_lua_zip = data + "/src_lua_zip";
    dst_package = data + "/package";
}

VornEngine::Routine LauncherTool::loadLocalData(std::function<void()> cb) {
    auto request = VornEngine::WebRequest::Get(
        VornEngine::WebRequest::FileUri(VornEngine::Path::Combine(src, "Param_config.json")));
    co_await request->SendWebRequest();
    std::string text = TrimWhite(request->text());
    Param_config::Param_config_json = text;
    auto parsed = request->succeeded() ? VornEngine::Json::Parse(text) : std::nullopt;
    if (!request->succeeded()) {
        VornEngine::Log::Error("Param_config.json: " + request->error());
    } else if (!parsed || !parsed->isObject()) {
        VornEngine::Log::Error("Param_config.json is not a JSON object");
    }
    localParam = parsed && parsed->isObject() ? std::move(*parsed) : JsonValue::MakeObject();
    for (auto& [key, value] : localParam.members()) Apply(key, value.ToText());
    if (cb) cb();
}

std::string LauncherTool::getOSSPlatformString() {
    return Application::platform() == VornEngine::PlatformKind::Ios ? platformIos : platformAndroid;
}

std::string LauncherTool::number_format(int64_t b) {
    float value = static_cast<float>(b);
    if (value >= 1048576.0f) return VornEngine::DecimalText::Fixed(value / 1048576.0f, 2) + "mb";
    if (value >= 1024.0f) return VornEngine::DecimalText::Fixed(value / 1024.0f, 2) + "kb";
    return std::to_string(b) + "b";
}

void LauncherTool::QuitApp() {
    Application::Quit();
}
