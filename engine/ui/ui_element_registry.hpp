#pragma once

#include <deque>
#include <string_view>
#include <vector>

#include "engine/scene/ref.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/animated_element.hpp"

namespace engine {

class Transform;

// Every animated UI element of a world, and its pop-up queue: pop-ups come up one at a time, each
// once the one before has finished hiding, over a backdrop that shows while any pop-up is up.
class UiElementRegistry final : public WorldSystem {
  public:
    static constexpr SystemPlace kPlace = SystemPlace::UiElements;
    static UiElementRegistry& Of(World& world) { return world.GetOrAddSystem<UiElementRegistry>(); }

    // The live element on the scene object of that name; nullptr when none.
    AnimatedElement* Find(std::string_view objectName) const;

    // Makes `background` the pop-ups' backdrop: it is put under `canvas`, stretched over it and
    // hidden at once. A null backdrop leaves the pop-ups without one.
    void SetupBackgroundQueue(AnimatedElement* background, Transform& canvas);
    // Queues a pop-up; it is shown when those before it have gone.
    void EnqueuePopup(AnimatedElement& popup);
    // Pop-ups waiting, not counting the one up.
    int QueuedPopupCount() const { return static_cast<int>(popups.size()); }

    void Advance(World& world, float dt) override;

  private:
    friend class AnimatedElement;
    void Register(AnimatedElement& element) { elements.emplace_back(&element); }
    void Unregister(AnimatedElement& element);

    std::vector<Ref<AnimatedElement>> elements;
    Ref<AnimatedElement> background;
    std::deque<Ref<AnimatedElement>> popups;
    Ref<AnimatedElement> current;
};

}  // namespace engine
