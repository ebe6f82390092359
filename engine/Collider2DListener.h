#pragma once
// Implemented by a component that hears the 2-D contacts of the colliders on its object. The
// physics step calls these on every component of the object that implements them, enabled or
// not, after the step has found all contacts. Enter comes at the first step of a contact, Stay
// at each later step, Exit at the first step without it (also when one side was disabled or
// destroyed: a destroyed other reads as nullptr). Each call runs protected: an exception is
// logged and the next call goes on.
#include <memory>

namespace VornEngine {

class Collider2D;
class Collision2D;

class Collider2DListener {
public:
    virtual ~Collider2DListener() = default;
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    virtual void OnCollisionEnter2D(const std::shared_ptr<Collision2D>& /*collision*/) {}
    virtual void OnCollisionStay2D(const std::shared_ptr<Collision2D>& /*collision*/) {}
    virtual void OnCollisionExit2D(const std::shared_ptr<Collision2D>& /*collision*/) {}
};

}  // namespace VornEngine
