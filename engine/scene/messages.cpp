/*
 * Keeps a process-wide table from a component's exact class to the named calls that class answers,
 * and delivers a name to the components of one object. Registration fills the table; sending takes
 * a snapshot of the object's components, looks up each one's answer and runs it through the
 * world's guard, so an exception in one answer does not keep the rest from being called.
 */
#include "engine/scene/messages.hpp"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

using Answers = std::vector<std::pair<std::string, std::function<void(Component&)>>>;

// Filled by static registrations, so it must exist before any of them runs.
std::unordered_map<std::type_index, Answers>& Registry() {
    static std::unordered_map<std::type_index, Answers> registry;
    return registry;
}

const std::function<void(Component&)>* FindAnswer(const Component& component, std::string_view name) {
    auto& registry = Registry();
    auto it = registry.find(typeid(component));
    if (it == registry.end()) return nullptr;
    for (const auto& [answered, answer] : it->second)
        if (answered == name) return &answer;
    return nullptr;
}

}  // namespace

void RegisterMessage(std::type_index type, std::string_view name, std::function<void(Component&)> answer) {
    Answers& answers = Registry()[type];
    for (auto& [answered, existing] : answers) {
        if (answered == name) {
            // Registering a name again replaces its answer, so a name runs at most one call per
            // class.
            existing = std::move(answer);
            return;
        }
    }
    answers.emplace_back(std::string(name), std::move(answer));
}

void SendMessage(SceneObject& object, std::string_view name) {
    // An answer may add or destroy components; destroyed ones stay allocated until the frame ends.
    std::vector<Component*> receivers;
    // Components added by an answer are not in this copy and miss the message.
    for (const auto& c : object.Components()) receivers.push_back(c.get());
    World& world = object.GetWorld();
    const std::string step = "message " + std::string(name);
    for (Component* c : receivers) {
        if (!c->IsAlive()) continue;
        if (const auto* answer = FindAnswer(*c, name)) world.Guard(*c, step.c_str(), [&] { (*answer)(*c); });
    }
}

}  // namespace engine
