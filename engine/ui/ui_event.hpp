#pragma once

#include <functional>
#include <vector>

namespace engine {

class Component;

// A list of handlers bound to a UI notification (a button press, an element's animation start ...),
// as a scene builder or a component wires them up. A handler that calls into a component is made
// with BindMethod, so that a copy made by instantiate calls the copy's component.
class UiEvent {
  public:
    using Listener = std::function<void()>;

    void AddListener(Listener listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners.size()); }

    // Runs every handler, each guarded in the name of `owner` and `step`: one that throws is logged
    // and the others still run. Handlers added meanwhile wait for the next time.
    void Invoke(Component& owner, const char* step) const;

  private:
    std::vector<Listener> listeners;
};

}  // namespace engine
