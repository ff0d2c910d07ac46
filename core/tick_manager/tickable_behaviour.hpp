#pragma once

#include <cstdint>

#include "core/tick_manager/i_tickable.hpp"
#include "engine/scene/component.hpp"

namespace Tallfern::Core::Runtime::TickManager {

// A component that is a member of the tick manager exactly while it is enabled. Subclasses do their
// per-frame work in OnTickableUpdated; those that keep GetId share one group.
class TickableBehaviour : public engine::Component, public ITickable {
  public:
    TickableBehaviour() = default;
    // A copy is not registered until it is enabled itself.
    TickableBehaviour(const TickableBehaviour& other) : Component(other) {}

    void OnEnabled() override { OnTickableEnabled(); }
    void OnDisabled() override { OnTickableDisabled(); }

    virtual void OnTickableDisabled();
    // Throws std::logic_error when no tick manager is registered: the scene must hold one.
    virtual void OnTickableEnabled();
    void OnTickableUpdated(float /*dt*/) override {}
    int32_t GetId() const override;

    void SetListIndex(int index) final { listIndex = index; }
    int GetListIndex() const { return listIndex; }

  protected:
    bool isAdded = false;

  private:
    int listIndex = -1;
};

}  // namespace Tallfern::Core::Runtime::TickManager
