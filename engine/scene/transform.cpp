#include "engine/scene/transform.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

glm::mat4 LocalMatrix(Vector3 p, Quaternion r, Vector3 s) {
    return glm::translate(glm::mat4(1), p) * glm::mat4_cast(r) * glm::scale(glm::mat4(1), s);
}

glm::mat4 WorldMatrix(const Transform& t) {
    glm::mat4 m = LocalMatrix(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        m = LocalMatrix(p->LocalPosition(), p->LocalRotation(), p->LocalScale()) * m;
    return m;
}

}  // namespace

Vector3 Transform::Position() const {
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const {
    Quaternion q = localRotation;
    for (const Transform* p = parent; p; p = p->parent) q = p->localRotation * q;
    return q;
}

void Transform::SetRotation(Quaternion world) {
    localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world);
}

Vector3 Transform::LossyScale() const {
    Vector3 s = localScale;
    for (const Transform* p = parent; p; p = p->parent) s *= p->localScale;
    return s;
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    const Vector3 dir = worldPoint - Position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    return WorldMatrix(*this);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return Vector3(WorldMatrix(*this) * glm::vec4(local, 1));
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return Vector3(glm::inverse(WorldMatrix(*this)) * glm::vec4(world, 1));
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parent) return;
    for (const Transform* p = newParent; p; p = p->parent)
        if (p == this) throw std::invalid_argument("a transform cannot become a child of its own descendant");
    const bool wasActive = Owner().ActiveInHierarchy();
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    if (parent) std::erase(parent->children, this);
    parent = newParent;
    if (parent) parent->children.push_back(this);
    if (keepWorldPose) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1);
        localScale = worldScale / glm::max(parentScale, Vector3(1e-12f));
    }
    Owner().RefreshActive();
    if (wasActive != Owner().ActiveInHierarchy() && !Owner().IsTemplate())
        Owner().GetWorld().OnActiveChanged(Owner(), wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) throw std::out_of_range("child index out of range");
    return children[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children)
        if (c->Owner().Name() == childName) return c;
    return nullptr;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent) t = t->parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == &other) return true;
    return false;
}

}  // namespace engine
