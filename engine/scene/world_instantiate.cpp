/*
 * Copies a tree of scene objects, on request into the memory of an earlier copy of the same source
 * that was destroyed. Every public form ends in InstantiateAt, which opens a batch, lets CopyTree
 * build and parent the tree, sets the pose and closes the batch, so the queued components reach
 * RunCreation with the tree whole and placed. Reusable memory waits in parked under the source's
 * handle serial; Compact puts it there and TakeParked takes it out.
 */
#include <algorithm>
#include <utility>

#include "engine/log/trace.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

// Source handle serial -> handle of its copy, sorted by serial.
using Remap = std::vector<std::pair<uint64_t, Handle>>;

// Active while a tree is being copied.
const Remap* activeRemap = nullptr;

// A binary search, so the remap must already be sorted by serial. Gives null for a serial outside
// the copied tree.
const std::pair<uint64_t, Handle>* Find(const Remap& remap, uint64_t serial) {
    auto it = std::lower_bound(remap.begin(), remap.end(), serial,
                               [](const auto& entry, uint64_t key) { return entry.first < key; });
    return it != remap.end() && it->first == serial ? &*it : nullptr;
}

// Only for objects of the tree being copied: the entry must exist, as it is used without a check.
Handle CopyOf(const Remap& remap, const Object& source) {
    return Find(remap, source.GetHandle().serial)->second;
}

void TraceSpawn(const SceneObject& source, const SceneObject& copy) {
    if (!Trace::Enabled() || copy.IsTemplate()) return;
    const Vector3 p = copy.GetTransform().Position();
    Trace::Emit("spawn", {{"template", source.Name()}, {"obj", copy.Name()}, {"pos", {p.x, p.y, p.z}}});
}

}  // namespace

namespace detail {

// A handle to something inside the copied tree turns into the handle of its copy, while one to an
// outside object still names that object. With no copy under way every handle comes back as it
// was.
Handle RemapHandle(Handle h) {
    if (!activeRemap || h.serial == 0) return h;
    const auto* entry = Find(*activeRemap, h.serial);
    return entry ? entry->second : h;
}

}  // namespace detail

// Compares two walks in the same order. The shape holds two numbers for each object, components
// then children: a root with two components and one child that has a single component reads 2, 1,
// 1, 0, with three entries in classes.
bool World::Fits(const Parked& parked, std::span<SceneObject* const> sourceTree) {
    if (parked.objects.size() != sourceTree.size()) return false;
    size_t shape = 0;
    size_t component = 0;
    for (const SceneObject* src : sourceTree) {
        size_t count = 0;
        for (auto& c : src->components) {
            if (!c->IsAlive()) continue;
            ++count;
            // A transform is copied as a plain one.
            const std::type_index copied = c.get() == src->transform ? typeid(Transform) : typeid(*c);
            if (component >= parked.classes.size() || parked.classes[component++] != copied) return false;
        }
        if (parked.shape[shape++] != count || parked.shape[shape++] != src->transform->children.size())
            return false;
    }
    return component == parked.classes.size();
}

// Tries only the copy parked last. The source may have changed since that one was parked, so the
// shape is tested again; on a mismatch its memory is freed and the caller allocates as usual.
bool World::TakeParked(const SceneObject& source, std::span<SceneObject* const> sourceTree, Parked& out) {
    auto it = parked.find(source.handle.serial);
    if (it == parked.end() || it->second.empty()) return false;
    out = std::move(it->second.back());
    it->second.pop_back();
    if (Fits(out, sourceTree)) return true;
    Free(out);
    spareParked.push_back(std::move(out));
    return false;
}

// Parked objects are still whole and are deleted, but their components were already destructed
// when parked, so only raw memory is left to give back.
void World::Free(Parked& parked) {
    for (SceneObject* o : parked.objects) delete o;
    for (void* storage : parked.storage) ::operator delete(storage);
    parked.Clear();
}

SceneObject& World::CopyTree(const SceneObject& source, Transform* parent, bool reuse) {
    std::vector<SceneObject*> sourceTree = objectLists.Take();
    Subtree(const_cast<SceneObject&>(source), sourceTree, false);
    Parked storage;
    const bool reusing = reuse && TakeParked(source, sourceTree, storage);
    size_t nextObject = 0;
    size_t nextStorage = 0;

    // Reserve every copy's handle first, so handles between copied components can be remapped.
    Remap remap = remapLists.Take();
    for (SceneObject* o : sourceTree) {
        remap.emplace_back(o->handle.serial, AllocateSlot(nullptr));
        for (auto& c : o->components)
            if (c->IsAlive()) remap.emplace_back(c->handle.serial, AllocateSlot(nullptr));
    }
    // Find needs this order, and the walk through the tree need not meet serials in ascending
    // order.
    std::sort(remap.begin(), remap.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<SceneObject*> copies = objectLists.Take();
    // RemapHandle reads this while components are cloned. It points at a local, so it has to be
    // cleared on the normal way out and in the catch.
    activeRemap = &remap;
    try {
        for (size_t i = 0; i < sourceTree.size(); ++i) {
            const SceneObject* src = sourceTree[i];
            SceneObject* shell = nullptr;
            if (reusing) {
                // Made anew in place, keeping only its component list's memory.
                shell = storage.objects[nextObject++];
                auto list = std::move(shell->components);
                shell->~SceneObject();
                new (shell) SceneObject(*this);
                shell->components = std::move(list);
            } else {
                shell = new SceneObject(*this);
            }
            objects.push_back(std::unique_ptr<SceneObject>(shell));
            SceneObject& copy = *objects.back();
            copy.handle = CopyOf(remap, *src);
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
                void* at = reusing ? storage.storage[nextStorage] : nullptr;
                if (c.get() == src->transform) {
                    clone.reset(at ? new (at) Transform(*src->transform) : new Transform(*src->transform));
                    // nextObject has already moved past this object, so its child list is one
                    // back: index 2 for the third object.
                    if (at)
                        static_cast<Transform&>(*clone).children =
                            std::move(storage.childLists[nextObject - 1]);
                    copy.transform = static_cast<Transform*>(clone.get());
                    // A transform is neither registered nor put in the batch, so nothing later
                    // would mark it created.
                    clone->created = true;
                    clone->owner = &copy;
                } else if (c->cloner) {
                    clone.reset(c->cloner(*c, at));
                    clone->cloner = c->cloner;
                } else {
                    throw std::logic_error("component " + detail::TypeName(typeid(*c)) + " cannot be copied");
                }
                // Advanced only once the clone exists: if the cloner throws, the block still
                // counts as unused and the catch frees it.
                if (at) ++nextStorage;
                clone->handle = CopyOf(remap, *c);
                slots[clone->handle.slot].object = clone.get();
                Component& installed = *clone;
                copy.components.push_back(std::move(clone));
                if (&installed != copy.transform) {
                    Register(copy, installed);
                    // Components of a template are registered but get no creation call.
                    if (!copy.isTemplate) batch.push_back(&installed);
                }
            }
            copies.push_back(&copy);
        }
    } catch (...) {
        activeRemap = nullptr;
        if (reusing) {
            // What the copy took is the world's now; the rest goes.
            storage.objects.erase(storage.objects.begin(), storage.objects.begin() + nextObject);
            storage.storage.erase(storage.storage.begin(), storage.storage.begin() + nextStorage);
            Free(storage);
        }
        throw;
    }
    activeRemap = nullptr;

    // Links wait until all the copies exist. Index 0 is left out because the root's parent lies
    // outside the tree and has no entry in the remap.
    for (size_t i = 1; i < sourceTree.size(); ++i) {
        Transform* srcParent = sourceTree[i]->transform->Parent();
        auto* parentCopy = static_cast<SceneObject*>(Resolve(CopyOf(remap, srcParent->Owner())));
        copies[i]->transform->LinkCopyUnder(*parentCopy->transform);
    }
    SceneObject& root = *copies.front();
    objectLists.Give(std::move(sourceTree));
    objectLists.Give(std::move(copies));
    remapLists.Give(std::move(remap));
    if (reusing) {
        // The new objects live in this memory now, so the pointers are forgotten rather than
        // freed, and the emptied record is kept for the next parking.
        storage.Clear();
        spareParked.push_back(std::move(storage));
    }
    // This mark on the root is what makes ParkDestroyedCopies keep the copy's memory once it is
    // destroyed.
    if (reuse && !root.isTemplate) root.reuseSource = source.handle;
    root.RefreshActive();
    if (parent) root.transform->SetParent(parent, false);
    return root;
}

SceneObject& World::Instantiate(const SceneObject& source, Transform* parent) {
    return InstantiateAt(source, nullptr, parent, false);
}

SceneObject& World::Instantiate(const SceneObject& source, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    const std::pair<Vector3, Quaternion> pose{position, rotation};
    return InstantiateAt(source, &pose, parent, false);
}

SceneObject& World::InstantiateReusing(const SceneObject& source, Transform* parent) {
    return InstantiateAt(source, nullptr, parent, true);
}

SceneObject& World::InstantiateReusing(const SceneObject& source, Vector3 position, Quaternion rotation,
                                       Transform* parent) {
    const std::pair<Vector3, Quaternion> pose{position, rotation};
    return InstantiateAt(source, &pose, parent, true);
}

// A null pose leaves the copied one. The batch is closed on failure too, or batchDepth would stay
// raised and later components would never be created.
SceneObject& World::InstantiateAt(const SceneObject& source, const std::pair<Vector3, Quaternion>* pose,
                                  Transform* parent, bool reuse) {
    BeginBatch();
    SceneObject* root = nullptr;
    try {
        root = &CopyTree(source, parent, reuse);
        if (pose) root->transform->SetPositionAndRotation(pose->first, pose->second);
    } catch (...) {
        EndBatch();
        throw;
    }
    EndBatch();
    TraceSpawn(source, *root);
    return *root;
}

}  // namespace engine
