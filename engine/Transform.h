#pragma once
// Position and place in the hierarchy of one scene object. The hierarchy itself (parent and
// children) is owned by the GameObjects; Transform is the view of it that scripts use.
#include <string_view>

#include "engine/Quaternion.h"
#include "engine/Vector.h"

namespace VornEngine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject* owner) : owner_(owner) {}

    SceneObject* sceneObject() const { return owner_; }
    Transform* parent() const;
    // Moves the object under `parent` (nullptr: to the root of its scene), keeping its local
    // placement, or with `keepWorld` its world position, rotation and scale (as far as the new
    // parents' scale allows: a zero scale on the way keeps the local scale).
    void SetParent(Transform* parent);
    void SetParent(Transform* parent, bool keepWorld);
    int childCount() const;
    Transform* GetChild(int index) const;
    // A descendant by its path of names separated by "/", or nullptr.
    Transform* Find(std::string_view path) const;

    Vector3 localPosition;
    Vector3 localScale{1, 1, 1};
    Vector3 localEulerAngles;  // degrees, applied about z, then x, then y

    Quaternion localRotation() const { return Quaternion::Euler(localEulerAngles); }
    void SetLocalRotation(Quaternion q) { localEulerAngles = q.eulerAngles(); }

    // World placement, worked out through the parents. The world scale ignores the skew that a
    // rotated parent with an uneven scale gives.
    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 lossyScale() const;
    // Turns the object by `degrees` about the world axis `axis` through the world point `point`:
    // its position moves on the circle about the point and its rotation turns with it.
    void RotateAround(Vector3 point, Vector3 axis, float degrees);

    // A point from this transform's local space to world space, and back.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    SceneObject* owner_;
};

}  // namespace VornEngine
