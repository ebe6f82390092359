#include "engine/WorkerThreads.h"

#include <atomic>
#include <list>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace VornEngine {
namespace {

// Every thread started, until it is joined. Finished ones are joined when the next one starts,
// so the list stays as short as the jobs in flight.
class Registry {
public:
    static Registry& Get() {
        static Registry registry;
        return registry;
    }

    void Start(std::function<void()> body) {
        std::lock_guard lock(mutex_);
        for (auto it = list_.begin(); it != list_.end();) {
            if ((*it)->done) {
                (*it)->thread.join();
                it = list_.erase(it);
            } else {
                ++it;
            }
        }
        auto worker = std::make_unique<Worker>();
        Worker* w = worker.get();
        w->thread = std::thread([w, body = std::move(body)] {
            body();
            w->done = true;
        });
        list_.push_back(std::move(worker));
    }

    void JoinAll() {
        for (;;) {
            std::list<std::unique_ptr<Worker>> taken;
            {
                std::lock_guard lock(mutex_);
                taken.swap(list_);
            }
            if (taken.empty()) return;
            for (auto& w : taken) w->thread.join();
        }
    }

    size_t Count() {
        std::lock_guard lock(mutex_);
        return list_.size();
    }

    ~Registry() { JoinAll(); }

private:
    struct Worker {
        std::thread thread;
        std::atomic<bool> done{false};
    };
    std::mutex mutex_;
    std::list<std::unique_ptr<Worker>> list_;
};

}  // namespace

void WorkerThreads::Start(std::function<void()> body) {
    // The engine is reached from the main thread only: the hook is set up on the first start
    // made there, and every start after it is covered.
    if (MainThread::IsMainThread()) {
        static const int shutdownHook = Engine::Get().AddShutdownHook([] { JoinAll(); });
        (void)shutdownHook;
    }
    Registry::Get().Start(std::move(body));
}

void WorkerThreads::JoinAll() {
    Registry::Get().JoinAll();
}

size_t WorkerThreads::Count() {
    return Registry::Get().Count();
}

void WorkerThreads::LogFailure(const char* what) {
    Log::Error(std::string("[WorkerThreads]: ") + what);
}

}  // namespace VornEngine
