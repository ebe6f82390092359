#pragma once
// Base of every engine object: a signed 32-bit instance identifier and a destroyed state.
// A Lifeline outlives its object so that handles (C++ and Lua) can test whether it is gone.
#include <cstdint>
#include <memory>

namespace VornEngine {

class Object;

struct Lifeline {
    Object* object = nullptr;  // cleared when the object is destroyed
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int32_t instanceId() const { return instanceId_; }
    // True once the object has been destroyed (its OnDestroy has run).
    bool IsDestroyed() const { return lifeline_->object == nullptr; }
    const std::shared_ptr<Lifeline>& lifeline() const { return lifeline_; }

    // Destroys the object at the end of the current frame.
    static void Destroy(Object* object);
    // Destroys the object now.
    static void DestroyAtOnce(Object* object);

protected:
    // Called by the engine when the object is destroyed; subclasses run their teardown here.
    virtual void DestroyNow() { MarkDestroyed(); }
    void MarkDestroyed() { lifeline_->object = nullptr; }

private:
    friend class Engine;
    int32_t instanceId_;
    bool destroyRequested_ = false;
    std::shared_ptr<Lifeline> lifeline_;
};

// A weak reference to an engine object that knows when the object is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* object) : lifeline_(object ? object->lifeline() : nullptr), object_(object) {}
    T* get() const { return lifeline_ && lifeline_->object ? object_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& other) const { return get() == other.get(); }

private:
    std::shared_ptr<Lifeline> lifeline_;
    T* object_ = nullptr;
};

}  // namespace VornEngine
