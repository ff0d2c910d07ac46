#include "weapons/bullet.hpp"

#include <stdexcept>

#include "boss/boss_controller.hpp"
#include "boss/level_controller.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/random.hpp"
#include "engine/time/time.hpp"
#include "game/game_constants.hpp"
#include "game/game_controller.hpp"
#include "game/game_manager.hpp"

namespace {

// A missing hub stops the step that needs it, as a missing reference does.
GameManager& Manager() {
    if (!GameManager::Instance()) throw std::logic_error("no GameManager in the scene");
    return *GameManager::Instance();
}
GameController& Hub() {
    if (!GameController::Instance()) throw std::logic_error("no GameController in the scene");
    return *GameController::Instance();
}

}  // namespace

void Bullet::OnFirstFrame() {
    Owner().GetWorld().Destroy(Owner(), 5.0f);
}

void Bullet::SetInfo(std::int32_t _damage, engine::Vector3 /*rotate*/) {
    damage = _damage;
    const engine::Vector2 r = engine::Random::InsideUnitCircle();
    const engine::Vector3 boss = Hub().levelController->boss->GetTransform().Position();
    moveDir = glm::normalize(boss - GetTransform().Position() - engine::Vector3(r.x / 5, r.y / 5, 0));
    speed = Manager().gameData->gameConfig->BulletSpeed;
}

void Bullet::OnTrigger(engine::Collider& other) {
    if (!other.Owner().CompareTag(Tags::BossRagdoll)) return;
    engine::Vector3 at = other.GetTransform().Position();
    at.z -= 2.3f;
    Manager().pooler->SpawnEffect(EffectType::RocketExplosion, at, nullptr);
    Hub().bossController->TakeDamage(damage, true, true);
    Owner().GetWorld().Destroy(Owner());
}

void Bullet::OnFrame() {
    GetTransform().Translate(moveDir * speed * engine::Time::DeltaTime());
}

void Bullet::SetMeshRotate() {
    bulletMesh->SetLocalEulerAngles({90, 0, -190});
}
