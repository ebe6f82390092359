#include "app/NativeShell.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "app/Scenes.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/NativeMessages.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

namespace VornPlayer {

using namespace VornEngine;

std::vector<ScriptedNativeMessage> ParseNativeScript(const std::string& json) {
    std::optional<JsonValue> doc = Json::Parse(json);
    if (!doc || !doc->isArray()) throw std::runtime_error("a native message script is a JSON list");
    std::vector<ScriptedNativeMessage> script;
    for (size_t i = 0; i < doc->items().size(); ++i) {
        const JsonValue& item = doc->items()[i];
        std::string where = "native message " + std::to_string(i + 1);
        if (!item.isObject()) throw std::runtime_error(where + " is not an object");
        const JsonValue* frame = item.Find("frame");
        std::optional<int64_t> n = frame && frame->isNumber() ? frame->ToInteger() : std::nullopt;
        if (!n || *n < 1) throw std::runtime_error(where + ": \"frame\" must be a whole number from 1");
        ScriptedNativeMessage m;
        m.frame = *n;
        for (auto [key, into] : {std::pair{"object", &m.object}, {"method", &m.method}, {"text", &m.text}}) {
            const JsonValue* v = item.Find(key);
            if (!v || !v->isString()) throw std::runtime_error(where + ": \"" + key + "\" must be text");
            *into = v->asString();
        }
        if (m.object.empty() || m.method.empty())
            throw std::runtime_error(where + ": \"object\" and \"method\" must not be empty");
        script.push_back(std::move(m));
    }
    std::stable_sort(
        script.begin(), script.end(),
        [](const ScriptedNativeMessage& a, const ScriptedNativeMessage& b) { return a.frame < b.frame; });
    return script;
}

std::vector<ScriptedNativeMessage> LoadNativeScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    try {
        return ParseNativeScript(s.str());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

void AttachNativeShell(std::vector<ScriptedNativeMessage> script, bool startsSplash) {
    struct Shell {
        std::vector<ScriptedNativeMessage> script;
        size_t next = 0;
        bool startsSplash;
        int64_t logoSeen = 0;  // the first frame of the current logo scene; 0 outside it
        bool splashStarted = false;
    };
    auto shell = std::make_shared<Shell>(Shell{std::move(script), 0, startsSplash});
    Engine::Get().AddPoller([shell] {
        int64_t frame = Engine::Get().frameCount();
        while (shell->next < shell->script.size() && shell->script[shell->next].frame <= frame) {
            const ScriptedNativeMessage& m = shell->script[shell->next++];
            if (m.frame == frame) NativeMessages::Send(m.object, m.method, m.text);
        }
        if (!shell->startsSplash) return;
        Scene* scene = SceneManager::GetActiveScene();
        if (!scene || scene->name() != kLogoScene) {
            shell->logoSeen = 0;
            shell->splashStarted = false;
            return;
        }
        if (shell->logoSeen == 0) {
            shell->logoSeen = frame;
        } else if (!shell->splashStarted) {
            shell->splashStarted = true;
            NativeMessages::Send(kLogoObject, "Start_Play", "");
        }
    });
}

}  // namespace VornPlayer
