/*
 * Copies a tree of scene objects with their components. CopyTree reserves a handle for each copy,
 * clones everything while activeRemap is set, then links the new transforms into the same
 * hierarchy. InstantiateAt wraps this in a batch, so creation callbacks wait until the tree is
 * linked and posed.
 */
#include <unordered_map>

#include "engine/log/trace.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

// Active while a tree is being copied: source handle serial -> handle of its copy.
const std::unordered_map<uint64_t, Handle>* activeRemap = nullptr;

void TraceSpawn(const SceneObject& source, const SceneObject& copy) {
    if (!Trace::Enabled() || copy.IsTemplate()) return;
    const Vector3 p = copy.GetTransform().Position();
    Trace::Emit("spawn", {{"template", source.Name()}, {"obj", copy.Name()}, {"pos", {p.x, p.y, p.z}}});
}

}  // namespace

namespace detail {

// Handles to things outside the copied tree come back unchanged, so the copy refers to the same
// outside object as its source. If serial 5 is a child in the tree and 40 is not, 5 becomes its
// copy's handle and 40 stays.
Handle RemapHandle(Handle h) {
    if (!activeRemap || h.serial == 0) return h;
    auto it = activeRemap->find(h.serial);
    return it == activeRemap->end() ? h : it->second;
}

}  // namespace detail

SceneObject& World::CopyTree(const SceneObject& source, Transform* parent) {
    std::vector<SceneObject*> sourceTree;
    // Inactive children are included. Parents come before their children, so index 0 is the root
    // here and in copies.
    Subtree(const_cast<SceneObject&>(source), sourceTree, false);

    // Reserve every copy's handle first, so handles between copied components can be remapped.
    std::unordered_map<uint64_t, Handle> remap;
    for (SceneObject* o : sourceTree) {
        // The slot holds null until the clone exists, so resolving a reserved handle before then
        // gives null.
        remap[o->handle.serial] = AllocateSlot(nullptr);
        for (auto& c : o->components)
            if (c->IsAlive()) remap[c->handle.serial] = AllocateSlot(nullptr);
    }

    std::vector<SceneObject*> copies;
    // A global seen by every RemapHandle call, so it must be reset on both the normal and the
    // throwing path; remap dies with this function.
    activeRemap = &remap;
    try {
        for (SceneObject* src : sourceTree) {
            objects.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this)));
            SceneObject& copy = *objects.back();
            copy.handle = remap.at(src->handle.serial);
            slots[copy.handle.slot].object = &copy;
            copy.SetName(src->Name());
            copy.tag = src->tag;
            copy.layer = src->layer;
            copy.activeSelf = src->activeSelf;
            copy.sceneId = activeScene;
            copy.isTemplate = templateDepth > 0;
            for (auto& c : src->components) {
                if (!c->IsAlive()) continue;
                std::unique_ptr<Component> clone;
                if (c.get() == src->transform) {
                    clone = std::make_unique<Transform>(*src->transform);
                    copy.transform = static_cast<Transform*>(clone.get());
                    // Transforms skip Register and the batch, so owner and created are set by
                    // hand.
                    clone->created = true;
                    clone->owner = &copy;
                } else if (c->cloner) {
                    clone = c->cloner(*c);
                    // Carried over so that the copy can itself be copied.
                    clone->cloner = c->cloner;
                } else {
                    throw std::logic_error("component " + detail::TypeName(typeid(*c)) + " cannot be copied");
                }
                clone->handle = remap.at(c->handle.serial);
                slots[clone->handle.slot].object = clone.get();
                Component& installed = *clone;
                copy.components.push_back(std::move(clone));
                if (&installed != copy.transform) {
                    Register(copy, installed);
                    // Only EndBatch drains this list, so the caller must have opened a batch.
                    if (!copy.isTemplate) batch.push_back(&installed);
                }
            }
            copies.push_back(&copy);
        }
    } catch (...) {
        activeRemap = nullptr;
        throw;
    }
    activeRemap = nullptr;

    // Starts at 1 because the root's parent lies outside the copied tree; every other parent has
    // an entry in remap.
    for (size_t i = 1; i < sourceTree.size(); ++i) {
        Transform* srcParent = sourceTree[i]->transform->Parent();
        auto* parentCopy = static_cast<SceneObject*>(Resolve(remap.at(srcParent->Owner().handle.serial)));
        copies[i]->transform->LinkCopyUnder(*parentCopy->transform);
    }
    SceneObject& root = *copies.front();
    root.RefreshActive();
    if (parent) root.transform->SetParent(parent, false);
    return root;
}

SceneObject& World::Instantiate(const SceneObject& source, Transform* parent) {
    return InstantiateAt(source, nullptr, parent);
}

SceneObject& World::Instantiate(const SceneObject& source, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    const std::pair<Vector3, Quaternion> pose{position, rotation};
    return InstantiateAt(source, &pose, parent);
}

SceneObject& World::InstantiateAt(const SceneObject& source, const std::pair<Vector3, Quaternion>* pose,
                                  Transform* parent) {
    BeginBatch();
    SceneObject* root = nullptr;
    try {
        root = &CopyTree(source, parent);
        // Applied after parenting and before EndBatch, so OnCreate already sees the final pose.
        if (pose) root->transform->SetPositionAndRotation(pose->first, pose->second);
    } catch (...) {
        // Keeps batchDepth balanced; otherwise later components would wait in the batch and never
        // get their creation call.
        EndBatch();
        throw;
    }
    EndBatch();
    TraceSpawn(source, *root);
    return *root;
}

}  // namespace engine
