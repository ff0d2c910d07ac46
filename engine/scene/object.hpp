#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace engine {

// Which world holds an object and where in its slot table. The serial is unique across the process
// (never reused, not even by another world), so a stale handle can never see a newer object.
struct Handle {
    uint32_t slot = 0;
    uint32_t world = 0;
    uint64_t serial = 0;
    friend bool operator==(const Handle&, const Handle&) = default;
};

// Thrown when a dead handle is used.
class MissingReference : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class World;

// Base of everything the world tracks by handle: scene objects and components.
class Object {
  public:
    Object() = default;
    // A copy is a new object: it shares the name, not the identity.
    Object(const Object& other) : name(other.name) {}
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    int GetInstanceID() const { return static_cast<int>(handle.serial); }
    Handle GetHandle() const { return handle; }
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    // True until the object is destroyed (for a deferred destroy: until the end of the frame).
    bool IsAlive() const { return handle.serial != 0 && !destroyed; }

  private:
    friend class World;
    friend class SceneObject;
    Handle handle;
    bool destroyed = false;
    bool destroyPending = false;  // a deferred destroy is on its way
    std::string name;
};

}  // namespace engine
