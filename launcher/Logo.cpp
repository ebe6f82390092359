#include "launcher/Logo.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Path.h"
#include "engine/SceneManager.h"
#include "engine/TextureRequest.h"
#include "engine/WebRequest.h"
#include "platform/LocalVornToPlatform.h"

using namespace VornEngine;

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

// A path becomes its "file://" URI; a URI stays as it is.
std::string AbsoluteUri(const std::string& url) {
    return url.find("://") != std::string::npos ? url : WebRequest::FileUri(url);
}

Handle<Image> ImageOf(const Handle<SceneObject>& object) {
    return object ? object->GetComponent<Image>() : nullptr;
}

}  // namespace

Logo::Logo() {
    RegisterMethod("Start_Play", [this](const std::string& text) { StartRoutine(Start_Play(text)); });
    RegisterMethod("ani_event", [this](const std::string& text) { ani_event(text); });
}

void Logo::Awake() {
    controller = sceneObject()->GetComponent<AnimationController>();
}

void Logo::Start() {
    // Without an answer (no bridge, or the activity raised an error) the splash waits for the
    // native side's Start_Play, and the pictures still load.
    auto* bridge = sceneObject()->GetComponent<LocalVornToPlatform>();
    LocalVornToPlatform::Text answer;
    if (!bridge) {
        Log::Error("Logo: no LocalVornToPlatform on its object");
    } else {
        try {
            answer = bridge->CommonInterface(std::string("get_init_state"));
        } catch (const std::exception& e) {
            Log::Error(std::string("Logo: get_init_state: ") + e.what());
        }
    }
    if (answer && *answer == "isinit" && state == "notinit") StartRoutine(Start_Play(""));
    std::string folder = Path::Combine(Application::packagePath(), "logo");
    StartRoutine(LoadImage(ImageOf(sp_icon), Path::Combine(folder, "logo.png"), 0));
    StartRoutine(LoadImage(ImageOf(sp_font), Path::Combine(folder, "tips.png"), 0));
    StartRoutine(LoadImage(ImageOf(bg), Path::Combine(folder, "bg.png"), 1));
}

Routine Logo::LoadImage(Handle<Image> image, std::string url, int flag) {
    std::string uri = AbsoluteUri(url);
    Log::Info("解析LOGO" + uri);
    auto request = TextureRequest::GetTexture(uri);
    co_await request->SendWebRequest();
    if (!request->succeeded()) {
        Log::Error("Logo: " + request->error());
        co_return;
    }
    Image* target = image.get();
    if (!target) {
        Log::Error("Logo: no image for " + uri);
        co_return;
    }
    const auto& texture = request->texture();
    target->sprite = Sprite::Create(
        texture, Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
        {0.5f, 0.5f});
    if (flag == 0) target->SetNativeSize();
}

Routine Logo::Start_Play(std::string) {
    auto request =
        WebRequest::Get(WebRequest::FileUri(Path::Combine(Application::packagePath(), "Param_config.json")));
    co_await request->SendWebRequest();
    std::optional<JsonValue> parsed;
    if (!request->succeeded())
        Log::Error("Param_config.json: " + request->error());
    else if (!(parsed = Json::Parse(TrimWhite(request->text()))) || !parsed->isObject())
        Log::Error("Param_config.json is not a JSON object");
    localParam = parsed && parsed->isObject() ? std::move(*parsed) : JsonValue::MakeObject();

    const JsonValue* hide = localParam.Find("hide_logo");
    Log::Info("hide_logo: " + (hide ? hide->ToText() : std::string("none")));
    if (state != "notinit") co_return;
    if (hide && hide->ToText() == "1") {
        SceneManager::LoadScene("launcher");
        state = "isinit";
        co_return;
    }
    if (!controller) {
        Log::Error("Logo: no AnimationController on its object");
        co_return;
    }
    controller->SetEnabled(true);
    controller->Play("start_logo");
    state = "isinit";
}

void Logo::ani_event(const std::string&) {
    SceneManager::LoadScene("launcher");
}
