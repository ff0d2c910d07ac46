#include "weapons/vampire_bullet.hpp"

#include "engine/animation/animator.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/random.hpp"
#include "sound/sound_controller.hpp"
#include "vocab/game_config.hpp"
#include "vocab/game_constants.hpp"

void VampireBullet::OnFirstFrame() {
    Owner().GetWorld().Destroy(Owner(), 2.2f);
}

void VampireBullet::SetInfo(std::int32_t _damage, engine::Vector3 rotate) {
    Bullet::SetInfo(_damage, rotate);
    position = GetTransform().Position();
    const float h = engine::Random::Range(-0.5f, 2.0f);
    const engine::Vector3 direction =
        glm::normalize(BossMiddle() - GetTransform().Position() + engine::Vector3(0, h, 0));
    rigid->AddForce(direction * kThrowForce, engine::ForceMode::Force);
    SoundController::Required().PlayOneShot(SoundType::CapRang, 1.0f, false);
}

void VampireBullet::OnContact(const engine::Contact& contact) {
    if (FallOnTouch(contact, *rigid, IsMove, &GameConfig::forceVampire) != Touch::Boss) return;
    if (auto* chomp = Owner().GetComponentInChildren<engine::Animator>()) chomp->SetEnabled(false);
}
