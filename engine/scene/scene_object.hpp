#pragma once

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

class World;

// A node of the scene: a name, a tag, a layer, an active flag, a transform and components.
// Made and destroyed only through the World.
class SceneObject final : public Object {
  public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject() override;

    Transform& GetTransform() const { return *transform; }
    // The world that made this object; its components, routines and handles live there.
    World& GetWorld() const { return *world; }

    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }
    int Layer() const { return layer; }
    void SetLayer(int value);

    bool ActiveSelf() const { return activeSelf; }
    // Kept up to date as this object or an ancestor is switched or the tree changes.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    // A template object lives in the resource registry: it is never notified and never found.
    bool IsTemplate() const { return isTemplate; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T> && !std::is_same_v<T, Transform>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        component->callbacks = Component::CallbacksOf<T>();
        if constexpr (std::is_copy_constructible_v<T>) {
            component->cloner = [](const Component& c, void* at) -> Component* {
                const T& from = static_cast<const T&>(c);
                return at ? new (at) T(from) : new T(from);
            };
        }
        Attach(std::move(component));
        return ref;
    }

    // Object::IsAlive, spelt out: a component class may declare an IsAlive of its own.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->Object::IsAlive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->Object::IsAlive()) out.push_back(t);
        return out;
    }
    // Depth first from this object; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform->Children())
            if (T* t = child->Owner().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform; t; t = t->Parent())
            if (T* c = t->Owner().GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  private:
    friend class World;
    friend class Transform;
    explicit SceneObject(World& world) : world(&world) {}
    // Recomputes ActiveInHierarchy here and below, from the parent's.
    void RefreshActive();
    void Attach(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform->Children()) child->Owner().CollectInChildren(out, includeInactive);
    }

    World* world;
    Transform* transform = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    std::string tag = "Untagged";
    int layer = 0;
    int sceneId = 0;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool isTemplate = false;
    // Set on a copy made to be made again (World::InstantiateReusing): its source.
    Handle reuseSource;
};

}  // namespace engine
