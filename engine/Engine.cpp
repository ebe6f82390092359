#include "engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/AndroidBridge.h"
#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Compositor.h"
#include "engine/EngineCallback.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/NativeMessages.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/SoftKeyboard.h"
#include "engine/UiLayer.h"

namespace VornEngine {

Engine& Engine::Get() {
    static Engine engine;
    return engine;
}

Engine::Engine()
    : active_(std::make_unique<Scene>("")), persistent_(std::make_unique<Scene>("KeepAcrossLoads")) {
    MainThread::Adopt();
}

void Engine::Reset() {
    Engine& e = Get();
    e.Shutdown();
    e.routines_.clear();
    e.active_->DestroyAll();
    e.persistent_->DestroyAll();
    e.active_ = std::make_unique<Scene>("");
    e.graveyard_.clear();
    e.loads_.clear();
    e.destroyRequests_.clear();
    e.builders_.clear();
    e.time_ = 0;
    e.deltaTime_ = 0;
    e.frameCount_ = 0;
    MainThread::Clear();
    NativeMessages::Clear();
    MainThread::Adopt();
    Application::Reset();
    Log::Reset();
    Preferences::Close();
    AndroidBridge::Reset();
    Screen::Reset();
    SoftKeyboard::SetHideInput(false);
    UiLayer::Reset();
    Compositor::Reset();
}

void Engine::Step(float dt) {
    inFrame_ = true;
    ++frameCount_;
    deltaTime_ = dt;
    time_ += dt;

    MainThread::Drain();
    // Pollers added during the pass run from the next frame; removed ones are skipped at once
    // and leave the list after the pass.
    polling_ = true;
    for (size_t i = 0, count = pollers_.size(); i < count; ++i) {
        std::shared_ptr<std::function<void()>> poll = pollers_[i].second;
        if (poll) EngineCallback::Run(*poll);
    }
    polling_ = false;
    std::erase_if(pollers_, [](auto& p) { return !p.second; });
    NativeMessages::Deliver();

    UiLayer::ProcessInput();

    CollectComponents();
    for (Component* c : frameComponents_)
        if (!c->IsDestroyed() && c->running_ && !c->started_) {
            c->started_ = true;
            EngineCallback::Run([c] { c->Start(); });
        }
    for (Component* c : frameComponents_)
        if (!c->IsDestroyed() && c->running_ && c->started_) EngineCallback::Run([c] { c->Update(); });

    RunRoutines();
    UiLayer::LateFramePass(dt);

    for (Component* c : frameComponents_)
        if (!c->IsDestroyed() && c->running_ && c->started_) EngineCallback::Run([c] { c->LateUpdate(); });

    FinishFrame();
    inFrame_ = false;
}

void Engine::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step(dt);
    }
    return done();
}

void Engine::RunRealtime(double maxSeconds, int64_t maxFrames, bool paced) {
    using clock = std::chrono::steady_clock;
    auto start = clock::now();
    auto last = start;
    auto next = start;
    int64_t frames = 0;
    while (!Application::isQuitting()) {
        int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
        auto frameLength =
            std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
        float dt;
        if (paced) {
            next += frameLength;
            std::this_thread::sleep_until(next);
            auto now = clock::now();
            if (now - next > frameLength * 4) next = now;  // fell behind: do not try to catch up
            dt = std::min(std::chrono::duration<float>(now - last).count(), 1.0f / 3);
            last = now;
        } else {
            dt = 1.0f / static_cast<float>(fps);
        }
        Step(dt);
        ++frames;
        if (maxFrames > 0 && frames >= maxFrames) break;
        if (maxSeconds > 0) {
            double elapsed = paced ? std::chrono::duration<double>(clock::now() - start).count() : time_;
            if (elapsed >= maxSeconds) break;
        }
    }
}

void Engine::CollectComponents() {
    frameComponents_.clear();
    Scene::ForEachLoadedRoot([this](SceneObject* root) {
        root->ForEachInTree([this](SceneObject* o) {
            for (auto& c : o->components_)
                if (c->running_) frameComponents_.push_back(c.get());
        });
    });
}

int Engine::AddPoller(std::function<void()> poll) {
    pollers_.emplace_back(++lastHook_, std::make_shared<std::function<void()>>(std::move(poll)));
    return lastHook_;
}

void Engine::RemovePoller(int id) {
    if (polling_) {
        for (auto& p : pollers_)
            if (p.first == id) p.second = nullptr;
        return;
    }
    std::erase_if(pollers_, [id](auto& p) { return p.first == id; });
}

int Engine::AddShutdownHook(std::function<void()> hook) {
    shutdownHooks_.emplace_back(++lastHook_, std::move(hook));
    return lastHook_;
}

void Engine::RemoveShutdownHook(int id) {
    std::erase_if(shutdownHooks_, [id](auto& p) { return p.first == id; });
}

void Engine::Shutdown() {
    // The loaded scenes go first, so that their components' OnDestroy runs at quit as at any
    // other destruction, while the services they may use are still up.
    {
        // A frame's destructors may start routines: the list is not cleared in place.
        auto stopped = std::move(routines_);
        routines_.clear();
    }
    active_->DestroyAll();
    persistent_->DestroyAll();
    // Every object is destroyed now; requests made by their OnDestroy must not outlive them.
    destroyRequests_.clear();
    DropStoppedRoutines();
    graveyard_.clear();
    auto hooks = shutdownHooks_;
    for (auto& h : hooks) EngineCallback::Run(h.second);
    EngineCallback::Run([] { Preferences::Save(); });
}

void Engine::RequestLoad(const std::string& name, AsyncOperationPtr op, bool async) {
    // Asked between frames, "this frame" is the next one.
    int64_t frame = inFrame_ ? frameCount_ : frameCount_ + 1;
    loads_.push_back({name, std::move(op), frame + (async ? 1 : 0)});
}

void Engine::RequestDestroy(Object* object) {
    destroyRequests_.push_back(object);
}

void Engine::Bury(std::unique_ptr<Object> object) {
    graveyard_.push_back(std::move(object));
}

RoutineId Engine::AddRoutine(Component* owner, Routine routine) {
    routines_.push_back({++lastRoutine_, owner, std::move(routine)});
    return lastRoutine_;
}

void Engine::StopRoutine(RoutineId id) {
    for (auto& r : routines_)
        if (r.id == id) r.owner = nullptr;
}

void Engine::StopRoutines(Component* owner) {
    for (auto& r : routines_)
        if (r.owner == owner) r.owner = nullptr;
}

void Engine::RunRoutines() {
    // Routines started during this pass have already run to their first wait.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!routines_[i].owner || !routines_[i].routine.Ready()) continue;
        // Resume may start routines, which can move the vector: take the routine out first.
        Routine routine = std::move(routines_[i].routine);
        bool more = routine.Resume();
        if (routines_[i].owner && more)
            routines_[i].routine = std::move(routine);
        else
            routines_[i].owner = nullptr;
    }
    DropStoppedRoutines();
}

void Engine::DropStoppedRoutines() {
    // Compacts in place. A frame's destructors may start routines, so each stopped frame is
    // taken out of its entry and destroyed while the list is whole.
    size_t kept = 0;
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (!routines_[i].owner) {
            Routine stopped = std::move(routines_[i].routine);
            continue;
        }
        if (kept != i) routines_[kept] = std::move(routines_[i]);
        ++kept;
    }
    routines_.erase(routines_.begin() + static_cast<std::ptrdiff_t>(kept), routines_.end());
}

void Engine::FinishFrame() {
    // Destroys asked for during the frame (a destroy may ask for more).
    auto runDestroys = [this] {
        for (size_t i = 0; i < destroyRequests_.size(); ++i) {
            Object* o = destroyRequests_[i];
            if (!o->IsDestroyed()) o->DestroyNow();
        }
        destroyRequests_.clear();
    };
    runDestroys();

    std::vector<PendingLoad> due;
    for (auto it = loads_.begin(); it != loads_.end();) {
        if (it->frame <= frameCount_) {
            due.push_back(std::move(*it));
            it = loads_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& load : due) {
        LoadNow(load.name);
        EngineCallback::Run([&load] { load.op->Complete(); });
    }
    // Destroys asked for while the old scene was torn down name objects that are about to be
    // freed with the graveyard: they must not wait for the next frame.
    runDestroys();
    // The frames of routines stopped with their components may still point at them.
    DropStoppedRoutines();
    graveyard_.clear();
}

void Engine::LoadNow(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return;
    }
    DropStoppedRoutines();
    active_->DestroyAll();
    active_ = std::make_unique<Scene>(name);
    auto build = it->second;
    EngineCallback::Run(build);
}

}  // namespace VornEngine
