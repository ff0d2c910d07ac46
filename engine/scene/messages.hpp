#pragma once

#include <functional>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "engine/scene/component.hpp"

namespace engine {

class SceneObject;

// Messages sent by name: a component class registers, once, the methods that answer a name, and
// SendMessage calls them on every component of an object whose class answers it. Answers belong to
// the exact class: a subclass registers its own.
void RegisterMessage(std::type_index type, std::string_view name, std::function<void(Component&)> answer);

template <class T>
void RegisterMessage(std::string_view name, void (T::*method)()) {
    RegisterMessage(typeid(T), name, [method](Component& c) { (static_cast<T&>(c).*method)(); });
}

// Components of `object` that answer `name`, enabled or not, in component order; each call is
// guarded like any other call into a component.
void SendMessage(SceneObject& object, std::string_view name);

}  // namespace engine
