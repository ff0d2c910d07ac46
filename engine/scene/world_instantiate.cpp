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

const std::pair<uint64_t, Handle>* Find(const Remap& remap, uint64_t serial) {
    auto it = std::lower_bound(remap.begin(), remap.end(), serial,
                               [](const auto& entry, uint64_t key) { return entry.first < key; });
    return it != remap.end() && it->first == serial ? &*it : nullptr;
}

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

Handle RemapHandle(Handle h) {
    if (!activeRemap || h.serial == 0) return h;
    const auto* entry = Find(*activeRemap, h.serial);
    return entry ? entry->second : h;
}

}  // namespace detail

SceneObject& World::CopyTree(const SceneObject& source, Transform* parent) {
    std::vector<SceneObject*> sourceTree = objectLists.Take();
    Subtree(const_cast<SceneObject&>(source), sourceTree, false);

    // Reserve every copy's handle first, so handles between copied components can be remapped.
    Remap remap = remapLists.Take();
    for (SceneObject* o : sourceTree) {
        remap.emplace_back(o->handle.serial, AllocateSlot(nullptr));
        for (auto& c : o->components)
            if (c->IsAlive()) remap.emplace_back(c->handle.serial, AllocateSlot(nullptr));
    }
    std::sort(remap.begin(), remap.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<SceneObject*> copies = objectLists.Take();
    activeRemap = &remap;
    try {
        for (SceneObject* src : sourceTree) {
            objects.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this)));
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
                if (c.get() == src->transform) {
                    clone = std::make_unique<Transform>(*src->transform);
                    copy.transform = static_cast<Transform*>(clone.get());
                    clone->created = true;
                    clone->owner = &copy;
                } else if (c->cloner) {
                    clone = c->cloner(*c);
                    clone->cloner = c->cloner;
                } else {
                    throw std::logic_error("component " + detail::TypeName(typeid(*c)) + " cannot be copied");
                }
                clone->handle = CopyOf(remap, *c);
                slots[clone->handle.slot].object = clone.get();
                Component& installed = *clone;
                copy.components.push_back(std::move(clone));
                if (&installed != copy.transform) {
                    Register(copy, installed);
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

    for (size_t i = 1; i < sourceTree.size(); ++i) {
        Transform* srcParent = sourceTree[i]->transform->Parent();
        auto* parentCopy = static_cast<SceneObject*>(Resolve(CopyOf(remap, srcParent->Owner())));
        copies[i]->transform->LinkCopyUnder(*parentCopy->transform);
    }
    SceneObject& root = *copies.front();
    objectLists.Give(std::move(sourceTree));
    objectLists.Give(std::move(copies));
    remapLists.Give(std::move(remap));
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
