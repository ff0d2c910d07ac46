/*
 * Maps handles to objects through a table of reusable slots, and builds readable type names for
 * error messages. AllocateSlot stamps each use of a slot with a fresh serial, so a handle kept
 * from an earlier use no longer matches and Resolve returns null.
 */
#include <cxxabi.h>

#include "engine/scene/world.hpp"

namespace engine {
namespace {

// Shared by all worlds and starting at 1, which leaves serial 0 for handles that refer to nothing.
uint64_t NextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

}  // namespace

namespace detail {

std::string TypeName(const std::type_info& info) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : info.name();
    // The demangler allocates with malloc, hence free; on failure the pointer is null, which free
    // accepts.
    std::free(demangled);
    return name;
}

void ThrowMissingReference(const char* mangledTypeName) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangledTypeName, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangledTypeName;
    std::free(demangled);
    throw MissingReference("MissingReference: the " + name +
                           " has been destroyed but is still being accessed through a handle");
}

std::string Describe(const Component& component) {
    return "'" + component.Owner().Name() + "' (" + TypeName(typeid(component)) + ")";
}

}  // namespace detail

// If slot 3 was freed with serial 7 and reused with serial 12, a handle {3, serial 7} gives null.
Object* World::Resolve(Handle h) const {
    if (h.world != id || h.slot == 0 || h.slot >= slots.size()) return nullptr;
    const Slot& s = slots[h.slot];
    return s.serial == h.serial ? s.object : nullptr;
}

Handle World::AllocateSlot(Object* object) {
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index] = {object, NextSerial()};
    return {index, id, slots[index].serial};
}

void World::FreeSlot(Handle h) {
    // A second free of the same handle stops here, so a slot cannot enter freeSlots twice.
    if (h.world != id || h.slot == 0 || h.slot >= slots.size() || slots[h.slot].serial != h.serial) return;
    slots[h.slot] = {};
    freeSlots.push_back(h.slot);
}

}  // namespace engine
