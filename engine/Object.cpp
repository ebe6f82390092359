#include "engine/Object.h"

#include "engine/Engine.h"

namespace VornEngine {
namespace {
int32_t nextInstanceId = 0;
}

// Runtime objects get negative identifiers, as the engine's scripts expect of created objects.
Object::Object() : instanceId_(--nextInstanceId), lifeline_(std::make_shared<Lifeline>()) {
    lifeline_->object = this;
}

Object::~Object() {
    lifeline_->object = nullptr;
}

void Object::Destroy(Object* object) {
    if (!object || object->IsDestroyed() || object->destroyRequested_) return;
    object->destroyRequested_ = true;
    Engine::Get().RequestDestroy(object);
}

void Object::DestroyAtOnce(Object* object) {
    if (!object || object->IsDestroyed()) return;
    object->DestroyNow();
}

}  // namespace VornEngine
