/*
 * Keeps a tree of transforms that store local position, rotation and scale and derive the world
 * pose on demand. `Pose` computes and caches it, asking the parent first; setters write local
 * values and then call `Moved`, while `MarkStale` drops the cache and passes the change to the
 * children. World-space setters convert into the parent's space before storing. Changes to the
 * tree's links also stamp the root with a new version.
 */
#include "engine/scene/transform.hpp"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

// translate(p) * rotate(r) * scale(s), written out: the rotation's columns scaled, then the offset.
glm::mat4 LocalMatrix(Vector3 p, Quaternion r, Vector3 s) {
    const glm::mat3 rotation = glm::mat3_cast(r);
    return {glm::vec4(rotation[0] * s.x, 0), glm::vec4(rotation[1] * s.y, 0), glm::vec4(rotation[2] * s.z, 0),
            glm::vec4(p, 1)};
}

// a * b for matrices whose last rows are (0, 0, 0, 1): the terms that row would add are zeros.
glm::mat4 AffineProduct(const glm::mat4& a, const glm::mat4& b) {
    glm::mat4 m;
    for (int i = 0; i < 3; ++i) m[i] = a[0] * b[i][0] + a[1] * b[i][1] + a[2] * b[i][2];
    m[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
    return m;
}

}  // namespace

const Transform::WorldPose& Transform::Pose() const {
    if (!worldCurrent) {
        const glm::mat4 local = LocalMatrix(localPosition, localRotation, localScale);
        if (parent) {
            const WorldPose& above = parent->Pose();
            worldPose.matrix = AffineProduct(above.matrix, local);
            // Rotation is composed apart from the matrix, whose columns also carry scale.
            worldPose.rotation = above.rotation * localRotation;
        } else {
            worldPose.matrix = local;
            worldPose.rotation = localRotation;
        }
        worldCurrent = true;
    }
    return worldPose;
}

void Transform::MarkStale() {
    worldCurrent = false;
    for (Transform* child : children) child->Moved();
}

// Only the parent's pose is needed, so this object's own cache may stay stale. Under an unrotated
// parent at (10, 0, 0) with scale 2, local (1, 0, 0) gives (12, 0, 0).
Vector3 Transform::Position() const {
    return parent ? Vector3(parent->Pose().matrix * glm::vec4(localPosition, 1)) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
    Moved();
}

Quaternion Transform::Rotation() const {
    return Pose().rotation;
}

void Transform::SetRotation(Quaternion world) {
    // World rotation is parent * local, so local is the parent's inverse * world. Normalizing
    // stops rounding from building up over repeated sets.
    localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world);
    Moved();
}

// Multiplies scales axis by axis up the chain and ignores the rotations between them, so under
// rotated, unevenly scaled parents it only approximates the real scale.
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
    // The length is squared: a point closer than 1e-6 units gives no usable direction, and the
    // rotation is left as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    return Pose().matrix;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return Vector3(Pose().matrix * glm::vec4(local, 1));
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return Vector3(glm::inverse(Pose().matrix) * glm::vec4(world, 1));
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parent) return;
    // Checked before anything changes, so a refused call leaves the tree as it was; the walk also
    // catches `newParent` being this transform.
    for (const Transform* p = newParent; p; p = p->parent)
        if (p == this) throw std::invalid_argument("a transform cannot become a child of its own descendant");
    // These four are read while the old parent is still linked, since afterwards they would answer
    // for the new one.
    const bool wasActive = Owner().ActiveInHierarchy();
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    if (parent) {
        std::erase(parent->children, this);
        // Stamps the old tree's root, which can be reached from here only until `parent` is
        // replaced.
        TreeChanged(*parent);
    }
    parent = newParent;
    if (parent) parent->children.push_back(this);
    TreeChanged(*this);
    Moved();
    if (keepWorldPose) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1);
        SetLocalScale(worldScale / glm::max(parentScale, Vector3(1e-12f)));
    }
    Owner().RefreshActive();
    if (wasActive != Owner().ActiveInHierarchy() && !Owner().IsTemplate())
        Owner().GetWorld().OnActiveChanged(Owner(), wasActive);
}

// For a copy that has no parent yet: nothing is unlinked from an old parent or checked for cycles.
void Transform::LinkCopyUnder(Transform& copiedParent) {
    parent = &copiedParent;
    copiedParent.children.push_back(this);
    TreeChanged(copiedParent);
    MarkStale();
}

void Transform::DetachFromParent() {
    if (!parent) return;
    std::erase(parent->children, this);
    TreeChanged(*parent);
    parent = nullptr;
    TreeChanged(*this);
    Moved();
}

std::uint64_t Transform::TreeVersion() const {
    // A change to the tree stamps only its root, so the version is read there whichever member is
    // asked.
    const Transform* root = this;
    while (root->parent) root = root->parent;
    return root->treeVersion;
}

void Transform::TreeChanged(Transform& member) {
    Transform* root = &member;
    while (root->parent) root = root->parent;
    root->treeVersion = ++lastTreeVersion;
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
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent)
        if (t == &other) return true;
    return false;
}

}  // namespace engine
