#include "weapons/bullet.hpp"

#include "boss/boss_controller.hpp"
#include "boss/level_controller.hpp"
#include "boss/ragdoll_toggle.hpp"
#include "engine/physics/contact.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/random.hpp"
#include "engine/time/time.hpp"
#include "sound/sound_controller.hpp"
#include "vocab/game_config.hpp"
#include "vocab/game_constants.hpp"
#include "weapons/object_pooler.hpp"

const GameConfig& Bullet::Config() const {
    return reach.Config();
}

engine::Vector3 Bullet::BossMiddle() const {
    return reach.Level().bossBoxMiddle->Position();
}

engine::Vector3 Bullet::BossRoot() const {
    return reach.Level().boss->GetTransform().Position();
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
    moveDir = glm::normalize(target - GetTransform().Position() - engine::Vector3(r.x / 5, r.y / 5, 0));
    speed = Config().BulletSpeed;
}

void Bullet::OnTrigger(engine::Collider& other) {
    if (!other.Owner().CompareTag(Tags::BossRagdoll)) return;
    engine::Vector3 at = other.GetTransform().Position();
    at.z -= 2.3f;
    reach.Pooler().SpawnEffect(EffectType::RocketExplosion, at, nullptr);
    BossController& boss = reach.Boss();
    boss.nextHitPoint = GetTransform().Position();
    boss.TakeDamage(damage, true, true);
    DestroySelf();
}

void Bullet::OnFrame() {
    // Standing still leaves the model's poses as they are, worked out.
    const engine::Vector3 step = moveDir * speed * engine::Time::DeltaTime();
    if (step != engine::Vector3(0)) GetTransform().Translate(step);
}

void Bullet::SetMeshRotate() {
    bulletMesh->SetLocalEulerAngles({90, 0, -190});
}

void Bullet::DestroySelf() {
    Owner().GetWorld().DestroyNow(Owner());
}

Bullet::Touch Bullet::FallOnTouch(const engine::Contact& contact, engine::RigidBody& rigid, bool& isMove,
                                  float GameConfig::*force) {
    engine::SceneObject& hit = contact.OtherObject();
    const bool boss = hit.CompareTag(Tags::BossRagdoll);
    if (!boss && !hit.CompareTag(Tags::Ground)) return Touch::Other;
    isMove = false;
    rigid.SetUseGravity(true);
    if (!boss) return Touch::Ground;
    BossController& controller = reach.Boss();
    controller.nextHitPoint = GetTransform().Position();
    controller.TakeDamage(damage, true, true);
    controller.ragdollToggle->AddForce(Config().*force);
    return Touch::Boss;
}
