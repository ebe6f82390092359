#include "engine/ScriptedActivity.h"

#include "engine/Log.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace VornEngine {
namespace {

bool Suits(const JavaValue& value, JavaType returns) {
    switch (returns) {
        case JavaType::Void:
        case JavaType::Object:
            return std::holds_alternative<std::nullptr_t>(value);
        case JavaType::Boolean:
            return std::holds_alternative<bool>(value);
        case JavaType::Int:
            return std::holds_alternative<int32_t>(value);
        case JavaType::String:
            return std::holds_alternative<std::string>(value) ||
                   std::holds_alternative<std::nullptr_t>(value);
    }
    return false;
}

[[noreturn]] void Bad(const std::string& what) {
    throw std::runtime_error("scripted activity: " + what);
}

}  // namespace

ScriptedActivity::ScriptedActivity()
    : JavaObject("org.vorn.app.ScriptedActivity"),
      player_(std::make_shared<JavaStub>(AndroidBridge::kPlayerClass)),
      view_(std::make_shared<JavaStub>("android.view.SurfaceView")),
      dialog_(std::make_shared<JavaStub>("android.app.Dialog")),
      window_(std::make_shared<JavaStub>("android.view.Window")),
      decor_(std::make_shared<JavaStub>("com.android.internal.policy.DecorView")) {
    // Each stub holds what it hands out weakly, so that the objects do not keep one another.
    std::weak_ptr<JavaStub> view = view_, window = window_, decor = decor_;
    std::shared_ptr<Keyboard> keyboard = keyboard_;
    player_->SetMethod(AndroidBridge::kPlayerViewMethod,
                       [view](const std::vector<JavaValue>&) { return JavaValue(JavaRef(view.lock())); });
    player_->SetField(AndroidBridge::kSoftInputDialogField, nullptr);
    view_->SetMethod("getWindowVisibleDisplayFrame",
                     [keyboard](const std::vector<JavaValue>& args) -> JavaValue {
                         const JavaRef* rect = args.size() == 1 ? std::get_if<JavaRef>(&args[0]) : nullptr;
                         if (!rect || !*rect)
                             throw JavaException("java.lang.NullPointerException: no Rect given");
                         (*rect)->Invoke("set", {0, 0, 0, keyboard->visibleFrameHeight}, JavaType::Void);
                         return nullptr;
                     });
    dialog_->SetMethod("getWindow",
                       [window](const std::vector<JavaValue>&) { return JavaValue(JavaRef(window.lock())); });
    window_->SetMethod("getDecorView", [decor, keyboard](const std::vector<JavaValue>&) {
        return keyboard->decorViewHeight ? JavaValue(JavaRef(decor.lock())) : JavaValue(nullptr);
    });
    decor_->SetMethod("getHeight", [keyboard](const std::vector<JavaValue>&) -> JavaValue {
        return keyboard->decorViewHeight.value_or(0);
    });
}

void ScriptedActivity::SetSoftInputDialog(bool present) {
    player_->SetField(AndroidBridge::kSoftInputDialogField, present ? JavaValue(JavaRef(dialog_)) : nullptr);
}

void ScriptedActivity::SetAnswer(const std::string& method, JavaValue value) {
    answers_[method] = Answer{std::move(value), std::nullopt};
}

void ScriptedActivity::SetError(const std::string& method, std::string message) {
    answers_[method] = Answer{nullptr, std::move(message)};
}

JavaValue ScriptedActivity::Invoke(const std::string& method, const std::vector<JavaValue>& args,
                                   JavaType returns) {
    calls_.push_back(Call{method, args, returns});
    Log::Info("activity call: " + method + "(" + std::to_string(args.size()) + " arguments)");
    auto it = answers_.find(method);
    if (it == answers_.end()) return JavaObject::Invoke(method, args, returns);
    const Answer& answer = it->second;
    if (answer.error) throw JavaException(*answer.error);
    if (!Suits(answer.value, returns))
        throw JavaException("java.lang.NoSuchMethodError: no " + std::string(JavaTypeName(returns)) +
                            " method " + method + " in class " + className() + " (the scripted answer is " +
                            JavaValueTypeName(answer.value) + ")");
    return answer.value;
}

JavaValue ScriptedActivity::GetField(const std::string& field, JavaType type) {
    if (field == AndroidBridge::kActivityPlayerField && type == JavaType::Object)
        return JavaValue(JavaRef(player_));
    return JavaObject::GetField(field, type);
}

// ---- Loading -------------------------------------------------------------------------------

std::shared_ptr<ScriptedActivity> ScriptedActivity::FromJson(const std::string& json) {
    rapidjson::Document doc;
    // Iterative, so that deep nesting cannot overflow the stack while parsing.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError())
        Bad(std::string("not JSON (") + rapidjson::GetParseError_En(doc.GetParseError()) + " at offset " +
            std::to_string(doc.GetErrorOffset()) + ")");
    if (!doc.IsObject()) Bad("the text must be a JSON object");
    auto activity = std::make_shared<ScriptedActivity>();
    for (auto& member : doc.GetObject()) {
        std::string key = member.name.GetString();
        const rapidjson::Value& v = member.value;
        if (key == "answers") {
            if (!v.IsObject()) Bad("\"answers\" must be an object");
            for (auto& a : v.GetObject()) {
                std::string method = a.name.GetString();
                const rapidjson::Value& value = a.value;
                if (value.IsNull())
                    activity->SetAnswer(method, nullptr);
                else if (value.IsBool())
                    activity->SetAnswer(method, value.GetBool());
                else if (value.IsInt())
                    activity->SetAnswer(method, static_cast<int32_t>(value.GetInt()));
                else if (value.IsString())
                    activity->SetAnswer(method, std::string(value.GetString(), value.GetStringLength()));
                else if (value.IsObject() && value.MemberCount() == 1 && value.HasMember("error") &&
                         value["error"].IsString())
                    activity->SetError(method, value["error"].GetString());
                else
                    Bad("the answer of \"" + method +
                        "\" must be null, true, false, a 32-bit integer, a string or {\"error\": text}");
            }
        } else if (key == "keyboard") {
            if (!v.IsObject()) Bad("\"keyboard\" must be an object");
            for (auto& k : v.GetObject()) {
                std::string name = k.name.GetString();
                if (name == "visibleFrameHeight" && k.value.IsInt())
                    activity->SetVisibleFrameHeight(k.value.GetInt());
                else if (name == "softInputDialog" && k.value.IsBool())
                    activity->SetSoftInputDialog(k.value.GetBool());
                else if (name == "decorViewHeight" && (k.value.IsNull() || k.value.IsInt()))
                    activity->SetDecorViewHeight(k.value.IsNull() ? std::nullopt
                                                                  : std::optional<int32_t>(k.value.GetInt()));
                else
                    Bad("unknown or ill-typed keyboard setting \"" + name + "\"");
            }
        } else {
            Bad("unknown key \"" + key + "\" (expected \"answers\" and \"keyboard\")");
        }
    }
    return activity;
}

std::shared_ptr<ScriptedActivity> ScriptedActivity::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Bad("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return FromJson(text.str());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string(e.what()) + " in " + path);
    }
}

std::shared_ptr<ScriptedActivity> ScriptedActivity::InstallFromFile(const std::string& path) {
    auto activity = LoadFile(path);
    AndroidBridge::SetCurrentActivity(activity);
    return activity;
}

}  // namespace VornEngine
