/*
 * Computes world placement on demand by walking up the parents, and moves objects between parents.
 * Only local position, scale and Euler angles are stored, so a change to a parent shows in its
 * descendants at the next read. The world setters convert through the parents as they stand at the
 * time of the call.
 */
#include "engine/Transform.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace VornEngine {

Transform* Transform::parent() const {
    return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (!keepWorld) return SetParent(parent);
    // World values are read before the move, because the parents they come from change with it.
    const Vector3 position = this->position(), scale = lossyScale();
    const Quaternion rotation = this->rotation();
    SetParent(parent);
    if (this->parent() != parent) return;  // refused: nothing moved
    SetRotation(rotation);
    SetPosition(position);
    if (parent) {
        const Vector3 above = parent->lossyScale();
        // World scale 6 under a parent scale of 2 gives a local 3; a zero parent scale or an
        // overflowing quotient keeps the local value.
        auto ratio = [](float world, float parentScale, float local) {
            return parentScale != 0 && std::isfinite(world / parentScale) ? world / parentScale : local;
        };
        localScale = {ratio(scale.x, above.x, localScale.x), ratio(scale.y, above.y, localScale.y),
                      ratio(scale.z, above.z, localScale.z)};
    } else {
        localScale = scale;
    }
}

void Transform::SetParent(Transform* parent) {
    SceneObject* newParent = parent ? parent->owner_ : nullptr;
    // A destroyed object is out of the hierarchy and stays out; nothing moves under one.
    if (owner_->IsDestroyed() || (newParent && newParent->IsDestroyed())) return;
    // Already in place, so the order among siblings is kept. An object with neither parent nor
    // scene goes on, to be added as a root.
    if (newParent == owner_->parent_ && (newParent || owner_->scene_)) return;
    // The walk starts at the new parent itself, so an object is also refused as its own parent.
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == owner_) return;  // a parent cannot move under its own child
    Scene* scene = owner_->scene();
    // From here self holds the object until a child list or a scene's roots take it over.
    auto self = owner_->Detach();
    if (newParent) {
        owner_->parent_ = newParent;
        newParent->children_.push_back(std::move(self));
    } else {
        (scene ? scene : Engine::Get().activeScene())->AddRoot(std::move(self));
    }
    owner_->RefreshActiveTree();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then shift: with position 1, scale 2 and no rotation, x = 3 becomes 7.
    Vector3 p = localPosition + localRotation() * Vector3::Scale(localScale, local);
    const Transform* up = parent();
    return up ? up->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* up = parent();
    Vector3 p = up ? up->InverseTransformPoint(world) : world;
    // Undoes those steps in reverse, after the parents' own: 7 - 1 = 6, then 6 / 2 = 3. An axis
    // with zero scale yields 0.
    p = Quaternion::Inverse(localRotation()) * (p - localPosition);
    auto div = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {div(p.x, localScale.x), div(p.y, localScale.y), div(p.z, localScale.z)};
}

Vector3 Transform::position() const {
    const Transform* up = parent();
    return up ? up->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* up = parent();
    localPosition = up ? up->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    const Transform* up = parent();
    return up ? up->rotation() * localRotation() : localRotation();
}

void Transform::SetRotation(Quaternion world) {
    const Transform* up = parent();
    SetLocalRotation(up ? Quaternion::Inverse(up->rotation()) * world : world);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    // Half a turn about z through the origin takes (1, 0, 0) to (-1, 0, 0).
    SetPosition(point + turn * (position() - point));
    SetRotation(turn * rotation());
}

Vector3 Transform::lossyScale() const {
    const Transform* up = parent();
    return up ? Vector3::Scale(up->lossyScale(), localScale) : localScale;
}

int Transform::childCount() const {
    return static_cast<int>(owner_->children_.size());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner_->children_[static_cast<size_t>(index)]->transform_;
}

Transform* Transform::Find(std::string_view path) const {
    // "a/b" looks for a child a, then for b under it. The first live child of a name is taken,
    // with no return to a later namesake; an empty path gives this transform itself.
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (auto& child : at->owner_->children_)
            if (!child->IsDestroyed() && child->name_ == name) {
                next = &child->transform_;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

}  // namespace VornEngine
