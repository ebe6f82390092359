#pragma once
// Position and place in the hierarchy of one scene object. The hierarchy itself (parent and
// children) is owned by the GameObjects; Transform is the view of it that scripts use.
#include <string_view>

#include "engine/Vector.h"

namespace VornEngine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject* owner) : owner_(owner) {}

    SceneObject* sceneObject() const { return owner_; }
    Transform* parent() const;
    // Moves the object under `parent` (nullptr: to the root of its scene).
    void SetParent(Transform* parent);
    int childCount() const;
    Transform* GetChild(int index) const;
    // A descendant by its path of names separated by "/", or nullptr.
    Transform* Find(std::string_view path) const;

    Vector3 localPosition;
    Vector3 localScale{1, 1, 1};
    Vector3 localEulerAngles;

private:
    SceneObject* owner_;
};

}  // namespace VornEngine
