/*
 * Shakes the main camera's picture without disturbing its real pose. Kick finds or adds the
 * component and starts a shake; from then on OnLateFrame displaces the camera and the routine
 * undoes it once the frame is drawn. The `moved` flag ties the two together: while it is set,
 * `authored` holds the pose to return to.
 */
#include "weapons/camera_shake.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/time.hpp"
#include "vocab/game_options.hpp"

void CameraShake::Kick(float strength) {
    if (!GameOptions::CameraShake()) return;
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    engine::SceneObject& owner = camera->Owner();
    CameraShake* shake = owner.GetComponent<CameraShake>();
    if (!shake) shake = &owner.AddComponent<CameraShake>();
    shake->Start(strength);
}

void CameraShake::Start(float kick) {
    // Envelope must be read before elapsed is reset. A full kick halfway through, at 0.15 s, has
    // 0.25 left, so a new kick of 0.1 restarts the shake at 0.25.
    strength = std::max(Envelope(), std::clamp(kick, 0.0f, 1.0f));
    elapsed = 0;
    const float angle = static_cast<float>(random()) / static_cast<float>(std::minstd_rand::max()) * 2.0f *
                        std::numbers::pi_v<float>;
    direction = {std::cos(angle), std::sin(angle), 0};
    // A kick during a shake keeps the running routine, which simply lasts longer because elapsed
    // went back to 0.
    if (!Owner().GetWorld().Routines().IsRunning(puttingBack))
        puttingBack = StartRoutine(IePutBackAfterDrawing());
}

float CameraShake::Envelope() const {
    if (elapsed >= kSeconds) return 0;
    const float left = 1 - elapsed / kSeconds;
    return strength * left * left;
}

void CameraShake::OnLateFrame() {
    if (elapsed >= kSeconds) return;
    const float envelope = Envelope();
    // A swing along the kick's direction with a smaller one across it, both dying away.
    const float phase = 2.0f * std::numbers::pi_v<float> * kFrequency * elapsed;
    const engine::Vector3 across{-direction.y, direction.x, 0};
    const engine::Vector3 inCameraPlane =
        (direction * std::cos(phase) + across * (0.5f * std::sin(1.7f * phase))) * (kMaxOffset * envelope);
    engine::Transform& t = GetTransform();
    // Saved only from an undisplaced camera; saving a shifted position would make the offset
    // permanent.
    if (!moved) authored = t.LocalPosition();
    moved = true;
    t.SetLocalPosition(authored);
    // The offset is built in the camera's own axes, so its rotation turns it into world space
    // before it is added.
    t.SetPosition(t.Position() + t.Rotation() * inCameraPlane);
    elapsed += engine::Time::RealDeltaTime();
}

engine::Routine CameraShake::IePutBackAfterDrawing() {
    // The body runs before the test, so the frame whose late step takes elapsed past kSeconds is
    // still put back.
    do {
        co_await engine::WaitForEndOfFrame{};
        PutBack();
    } while (elapsed < kSeconds);
}

void CameraShake::OnDisabled() {
    // A camera disabled while displaced gets its pose back here, without waiting for the routine.
    PutBack();
}

void CameraShake::PutBack() {
    if (!moved) return;
    moved = false;
    GetTransform().SetLocalPosition(authored);
}
