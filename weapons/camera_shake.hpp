#pragma once

#include <random>

#include "engine/math/math.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"

// A small decaying shake of the main camera on heavy hits (the rocket's explosion, the melon's
// impact), when the player keeps GameOptions::CameraShake on. Only the picture shakes: the camera is
// moved after the frame's gameplay (late frame) and put back at its authored pose as soon as the
// frame is drawn, so aiming, which reads the camera's ray when the fingers are read, never sees the
// shake. It moves the camera a few centimetres in its own plane, never turning it, so the boss stays
// in view and the pose comes back bit for bit. Timed in real time, so slow motion does not drag it.
class CameraShake : public engine::Component {
  public:
    static constexpr float kSeconds = 0.3f;
    static constexpr float kMaxOffset = 0.04f;  // world units at strength 1
    static constexpr float kFrequency = 17.0f;  // swings per second

    // Shakes the main camera (adding this component to it the first time) with `strength` in 0..1;
    // a kick during a shake restarts it at the stronger of the two.
    static void Kick(float strength);

    // The shake left, in units of kMaxOffset: 0 at rest.
    float Envelope() const;

    void OnLateFrame() override;
    void OnDisabled() override;

  private:
    void Start(float strength);
    void PutBack();
    // One for a whole shake: after every frame's drawing until the shake is over.
    engine::Routine IePutBackAfterDrawing();

    float strength = 0;
    float elapsed = kSeconds;
    engine::Vector3 direction{1, 0, 0};
    engine::Vector3 authored{0};
    bool moved = false;
    engine::RoutineId puttingBack;  // the shake's one routine
    // Its own numbers: the game's seeded stream must run the same with shakes on or off.
    std::minstd_rand random{20240611u};
};
