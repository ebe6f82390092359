/*
 * Collects messages in a mutex-guarded vector and hands them to scene objects in batches. Deliver
 * swaps the whole batch out under the lock and works through it unlocked, so a receiver can call
 * Send without deadlock.
 */
#include "engine/NativeMessages.h"

#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/MessageReceiver.h"
#include "engine/SceneObject.h"

namespace VornEngine {

namespace {

struct Message {
    std::string object, method, text;
};

std::mutex queueMutex;
std::vector<Message> queue;

}  // namespace

void NativeMessages::Send(std::string objectName, std::string methodName, std::string text) {
    std::lock_guard lock(queueMutex);
    queue.push_back({std::move(objectName), std::move(methodName), std::move(text)});
}

void NativeMessages::Deliver() {
    // Most frames bring no message: nothing is allocated then.
    std::vector<Message> due;
    {
        std::lock_guard lock(queueMutex);
        if (queue.empty()) return;
        due.swap(queue);
    }
    for (Message& m : due) {
        // Looked up for each message, since an earlier delivery may have changed which object is
        // found.
        SceneObject* object = SceneObject::Find(m.object);
        if (!object) {
            Log::Error("native message " + m.method + ": no active object named '" + m.object + "'");
            continue;
        }
        // Zero means that no method was called; one that threw is counted and causes no error
        // here.
        if (MessageReceiver::SendTo(object, m.method, m.text) == 0)
            Log::Error("native message: object '" + m.object + "' has no receiver for " + m.method);
    }
}

size_t NativeMessages::Pending() {
    std::lock_guard lock(queueMutex);
    return queue.size();
}

// A batch that Deliver has already swapped out is not affected and is still delivered.
void NativeMessages::Clear() {
    std::lock_guard lock(queueMutex);
    queue.clear();
}

}  // namespace VornEngine
