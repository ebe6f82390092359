/*
 * Moves an object by commands and reports state, direction, start and finish to Lua. CommandHandle
 * passes the state through SetState, fills a new commandParam and hands it to BeginCommand. Update
 * then advances the command's clock `ct` and lets MoveHandler (travel) or LiftHandler (rise and
 * hover) place the object. They share myState, command, initPos and speed. Callbacks run in the
 * middle of these steps and may issue commands themselves, so the order of reads, writes and
 * callbacks matters throughout.
 */
#include "scene/TransformCtrl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/EngineCallback.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/lua/LuaStack.h"
#include "scene/FloatOf.h"
#include "scene/OneDecimalText.h"

using VornEngine::Transform;
using VornEngine::Vector3;

namespace {

// The reference is copied first, so that a callback that overwrites its own field does not
// release the function while it runs.
template <class... A>
void Raise(const VornEngine::Lua::LuaFunction& fn, A&&... args) {
    if (!fn) return;
    VornEngine::Lua::LuaFunction f = fn;
    VornEngine::EngineCallback::Run([&] { f.Call(std::forward<A>(args)...); });
}

// Gives 0 for NaN as well as for zero.
float Sign(float v) {
    return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f;
}

constexpr int32_t State(MoveState s) {
    return static_cast<int32_t>(s);
}

bool RunsWhilePaused(int32_t state) {
    switch (static_cast<SpecialMoveState>(state)) {
        case SpecialMoveState::Offset:
        case SpecialMoveState::Repel:
        case SpecialMoveState::Hitfly:
        case SpecialMoveState::Blow:
            return true;
    }
    return false;
}

}  // namespace

void TransformCtrl::CommandHandle(int32_t command_type) {
    if (!SetState(command_type)) return;
    auto next = std::make_shared<commandParam>();
    next->DataInit(command_type);
    BeginCommand(std::move(next));
}

// The target is not compared with the running one: in an unchanged state a new target is taken
// only after SetSpeed or in Offset.
void TransformCtrl::CommandHandle(int32_t command_type, Transform* _targetTransform) {
    if (!SetState(command_type)) return;
    auto next = std::make_shared<commandParam>();
    next->DateInitObject(_targetTransform);
    BeginCommand(std::move(next));
}

void TransformCtrl::CommandHandle(int32_t command_type, double duration, double ct) {
    if (!SetState(command_type)) return;
    auto next = std::make_shared<commandParam>();
    next->DataInit(command_type, duration, ct);
    BeginCommand(std::move(next));
}

void TransformCtrl::CommandHandle(int32_t command_type, Vector3 d_pos) {
    // Compared before SetState, whose callback may replace `command`. In an unchanged state the
    // same target lets the running command go on, while a different one starts a new command.
    bool same = command && command->d_pos == d_pos;
    if (!SetState(command_type) && same) return;
    auto next = std::make_shared<commandParam>();
    next->DataInit(command_type, d_pos);
    BeginCommand(std::move(next));
}

void TransformCtrl::CommandHandle(int32_t command_type, double duration, double ct, Vector3 d_pos) {
    bool same = command && command->d_pos == d_pos;
    if (!SetState(command_type) && same) return;
    auto next = std::make_shared<commandParam>();
    next->DataInit(command_type, duration, ct, d_pos);
    BeginCommand(std::move(next));
}

void TransformCtrl::CommandHandle(int32_t command_type, const std::vector<Vector3>& V3s) {
    if (V3s.size() < 2) {
        VornEngine::Log::Error("TransformCtrl.CommandHandle: a point array needs two points, got " +
                               std::to_string(V3s.size()));
        return;
    }
    // Only the first point is compared, so lists that differ further on count as the same target.
    // The size check above also makes this read valid.
    bool same = command && command->d_pos == V3s[0];
    if (!SetState(command_type) && same) return;
    auto next = std::make_shared<commandParam>();
    next->DataInit(command_type, V3s);
    BeginCommand(std::move(next));
}

void TransformCtrl::BeginCommand(std::shared_ptr<commandParam> next) {
    command = std::move(next);
    // Makes the present position the start of the travel, or the ground height of a rise.
    SetPos(transform().position());
}

// Returns whether a new command is due regardless of its target: the state changed, a speed was
// set since the flag was last used up, or the state is Offset, which restarts on every call.
bool TransformCtrl::SetState(int32_t State) {
    if (State != myState) {
        int32_t old = myState;
        myState = State;
        Raise(_StateChangeCallback, old, State);
        return true;
    }
    if (speedChange) {
        speedChange = false;
        return true;
    }
    // The parameter hides the helper of the same name, hence the leading `::`.
    return State == ::State(MoveState::Offset);
}

// A duration already measured stays as it is. The flag makes a repeated command in the same state
// start anew and measure with this speed.
void TransformCtrl::SetSpeed(double _speed) {
    speed = FloatOf(_speed);
    speedChange = true;
}

void TransformCtrl::SetDir(Vector3 newDir) {
    // Counts as unchanged only when x and y both keep a nonzero sign. (1, 1) to (1, -1) is a
    // change, and so is (1, 0) to (1, 0), because a product of 0 fails the test.
    if (myDir.x * newDir.x > 0 && myDir.y * newDir.y > 0) return;
    Vector3 old{myDir.x, myDir.y, 0};
    myDir = {newDir.x, newDir.y};
    Raise(_DirChangeCallback, old, newDir);
}

void TransformCtrl::SetPos(float x, float y, float z) {
    SetPos(Vector3{x, y, z});
}

// Also moves the start point, so a call during a command shifts the path that is still being
// travelled.
void TransformCtrl::SetPos(Vector3 pos) {
    initPos = pos;
    transform().SetPosition(pos);
}

// Places the object on the straight line and sets z to 0: from x 2 to x 6 at 0.25 gives 3. From
// 0.99 on it reports the finish without snapping to the goal, so a path from 0 to 10 can end at
// 9.9.
void TransformCtrl::Move(Vector3 fromPos, Vector3 toPos, float moveProcess) {
    Vector3 goal = speed < 0 && command ? command->l_pos : toPos;
    Vector3 dir{Sign(goal.x - fromPos.x), Sign(goal.y - fromPos.y), Sign(goal.z - fromPos.z)};
    transform().SetPosition(
        {fromPos.x + (goal.x - fromPos.x) * moveProcess, fromPos.y + (goal.y - fromPos.y) * moveProcess, 0});
    if (static_cast<double>(moveProcess) >= 0.99)
        RaiseFinish(speed < 0);
    else
        SetDir(dir);
}

void TransformCtrl::Update() {
    if (isPause && !RunsWhilePaused(myState)) return;
    // A callback may replace the command: nothing touches it after a callback has run.
    commandParam* c = command.get();
    if (!c) return;
    // LiftHandler needs the earlier clock to tell the frame in which the time runs out from those
    // after it.
    float ctBefore = c->ct;
    // The clock stands still until it is above 0; the handlers set it to 0.01 when they start a
    // command.
    if (c->ct > 0) c->ct += VornEngine::Time::deltaTime();
    switch (static_cast<MoveState>(myState)) {
        case MoveState::Move:
        case MoveState::Rush:
        case MoveState::Back:
        case MoveState::Patrol:
        case MoveState::Dodge:
            if (!isPause) MoveHandler(*c, false);
            break;
        case MoveState::Offset:
            MoveHandler(*c, false);
            break;
        case MoveState::Repel:
            if (!isPause) MoveHandler(*c, true);
            break;
        case MoveState::Hitfly:
        case MoveState::Blow:
        case MoveState::Hover:
            LiftHandler(*c, myState, ctBefore);
            break;
        case MoveState::Follow:
            if (Transform* target = c->targetTransform(); target && !isPause) {
                // Only the goal follows the target each frame; a duration once measured is kept.
                c->d_pos = target->position();
                MoveHandler(*c, false);
            }
            break;
        default:
            break;
    }
}

// A positive finite duration is travelled straight away. Otherwise the first call measures one and
// raises the start callback, and movement begins in the next frame. Repel runs the path backwards,
// from d_pos to initPos.
void TransformCtrl::MoveHandler(commandParam& c, bool repel) {
    Vector3 from = repel ? c.d_pos : initPos;
    Vector3 to = repel ? initPos : c.d_pos;
    if (c.duration > 0 && std::isfinite(c.duration)) {
        Move(from, to, std::min(c.ct / c.duration, 1.0f));
        return;
    }
    // A command may arrive with a clock already above 0, so begun_ tells whether this very command
    // has been started.
    if (c.ct > 0 && begun_.lock() == command) {
        // Worked out as zero or undefined: nothing to travel. Infinite or negative: the speed was
        // 0 or less.
        if (c.duration == 0 || std::isnan(c.duration)) Move(from, to, 1);
        return;
    }
    c.ct = 0.01f;
    if (!repel || c.duration == 0) {
        Vector3 at = transform().position();
        float dx = c.d_pos.x - at.x, dy = c.d_pos.y - at.y;
        // A distance of (3, 4) is 5 long; at speed 2 that takes 2.5.
        c.duration = std::sqrt(dx * dx + dy * dy) / speed;
    }
    // Set before the callback, which may replace `command`; set afterwards, it would mark the new
    // command as started.
    begun_ = command;
    Raise(_StateStartCallback, c.command_type, std::string());
}

// Takes the state by value and raises callbacks last, as `c` may be gone once one has run. A
// duration of 0 makes t infinite and goes straight to the finish.
void TransformCtrl::LiftHandler(commandParam& c, int32_t state, float ctBefore) {
    if (!(c.ct > 0)) {
        c.ct = 0.01f;
        Raise(_StateStartCallback, state,
              "(" + OneDecimalText(initPos.x) + ", " + OneDecimalText(initPos.y) + ", " +
                  OneDecimalText(initPos.z) + ")");
        return;
    }
    float t = c.ct / c.duration;
    if (t < 1) {
        switch (static_cast<MoveState>(state)) {
            case MoveState::Hitfly:
                // An arc that peaks at t = 0.5, 5 times the duration above the start: 5 units for
                // a duration of 1.
                transform().SetPosition({initPos.x, initPos.y + 20 * c.duration * t * (1 - t), initPos.z});
                break;
            case MoveState::Blow:
                // The cap of 0.2 flattens the top: the object stays 4 units up from about t = 0.28
                // to 0.72, whatever the duration.
                transform().SetPosition(
                    {initPos.x,
                     static_cast<float>(initPos.y + 20 * std::min(static_cast<double>(t * (1 - t)), 0.2)),
                     initPos.z});
                break;
            default:
                transform().RotateAround(c.d_pos, {0, 0, 1}, 360 * t);
                break;
        }
        return;
    }
    // The frame the time runs out lands a rise back on its start height.
    if (state != State(MoveState::Hover) && !(ctBefore / c.duration >= 1)) transform().SetPosition(initPos);
    RaiseFinish(false);
}

// Finishing does not drop the command, so the callback is raised again on each Update that still
// runs it, until the state or command changes.
void TransformCtrl::RaiseFinish(bool back) {
    Raise(_StateFinishCallback, back);
}
