#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/serialized_component.hpp"
#include "engine/scene/world.hpp"

namespace Tallfern::Core::Runtime::Singleton {

// Class settings of a singleton, declared on the class as
//   static constexpr SingletonAttribute singletonAttribute{"TemplateName", true};
struct SingletonAttribute {
    constexpr SingletonAttribute(std::string_view _name, bool _isDontDestroy)
        : Name(_name), IsDontDestroy(_isDontDestroy) {}
    // Template in the resource registry to make the instance from when none exists.
    std::string_view Name;
    // The instance survives scene loads.
    bool IsDontDestroy;
};

template <class T>
concept HasSingletonAttribute = requires {
    { T::singletonAttribute } -> std::convertible_to<const SingletonAttribute&>;
};

// A scene-wide single component, reached as T::Instance(). The base finds the instance when a
// component of T is created, removes duplicates, makes the instance from its template when there
// is none, keeps it across scene loads when asked, and calls Init once on the one that survives.
// Each world has its own instance: Instance() answers with the current world's, so a second world
// (the kill replay's) runs on its own managers while the first one waits.
template <class T, class Base>
class SingletonBase : public Base {
  public:
    // The current world's instance as stored: no lookup; null before one registered or once destroyed.
    static T* Instance() {
        const engine::World* world = engine::World::CurrentOrNull();
        return world && world->Id() < _instances.size() ? _instances[world->Id()].Get() : nullptr;
    }
    // The instance, for a step that cannot go on without it: with none registered, a
    // std::logic_error naming the missing class stops the step, as a missing reference does.
    static T& Required() {
        if (T* instance = Instance()) return *instance;
        throw std::logic_error("no " + engine::detail::TypeName(typeid(T)) + " in the scene");
    }

    virtual void Init() = 0;

    // The creation step; concrete singletons set themselves up in Init.
    void OnCreate() final {
        engine::World& world = engine::World::Current();
        if (world.FindAll<T>().size() >= 2) {
            world.Destroy(this->Owner());
            GetInstance();
            return;
        }
        GetInstance();
        Init();
    }

  protected:
    // The lookup.
    static void GetInstance() {
        engine::World& world = engine::World::Current();
        engine::Ref<T>& instance = InstanceOf(world);
        if (instance) return;
        const std::string typeName = engine::detail::TypeName(typeid(T));
        std::vector<T*> found = world.FindAll<T>();
        if (found.empty()) {
            std::string error;
            if constexpr (!HasSingletonAttribute<T>) {
                error = typeName +
                        "class does not have SingletonAttribute ! Please add SingletonAttribute for " +
                        typeName;
            } else if (T::singletonAttribute.Name.empty()) {
                error = "Cannot find prefab of " + typeName;
            } else if (engine::SceneObject* prefab = world.LoadTemplate(T::singletonAttribute.Name)) {
                // Instantiating runs the copy's own creation step, which registers it.
                engine::SceneObject& copy = world.Instantiate(*prefab);
                instance = engine::Ref<T>(copy.GetComponent<T>());
                copy.SetName(typeName);
                return;
            } else {
                error = "Cannot find prefab of " + typeName + "! Put prefab of" + typeName +
                        " into Resources folder";
            }
            engine::Log::Error(error);
            instance = nullptr;
            return;
        }
        instance = engine::Ref<T>(found.front());
        if (found.size() > 1) {
            engine::Log::Warning("There is more than one instance of Singleton of type \"" + typeName +
                                 "\". Keeping the first. Destroying the others.");
            for (size_t i = 1; i < found.size(); ++i) world.DestroyNow(found[i]->Owner());
        }
        if constexpr (HasSingletonAttribute<T>) {
            if (T::singletonAttribute.IsDontDestroy) world.KeepAlive(instance->Owner());
        }
    }

  private:
    static engine::Ref<T>& InstanceOf(const engine::World& world) {
        if (world.Id() >= _instances.size()) _instances.resize(world.Id() + 1);
        return _instances[world.Id()];
    }
    // By world id; a world that takes a gone world's id finds its handle dead.
    static inline std::vector<engine::Ref<T>> _instances;
};

template <class T>
class Singleton : public SingletonBase<T, engine::Component> {};

// The same, on the serialized-component base.
template <class T>
class SerializedSingleton : public SingletonBase<T, engine::SerializedComponent> {};

}  // namespace Tallfern::Core::Runtime::Singleton
