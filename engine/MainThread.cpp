/*
 * A mutex-guarded deque carries callables from posting threads to the thread that drains them.
 * Drain holds the lock only while it counts or takes an item, never while one runs, so a running
 * item can post or clear without deadlock.
 */
#include "engine/MainThread.h"

#include <deque>
#include <mutex>
#include <thread>

#include "engine/EngineCallback.h"

namespace VornEngine {
namespace {

struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> items;
    // Until Adopt is called, the main thread is whichever thread first reached queue().
    std::thread::id mainId = std::this_thread::get_id();
};

Queue& queue() {
    static Queue q;
    return q;
}

}  // namespace

void MainThread::Post(std::function<void()> fn) {
    auto& q = queue();
    std::lock_guard lock(q.mutex);
    q.items.push_back(std::move(fn));
}

void MainThread::Drain() {
    auto& q = queue();
    size_t count;
    {
        std::lock_guard lock(q.mutex);
        count = q.items.size();
    }
    for (size_t i = 0; i < count; ++i) {
        std::function<void()> fn;
        {
            std::lock_guard lock(q.mutex);
            // An item just run may have called Clear, leaving fewer items than were counted.
            if (q.items.empty()) return;
            fn = std::move(q.items.front());
            q.items.pop_front();
        }
        EngineCallback::Run(fn);
    }
}

bool MainThread::IsMainThread() {
    return std::this_thread::get_id() == queue().mainId;
}

void MainThread::Adopt() {
    queue().mainId = std::this_thread::get_id();
}

size_t MainThread::Pending() {
    auto& q = queue();
    std::lock_guard lock(q.mutex);
    return q.items.size();
}

void MainThread::Clear() {
    auto& q = queue();
    // Declared outside the locked block, so the dropped callables are destroyed after the mutex is
    // released and their destructors may post.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(q.mutex);
        dropped.swap(q.items);
    }
}

}  // namespace VornEngine
