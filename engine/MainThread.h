#pragma once
// The main-thread post queue: callable from any thread, FIFO, drained once per frame.
#include <functional>

namespace VornEngine {

class MainThread {
public:
    static void Post(std::function<void()> fn);
    // Runs what was posted before the call (items posted meanwhile wait for the next drain);
    // an item that throws is logged and the next one runs.
    static void Drain();
    static bool IsMainThread();
    // Makes the calling thread the main thread (the engine's first use does it).
    static void Adopt();
    static size_t Pending();
    static void Clear();
};

}  // namespace VornEngine
