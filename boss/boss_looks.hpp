#pragma once

#include <memory>

#include "engine/render/material.hpp"
#include "engine/routine/routine.hpp"

class BossController;

// The boss's looks: material slot 0 of its body, the damage stage of what is left of its health,
// the electrified skeleton shown in the body's place, and the flashing between the normal and the
// angry look until the first hit. A view on the controller, made where it is used.
class BossLooks {
  public:
    explicit BossLooks(BossController& boss) : boss(boss) {}

    void Set(const std::shared_ptr<engine::Material>& mat) const;
    // The damage stage of the remaining-health ratio.
    void SetStage(float ratio) const;
    // The skeleton instead of the body while on.
    void SetLighting(bool isActive) const;

    // One of the two looks at random, once a second, for as long as it runs.
    static engine::Routine Flash(BossController& boss);

  private:
    BossController& boss;
};
