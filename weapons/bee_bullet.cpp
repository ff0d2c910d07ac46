#include "weapons/bee_bullet.hpp"

#include <cmath>

#include "boss/boss_controller.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/time/time.hpp"
#include "sound/sound_controller.hpp"
#include "vocab/game_config.hpp"
#include "vocab/game_constants.hpp"
#include "weapons/object_pooler.hpp"

void BeeBullet::SetInfo(std::int32_t _damage, engine::Vector3 rotate) {
    Bullet::SetInfo(_damage, rotate);
    IsMove = true;
    startTime = static_cast<float>(engine::Time::GameTime());
    direction = glm::normalize(BossMiddle() - GetTransform().Position());
    orthogonal = {0, direction.z, direction.x};
    SoundController::Required().PlayOneShot(SoundType::OngChich, 1.0f, false);
}

void BeeBullet::OnPhysicsStep() {
    if (!IsMove) return;
    const float t = static_cast<float>(engine::Time::GameTime()) - startTime;
    rigid->SetVelocity(orthogonal * amplitude * std::sin(t * frequency) + direction * speedMove);
}

void BeeBullet::OnContact(const engine::Contact& contact) {
    switch (FallOnTouch(contact, *rigid, IsMove, &GameConfig::forceBee)) {
        case Touch::Boss: {
            animator->SetEnabled(false);
            reach.Pooler().SpawnEffect(EffectType::BeeHit, contact.OtherObject().GetTransform().Position(),
                                       nullptr);
            BossController& boss = reach.Boss();
            boss.stringedParent->Owner().SetActive(true);
            boss.stringedHand->Owner().SetActive(true);
            break;
        }
        case Touch::Ground:
            animator->SetEnabled(false);
            reach.Pooler().SpawnEffect(EffectType::BeeHit, GetTransform().Position(), nullptr);
            break;
        case Touch::Other:
            break;
    }
}
