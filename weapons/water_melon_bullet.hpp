#pragma once

#include "weapons/bullet.hpp"

class WaterMelonBreak;

// The watermelon: thrown in an arc that peaks `hight` above a point near the boss's middle, run
// 5.5 times faster than real time. On the boss's body it breaks in two halves and splashes; one
// that misses flies on until the base timer removes it.
class WaterMelonBullet : public Bullet {
  public:
    // The broken watermelon's template.
    engine::Ref<WaterMelonBreak> waterMelonPrefab;

  private:
    engine::Vector3 velocity{0};  // world units per arc-second

  public:
    engine::Ref<engine::Transform> target;  // not used

  private:
    engine::Vector3 position{0};  // on the arc, written to the transform every frame
    float gravity = -10;

  public:
    float hight = 0;  // the arc's apex above its target, world units

    // Arc-seconds per second of game time.
    static constexpr float kArcSpeed = 5.5f;

    // The base set-up, then the arc from here.
    void SetInfo(std::int32_t _damage, engine::Vector3 rotate) override;
    // Only colliders tagged "BossRagdoll" count: sound, the halves, damage, push, splash, gone.
    void OnTrigger(engine::Collider& other) override;
    // One step along the arc.
    void OnFrame() override;
};
