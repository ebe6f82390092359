#pragma once
// The scripts' handle on the animation controller of its object, found when the component is
// made: triggers and integer parameters, plays by state name (enabling the controller first),
// and Stop, which disables it so the pose freezes. Animation events that call "ani_event" reach
// `eventFunc` with their text; the call runs protected (an error is logged). Without a
// controller the triggers, parameters, plays and Stop do nothing. Main thread only.
#include <cstdint>
#include <string>

#include "engine/AnimationController.h"
#include "engine/Component.h"
#include "engine/MessageReceiver.h"
#include "engine/lua/LuaRef.h"

namespace Qel::UI {

class AniBehaviour : public VornEngine::Component, public VornEngine::MessageReceiver {
public:
    VornEngine::Lua::LuaFunction eventFunc;  // (event name)

    AniBehaviour();

    void SetTrigger(const std::string& name);
    void SetInteger(const std::string& name, int32_t i);
    void Play(const std::string& name);
    void Play(const std::string& name, int32_t layera, float normalizedTime);
    void Stop();
    void ani_event(const std::string& eventName);

protected:
    void Awake() override;

private:
    VornEngine::Handle<VornEngine::AnimationController> animator;
};

}  // namespace Qel::UI
