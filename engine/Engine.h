#pragma once
// The frame loop. One frame: drain the main-thread post queue, run the pollers (native
// messages, HTTP), Start of every new active component, the fixed steps, Update, routines,
// LateUpdate, then the destroys and scene loads that were asked for. A fixed step runs
// FixedUpdate of every started component and then the 2-D physics step; a frame runs as many of
// them as bring the fixed time up to the game time, covering at most kMaximumDeltaTime of it (a
// longer frame skips the rest). During a fixed step deltaTime is the step's length. Tests step
// it frame by frame with a chosen frame time; the player paces it in real time at the target
// frame rate.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"

namespace VornEngine {

class Component;
class SceneObject;
class Scene;

class Engine {
public:
    static Engine& Get();
    // Destroys every object and returns the engine to its first state (tests).
    static void Reset();

    // One frame of `dt` seconds of game time.
    void Step(float dt);
    void RunFrames(int frames, float dt);
    // Steps until `done` holds; false when it still does not after `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames, float dt = 1.0f / 60);
    // Runs in real time at the target frame rate until quit or until `maxSeconds` of real time
    // (or `maxFrames`) have passed; 0 means no bound. `paced` false runs frames back to back.
    void RunRealtime(double maxSeconds, int64_t maxFrames, bool paced);

    // Builds the first scene at once, before the first frame (the player's boot).
    void LoadFirstScene(const std::string& name) { LoadNow(name); }

    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    int64_t frameCount() const { return frameCount_; }
    // Length of a fixed step (0.02 s unless set; a value below 0.0001 s or not a number is
    // refused) and the game time that the fixed steps have reached.
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float step);
    double fixedTime() const { return fixedTime_; }
    static constexpr float kMaximumDeltaTime = 1.0f / 3;
    static constexpr float kMinimumFixedDeltaTime = 0.0001f;

    // Functions run once per frame after the post queue (HTTP, native messages).
    int AddPoller(std::function<void()> poll);
    void RemovePoller(int id);
    // What the paced frame loop does between frames until the next frame is due: the waiter,
    // when one is set, spends that time on its own work (the HTTP client waits on its sockets)
    // and returns by then; without one the thread sleeps.
    using IdleWaiter = std::function<void(std::chrono::steady_clock::time_point until)>;
    void SetIdleWaiter(IdleWaiter waiter) { idleWaiter_ = std::move(waiter); }
    void IdleUntil(std::chrono::steady_clock::time_point until);
    // Functions run when the engine shuts down or resets (workers joined, stores saved), after
    // the loaded scenes have been destroyed.
    int AddShutdownHook(std::function<void()> hook);
    void RemoveShutdownHook(int id);
    void Shutdown();

    // Internal to the engine.
    Scene* activeScene() { return active_.get(); }
    Scene* persistentScene() { return persistent_.get(); }
    void RequestLoad(const std::string& name, AsyncOperationPtr op, bool async);
    void RequestDestroy(class Object* object);
    void Bury(std::unique_ptr<Object> object);
    RoutineId AddRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(Component* owner);
    std::map<std::string, SceneManager::Builder>& sceneBuilders() { return builders_; }

private:
    Engine();
    void RunRoutines();
    void RunFixedSteps();
    void DropStoppedRoutines();
    void FinishFrame();
    void LoadNow(const std::string& name);
    void CollectComponents();

    struct RoutineEntry {
        RoutineId id;
        Component* owner;
        Routine routine;
    };
    struct PendingLoad {
        std::string name;
        AsyncOperationPtr op;
        int64_t frame;  // load at the end of this frame
    };

    double time_ = 0;
    float deltaTime_ = 0;
    int64_t frameCount_ = 0;
    float fixedDeltaTime_ = 0.02f;
    double fixedTime_ = 0;
    bool inFrame_ = false;  // between the start and the end of Step
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::map<std::string, SceneManager::Builder> builders_;
    std::vector<PendingLoad> loads_;
    std::vector<Object*> destroyRequests_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    std::vector<RoutineEntry> routines_;
    RoutineId lastRoutine_ = 0;
    // Shared so that a poller that removes itself (or adds one, moving the list) while it runs
    // stays alive until it returns.
    std::vector<std::pair<int, std::shared_ptr<std::function<void()>>>> pollers_;
    bool polling_ = false;
    IdleWaiter idleWaiter_;
    std::vector<std::pair<int, std::function<void()>>> shutdownHooks_;
    int lastHook_ = 0;
    std::vector<Component*> frameComponents_;  // reused every frame
};

}  // namespace VornEngine
