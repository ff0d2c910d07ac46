/*
 * Gives projectiles their shared flight, hit and lookups. SetInfo takes its aim from the
 * projectile's current position, so the projectile must already stand at its muzzle; OnFrame then
 * carries it along that fixed direction until OnTrigger or the timed removal ends it. The lookups
 * of the game's singletons throw std::logic_error when the scene has none.
 */
#include "weapons/bullet.hpp"

#include <stdexcept>

#include "boss/boss_controller.hpp"
#include "boss/level_controller.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/random.hpp"
#include "engine/time/time.hpp"
#include "game/game_controller.hpp"
#include "game/game_manager.hpp"
#include "sound/sound_controller.hpp"
#include "vocab/game_constants.hpp"
#include "weapons/object_pooler.hpp"

GameManager& Bullet::Manager() {
    if (!GameManager::Instance()) throw std::logic_error("no GameManager in the scene");
    return *GameManager::Instance();
}

GameController& Bullet::Hub() {
    if (!GameController::Instance()) throw std::logic_error("no GameController in the scene");
    return *GameController::Instance();
}

const GameConfig& Bullet::Config() {
    return *Manager().gameData->gameConfig;
}

SoundController& Bullet::Sound() {
    if (!SoundController::Instance()) throw std::logic_error("no SoundController in the scene");
    return *SoundController::Instance();
}

engine::Vector3 Bullet::BossMiddle() {
    return Hub().levelController->bossBoxMiddle->Position();
}

engine::Vector3 Bullet::BossRoot() {
    return Hub().levelController->boss->GetTransform().Position();
}

void Bullet::OnFirstFrame() {
    Owner().GetWorld().Destroy(Owner(), 5.0f);
}

void Bullet::SetInfo(std::int32_t _damage, engine::Vector3 /*rotate*/) {
    SetInfoTowards(_damage, BossRoot());
}

void Bullet::SetInfoTowards(std::int32_t _damage, engine::Vector3 target) {
    damage = _damage;
    const engine::Vector2 r = engine::Random::InsideUnitCircle();
    // The scatter shifts the aim point, not the start: with the target 10 units ahead along z and
    // r = (1, 0), the direction is about (-0.02, 0, 1). Normalising needs a target away from the
    // projectile's own position.
    moveDir = glm::normalize(target - GetTransform().Position() - engine::Vector3(r.x / 5, r.y / 5, 0));
    speed = Config().BulletSpeed;
}

void Bullet::OnTrigger(engine::Collider& other) {
    if (!other.Owner().CompareTag(Tags::BossRagdoll)) return;
    engine::Vector3 at = other.GetTransform().Position();
    // Brings the explosion 2.3 units along negative z from the touched part's origin, not from the
    // point of contact.
    at.z -= 2.3f;
    Manager().pooler->SpawnEffect(EffectType::RocketExplosion, at, nullptr);
    Hub().bossController->TakeDamage(damage, true, true);
    // Last, because the object is destroyed at once and its members must not be used afterwards.
    DestroySelf();
}

void Bullet::OnFrame() {
    GetTransform().Translate(moveDir * speed * engine::Time::DeltaTime());
}

void Bullet::SetMeshRotate() {
    bulletMesh->SetLocalEulerAngles({90, 0, -190});
}

void Bullet::DestroySelf() {
    Owner().GetWorld().DestroyNow(Owner());
}
