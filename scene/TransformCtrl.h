#pragma once
// Moves its scene object in the x-y plane under commands from the scripts: walk to a point,
// follow an object, be knocked back, fly up and fall, float, circle about a point. A command
// names a state and its parameters; every frame (Update) the command's clock advances and the
// object is placed by the state's formula. The component never leaves a state by itself: it
// reports the start of each command, every change of state and of facing direction, and the end
// of each motion (on every frame from then on) to the Lua callbacks, and Lua issues the next
// command. While paused only Offset, Repel, Hitfly and Blow run on.
//
// Called from Lua on the main thread. The callbacks run synchronously from the frame step and
// from SetState, SetDir and Move, each protected: an error it raises is logged and the
// component goes on. A finished motion stays at its goal. A worked-out duration that is not a
// positive number starts its command once: nothing to travel counts as arrived, otherwise the
// object stays at its start. A point array of fewer than two points is refused and logged; a
// command set to none stops the handlers.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Vector.h"
#include "engine/lua/LuaRef.h"
#include "scene/MoveState.h"
#include "scene/commandParam.h"

class TransformCtrl : public VornEngine::Component {
    // First, so that the fields that every frame reads share cache lines with the command's
    // reference; the callbacks are read only when one is raised.
    int32_t myState = 0;
    bool isPause = false;
    float speed = 0;
    bool speedChange = false;
    VornEngine::Vector2 myDir{1, 0};
    VornEngine::Vector3 initPos;

public:
    std::shared_ptr<commandParam> command = std::make_shared<commandParam>();
    VornEngine::Lua::LuaFunction _DirChangeCallback;    // (Vector3 old, Vector3 new)
    VornEngine::Lua::LuaFunction _StateStartCallback;   // (int state, string info)
    VornEngine::Lua::LuaFunction _StateChangeCallback;  // (int old, int new)
    VornEngine::Lua::LuaFunction _StateFinishCallback;  // (bool back)

    // SetState first; when it accepts, a new command from the matching initialiser, started
    // from the object's current position.
    void CommandHandle(int32_t command_type);
    void CommandHandle(int32_t command_type, VornEngine::Transform* _targetTransform);
    void CommandHandle(int32_t command_type, double duration, double ct);
    // These also start a new command when SetState refuses but the destination differs from
    // the current command's d_pos (compared exactly).
    void CommandHandle(int32_t command_type, VornEngine::Vector3 d_pos);
    void CommandHandle(int32_t command_type, double duration, double ct, VornEngine::Vector3 d_pos);
    void CommandHandle(int32_t command_type, const std::vector<VornEngine::Vector3>& V3s);

    // True when the state changed (raising _StateChangeCallback), when SetSpeed asked for a
    // restart of the current one, or for Offset.
    bool SetState(int32_t State);
    int32_t GetState() const { return myState; }
    void SetSpeed(double _speed);
    void Pause() { isPause = true; }
    void Continue() { isPause = false; }
    void SetDir(VornEngine::Vector3 newDir);
    VornEngine::Vector2 GetDir() const { return myDir; }
    void SetPos(float x, float y, float z);
    void SetPos(float x, float y) { SetPos(x, y, 0); }
    void SetPos(VornEngine::Vector3 pos);
    void SetStartPosition(VornEngine::Vector3 _position) { initPos = _position; }
    VornEngine::Vector3 GetStartPosition() const { return initPos; }
    // Places the object at moveProcess of the way from fromPos to toPos (command.l_pos while the
    // speed is negative), at z 0; from 0.99 on raises _StateFinishCallback, before that SetDir.
    void Move(VornEngine::Vector3 fromPos, VornEngine::Vector3 toPos, float moveProcess);

protected:
    void Update() override;

private:
    void BeginCommand(std::shared_ptr<commandParam> next);
    void MoveHandler(commandParam& c, bool repel);  // c is *command
    void LiftHandler(commandParam& c, int32_t state, float ctBefore);
    void RaiseFinish(bool back);

    // The command whose first frame has run; it keeps its control block, so a later command
    // cannot be taken for it.
    std::weak_ptr<commandParam> begun_;
};
