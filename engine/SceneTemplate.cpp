#include "engine/SceneTemplate.h"

#include "engine/SceneObject.h"

namespace VornEngine {
namespace {

SceneObject* Build(const TemplateNode& node, SceneObject* parent) {
    SceneObject* object = SceneObject::Create(node.name, parent);
    for (auto& child : node.children) Build(child, object);
    // Children first, so that an inactive parent does not change what they were built as.
    object->SetActive(node.active);
    return object;
}

}  // namespace

SceneObject* SceneTemplate::Instantiate(SceneObject* parent) const {
    if (IsDestroyed()) return nullptr;
    return Build(root_, parent);
}

}  // namespace VornEngine
