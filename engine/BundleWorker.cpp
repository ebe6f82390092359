/*
 * Runs queued jobs one at a time on a background thread that Queue starts when there is none. One
 * mutex guards the queue, the flags and the thread handle. The wake condition tells the thread of
 * a job or a stop, and idle lets Flush look again.
 */
#include "engine/BundleWorker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/EngineCallback.h"

namespace VornEngine {
namespace {

struct Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    bool running = false;  // a job is under way
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::thread thread;

    // A process that ends without the engine's shutdown still joins the thread.
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }

    void Run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !jobs.empty(); });
                // Stopping wins over waiting jobs, so the thread can end with the queue not empty.
                if (stopping) return;
                job = std::move(jobs.front());
                jobs.pop_front();
                running = true;
            }
            // Runs without the lock, so a job may itself call Queue.
            EngineCallback::Run(job);
            {
                std::lock_guard lock(mutex);
                running = false;
            }
            idle.notify_all();
        }
    }
};

Worker& worker() {
    static Worker w;
    return w;
}

}  // namespace

void BundleWorker::Queue(std::function<void()> job) {
    Worker& w = worker();
    std::lock_guard lock(w.mutex);
    w.jobs.push_back(std::move(job));
    // True before the first job and again after Stop has moved the thread away.
    if (!w.thread.joinable()) {
        w.stopping = false;
        w.thread = std::thread([&w] { w.Run(); });
    }
    w.wake.notify_one();
}

void BundleWorker::Stop() {
    Worker& w = worker();
    std::thread thread;
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(w.mutex);
        w.stopping = true;
        dropped.swap(w.jobs);
        // Taken out so that the join happens without the lock, which Run needs once its job ends.
        thread = std::move(w.thread);
    }
    w.wake.notify_all();
    if (thread.joinable()) thread.join();
    w.idle.notify_all();
}

void BundleWorker::Flush() {
    Worker& w = worker();
    std::unique_lock lock(w.mutex);
    // An empty queue is not enough: Run removes a job before running it, hence the running flag.
    w.idle.wait(lock, [&w] { return w.stopping || !w.thread.joinable() || (w.jobs.empty() && !w.running); });
}

}  // namespace VornEngine
