#pragma once
// Messages from the app's native side to a method of a named scene object, as one string each.
// Send queues a message from any thread; the frame loop delivers the queue on the main thread
// once per frame, after the pollers, in the order sent: each message goes to the first active
// object of that name in the loaded scenes, to every component of it that offers the method
// (MessageReceiver). A message for an object that is not there, or whose object has no
// component offering the method, is logged as an error and dropped.
#include <cstddef>
#include <string>

namespace VornEngine {

class NativeMessages {
public:
    // Any thread.
    static void Send(std::string objectName, std::string methodName, std::string text);
    // Main thread (the frame loop): delivers what was sent before the call; what the deliveries
    // send waits for the next frame.
    static void Deliver();
    static size_t Pending();
    // Drops what is queued (engine reset).
    static void Clear();
};

}  // namespace VornEngine
