#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <type_traits>

#include "engine/scene/object.hpp"

namespace engine {

namespace detail {
// Resolves a handle in the world it was made in; nullptr when the object or its world is gone.
Object* ResolveHandle(Handle h);
// While a tree is being copied, maps handles into the source tree onto the copy.
Handle RemapHandle(Handle h);
[[noreturn]] void ThrowMissingReference(const char* typeName);
std::string TypeName(const std::type_info& info);
}  // namespace detail

// A weak handle to a scene object or component. `if (ref)` is the alive test; using a dead handle
// throws MissingReference. Copies made while a tree is instantiated follow the copy.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle(object ? object->GetHandle() : Handle{}) {}
    Ref(T& object) : handle(object.GetHandle()) {}
    template <class U>
    requires std::derived_from<U, T> &&(!std::same_as<U, T>)Ref(const Ref<U>& other)
        : handle(detail::RemapHandle(other.GetHandle())) {}

    Ref(const Ref& other) : handle(detail::RemapHandle(other.handle)) {}
    Ref& operator=(const Ref& other) {
        handle = detail::RemapHandle(other.handle);
        return *this;
    }

    // The object, or nullptr once it is destroyed.
    T* Get() const { return static_cast<T*>(detail::ResolveHandle(handle)); }
    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    Handle GetHandle() const { return handle; }
    void Reset() { handle = {}; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.handle == b.handle; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

  private:
    T& Checked() const {
        T* p = Get();
        if (!p) detail::ThrowMissingReference(typeid(T).name());
        return *p;
    }
    Handle handle;
};

}  // namespace engine
