/*
 * Tests the weapon templates and the rifle as they are built in code, before any game is played
 * with them. The fixture adds the templates to a fresh world, and the tests then load them by name
 * and inspect their components, references and layers. The rifle's fixture builds on that one,
 * since the rifle refers to the tracer template. Some tests go past the wiring: they scan for a
 * box with the rifle's sensor and step its animator by hand.
 */
#include "content/weapon_content.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/scene/world.hpp"
#include "game/content_catalog.hpp"
#include "support/engine_fixture.hpp"
#include "support/param_names.hpp"
#include "vocab/animator_paramater.hpp"
#include "vocab/game_constants.hpp"
#include "weapons/ak.hpp"
#include "weapons/bee_bullet.hpp"
#include "weapons/bullet.hpp"
#include "weapons/effect.hpp"
#include "weapons/rocket_bullet.hpp"
#include "weapons/rotate_target.hpp"
#include "weapons/sensor.hpp"
#include "weapons/vampire_bullet.hpp"
#include "weapons/water_melon_break.hpp"
#include "weapons/water_melon_bullet.hpp"
#include "weapons/water_melon_child.hpp"

namespace {

using engine::SceneObject;
using engine::Vector3;

// Reads the spawner data from the source tree named by the environment. An unset variable throws
// here, and a file that cannot be opened makes the parse throw, so neither passes for an empty
// list.
nlohmann::json ShippedPooler() {
    const char* source = std::getenv("BOSS_ARENA_SOURCE");
    if (!source) throw std::runtime_error("BOSS_ARENA_SOURCE is not set");
    std::ifstream in(std::filesystem::path(source) / "assets/data/ObjectPooler.json");
    return nlohmann::json::parse(in);
}

class WeaponContentTest : public testing_support::EngineFixture {
  protected:
    // The world comes from the base fixture and the catalog is a member, so both exist before this
    // body runs, although the catalog is declared below it.
    WeaponContentTest() { content::AddWeaponTemplates(World(), catalog); }

    ContentCatalog catalog;
};

TEST_F(WeaponContentTest, EveryTemplateTheShippedSpawnerNamesIsThere) {
    const nlohmann::json pooler = ShippedPooler();
    int named = 0;
    for (const char* list : {"EffectList", "BulletList"}) {
        for (const auto& entry : pooler.at(list)) {
            // A null entry is an empty slot in the list: it names no template and is left out of
            // the count.
            if (entry.is_null()) continue;
            const std::string name = entry;
            SCOPED_TRACE(name);
            EXPECT_TRUE(catalog.HasTemplate(name));
            const SceneObject* t = World().LoadTemplate(name);
            ASSERT_NE(t, nullptr);
            // The template object must carry the very name it is loaded by, not just be found
            // under it.
            EXPECT_EQ(t->Name(), name);
            ++named;
        }
    }
    // Without the count, two empty lists would pass. Adding or removing a name in the shipped data
    // means changing this number too.
    EXPECT_EQ(named, 11);
}

TEST_F(WeaponContentTest, EffectsAreParticlesThatOutliveNoneOfTheirBursts) {
    for (std::string_view name : content::kEffectTemplates) {
        SCOPED_TRACE(name);
        const SceneObject& t = *World().LoadTemplate(name);
        const Effect* effect = t.GetComponent<Effect>();
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(effect->isDestroy);
        const auto bursts = t.GetComponentsInChildren<engine::ParticleEffect>(true);
        ASSERT_FALSE(bursts.empty());
        for (const engine::ParticleEffect* burst : bursts) {
            // An effect needs at least one source of particles, either a burst or a steady
            // emission.
            EXPECT_GT(burst->burst + burst->emissionRate, 0);
            // The sum below covers a single cycle, so it holds only for effects that do not loop.
            EXPECT_FALSE(burst->loop);
            // A burst comes at the start of the cycle; emission goes on for the cycle.
            const float lastEmitted = burst->emissionRate > 0 ? burst->duration : 0;
            // With a duration of 0.5 and a lifetime of 0.4, steady emission needs an effect time
            // of at least 0.9, while a burst alone needs 0.4. The small margin absorbs rounding in
            // the sum.
            EXPECT_LE(lastEmitted + burst->lifetime, effect->time + 1e-6f)
                << "particles still show when the effect goes";
        }
        EXPECT_LE(effect->time, 1.5f) << "effects are short";
    }
}

struct ProjectileCase {
    const char* name;
    // A plain function pointer lets each row of the table carry a check for a different class.
    bool (*isClass)(const Bullet&);
    bool trigger;
    // None means no rigid body at all, Falling a body with gravity and Floating a body without it.
    enum { None, Falling, Floating } body;
};

void PrintTo(const ProjectileCase& c, std::ostream* os) {
    *os << c.name;
}

// typeid on the reference gives the object's own class, so the match is exact: a RocketBullet
// fails Is<Bullet>, where a dynamic_cast to Bullet would accept it.
template <class T>
bool Is(const Bullet& b) {
    return typeid(b) == typeid(T);
}

class ProjectileTemplate : public WeaponContentTest, public testing::WithParamInterface<ProjectileCase> {};

// Each a model with its class; the ones flown by their transforms touch through a trigger, the
// bodies physics flies collide: the teeth thrown and falling, the bee steered without gravity.
TEST_P(ProjectileTemplate, IsAModelWithItsClassItsVolumeAndItsBody) {
    const ProjectileCase& c = GetParam();
    const SceneObject& t = *World().LoadTemplate(c.name);
    // Asking for the base class finds the derived bullets as well, so one test serves all the
    // rows; the exact class is checked separately below.
    const Bullet* bullet = t.GetComponent<Bullet>();
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(c.isClass(*bullet));
    ASSERT_TRUE(bullet->bulletMesh);
    // The mesh reference alone could point at an empty object, so something below it must really
    // draw.
    EXPECT_FALSE(bullet->bulletMesh->Owner().GetComponentsInChildren<engine::MeshRenderer>(true).empty());
    const engine::Collider* volume = t.GetComponent<engine::Collider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->IsTrigger(), c.trigger);
    EXPECT_EQ(t.Layer(), content::kProjectileLayer);
    const engine::RigidBody* body = t.GetComponent<engine::RigidBody>();
    // Compares presence with what the row expects, in both directions: a missing body fails, and
    // so does an unexpected one. Only rows with a body go on to the gravity check.
    ASSERT_EQ(body != nullptr, c.body != ProjectileCase::None);
    if (body) {
        EXPECT_EQ(body->UseGravity(), c.body == ProjectileCase::Falling);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Projectiles, ProjectileTemplate,
    testing::Values(ProjectileCase{"Ak", Is<Bullet>, true, ProjectileCase::None},
                    ProjectileCase{"Rocket", Is<RocketBullet>, true, ProjectileCase::None},
                    ProjectileCase{"WaterMelon", Is<WaterMelonBullet>, true, ProjectileCase::None},
                    ProjectileCase{"VampireBullet", Is<VampireBullet>, false, ProjectileCase::Falling},
                    ProjectileCase{"Bee", Is<BeeBullet>, false, ProjectileCase::Floating}),
    testing_support::ByName());

TEST_F(WeaponContentTest, TheFlyingProjectilesAreWiredToTheirBodiesAndAnimators) {
    const SceneObject& beeTemplate = *World().LoadTemplate("Bee");
    const auto& bee = *beeTemplate.GetComponent<BeeBullet>();
    // The reference must lead to the body on this same template, not to one on another object.
    EXPECT_EQ(bee.rigid.Get(), beeTemplate.GetComponent<engine::RigidBody>());
    ASSERT_TRUE(bee.animator);
    // Unlike the teeth below, the bee carries its animator on its root object.
    EXPECT_EQ(&bee.animator->Owner(), &beeTemplate);
    EXPECT_GT(bee.speedMove, 0);
    EXPECT_GT(bee.amplitude, 0);
    EXPECT_GT(bee.frequency, 0);

    const SceneObject& teethTemplate = *World().LoadTemplate("VampireBullet");
    const auto& teeth = *teethTemplate.GetComponent<VampireBullet>();
    EXPECT_EQ(teeth.rigid.Get(), teethTemplate.GetComponent<engine::RigidBody>());
    // The jaws' animator is below the projectile, where it looks for it.
    const auto* jaws = teethTemplate.GetComponentInChildren<engine::Animator>();
    ASSERT_NE(jaws, nullptr);
    EXPECT_NE(&jaws->Owner(), &teethTemplate);
}

// The watermelon leaves its broken template: two halves, bodies on the fragment layer, thrown apart
// a little upwards.
TEST_F(WeaponContentTest, TheWatermelonBreaksIntoTwoHalvesThrownApart) {
    const auto& melon = *World().LoadTemplate("WaterMelon")->GetComponent<WaterMelonBullet>();
    EXPECT_GT(melon.hight, 0);
    ASSERT_TRUE(melon.waterMelonPrefab);
    const SceneObject& broken = melon.waterMelonPrefab->Owner();
    // Compares addresses: the melon must refer to the registered template itself, not to a second
    // object built like it.
    EXPECT_EQ(&broken, World().LoadTemplate(content::kWaterMelonBreakTemplate));
    const WaterMelonBreak& holder = *melon.waterMelonPrefab;
    ASSERT_TRUE(holder.melonLeft && holder.melonRight);
    // What the halves share is checked in this loop; the signs that set left and right apart
    // follow after it.
    for (const WaterMelonChild* half : {holder.melonLeft.Get(), holder.melonRight.Get()}) {
        SCOPED_TRACE(half->Owner().Name());
        EXPECT_EQ(half->GetTransform().Parent(), &broken.GetTransform());
        EXPECT_EQ(half->Owner().Layer(), content::kFragmentLayer);
        ASSERT_TRUE(half->rigid);
        // Each half must move its own body. A reference to the other half's body would still be
        // set, but would throw the wrong piece.
        EXPECT_EQ(&half->rigid->Owner(), &half->Owner());
        EXPECT_TRUE(half->rigid->UseGravity());
        EXPECT_FALSE(half->col->IsTrigger());
        EXPECT_GT(half->force.y, 0);
        EXPECT_FALSE(half->Owner().GetComponentsInChildren<engine::MeshRenderer>().empty());
    }
    EXPECT_EQ(holder.melonLeft->Owner().Name(), "melonLeft");
    // Place and force have the same sign on each side, negative x for the left and positive for
    // the right, so the halves part instead of crossing through each other.
    EXPECT_LT(holder.melonLeft->force.x, 0);
    EXPECT_LT(holder.melonLeft->GetTransform().LocalPosition().x, 0);
    EXPECT_EQ(holder.melonRight->Owner().Name(), "melonRight");
    EXPECT_GT(holder.melonRight->force.x, 0);
    EXPECT_GT(holder.melonRight->GetTransform().LocalPosition().x, 0);
}

// The two flags say whether the projectile layer and the fragment layer are expected to collide
// with the given layer.
struct MeetCase {
    const char* name;
    int layer;
    bool projectile, fragment;
};

void PrintTo(const MeetCase& c, std::ostream* os) {
    *os << c.name;
}

class ProjectileLayers : public WeaponContentTest, public testing::WithParamInterface<MeetCase> {};

// Projectiles pass the arena's walls (default layer) and meet the boss and the Ground layer; the
// halves meet the arena and never the boss.
TEST_P(ProjectileLayers, MeetOnlyWhatTheyAreFor) {
    // The matrix belongs to the world and is read as it stands once the fixture has added the
    // templates; the test body sets none of it.
    const engine::CollisionMatrix& m = engine::PhysicsWorld::Of(World()).Matrix();
    EXPECT_EQ(m.Collide(content::kProjectileLayer, GetParam().layer), GetParam().projectile);
    EXPECT_EQ(m.Collide(content::kFragmentLayer, GetParam().layer), GetParam().fragment);
}

// The last two rows ask about projectile against fragment from both sides, so the matrix must give
// the same answer in either order. They also keep projectiles from hitting each other, and
// fragments likewise.
INSTANTIATE_TEST_SUITE_P(Layers, ProjectileLayers,
                         testing::Values(MeetCase{"Default", Layers::Default, false, true},
                                         MeetCase{"Ground", Layers::Ground, true, true},
                                         MeetCase{"Boss", Layers::Boss, true, false},
                                         MeetCase{"BossRagdoll", Layers::BossRagdoll, true, false},
                                         MeetCase{"Projectile", content::kProjectileLayer, false, false},
                                         MeetCase{"Fragment", content::kFragmentLayer, false, false}),
                         testing_support::ByName());

TEST_F(WeaponContentTest, TheTracerIsAShortBrightLineSwitchedOnPerUse) {
    const SceneObject& t = *World().LoadTemplate(content::kRayTrailTemplate);
    EXPECT_TRUE(catalog.HasTemplate(content::kRayTrailTemplate));
    const auto* line = t.GetComponent<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->PositionCount(), 2);
    // The template rests inactive, so whoever uses a tracer has to switch it on before it shows.
    EXPECT_FALSE(t.ActiveSelf());
    ASSERT_NE(line->GetMaterial(), nullptr);
    EXPECT_EQ(line->GetMaterial()->blend, engine::BlendMode::Additive);
    EXPECT_EQ(line->GetMaterial()->texture, engine::LineRenderer::SoftEdgeTexture())
        << "a beam, not a ribbon";
    // Drawn from the muzzle to the hit: a faded thin tail, a bright wide head.
    EXPECT_LT(line->startColor.a, line->endColor.a);
    EXPECT_LT(line->startWidth, line->endWidth);
}

class RifleBuildTest : public WeaponContentTest {
  protected:
    // Members are initialised in the order they are declared, so rifle has to stay above ak, which
    // is taken from it. The base fixture has added the templates by then, and the rifle needs the
    // tracer among them.
    RifleBuildTest() : rifle(content::BuildAk(World(), nullptr)), ak(*rifle.GetComponent<Ak>()) {}
    SceneObject& rifle;
    Ak& ak;
};

TEST_F(RifleBuildTest, TheRifleIsWiredAsTheGameExpects) {
    EXPECT_EQ(rifle.Name(), "Ak");
    EXPECT_NE(rifle.GetComponent<RotateTarget>(), nullptr);
    ASSERT_TRUE(ak.mesh);
    EXPECT_EQ(ak.mesh->Name(), "mesh");
    EXPECT_TRUE(ak.mesh->GetTransform().IsChildOf(rifle.GetTransform()));
    // Stock, body, grip, magazine, handguard, barrel and more: a model, not a block.
    EXPECT_GE(ak.mesh->GetComponentsInChildren<engine::MeshRenderer>().size(), 6u);
    ASSERT_TRUE(ak.posFire);
    EXPECT_EQ(ak.posFire->Owner().Name(), "posFire");
    EXPECT_TRUE(ak.posFire->IsChildOf(rifle.GetTransform()));
    ASSERT_TRUE(ak.animator);
    EXPECT_EQ(&ak.animator->Owner(), &rifle);
    ASSERT_TRUE(ak.PrefabRayTrail);
    // The rifle refers to the tracer template itself, the same object the world hands out by name.
    EXPECT_EQ(&ak.PrefabRayTrail->Owner(), World().LoadTemplate(content::kRayTrailTemplate));

    ASSERT_TRUE(ak.sensor);
    EXPECT_EQ(ak.sensor->Owner().Name(), "barrel");
    EXPECT_EQ(ak.sensor->raycastType, Sensor::Type::LineCast);
    EXPECT_FLOAT_EQ(ak.sensor->raycastLength, 20);
    // It aims where the rifle does, and the muzzle is ahead of everything else.
    const Vector3 forward = ak.sensor->GetTransform().Forward();
    // For two unit vectors a dot product of 1 means the same direction. A tolerance of 1e-6 allows
    // about 0.08 degrees between them.
    EXPECT_NEAR(glm::dot(forward, rifle.GetTransform().Forward()), 1.0f, 1e-6f);
    // Positions are brought into the rifle's own space, where z runs along its forward axis, so
    // the comparison does not depend on where the rifle stands. It compares the origins of the
    // parts, not the extent of their meshes.
    const float muzzle = rifle.GetTransform().InverseTransformPoint(ak.posFire->Position()).z;
    for (const auto* part : ak.mesh->GetComponentsInChildren<engine::MeshRenderer>())
        EXPECT_LT(rifle.GetTransform().InverseTransformPoint(part->GetTransform().Position()).z, muzzle)
            << part->Owner().Name();
}

// What the sensor finds 5 units ahead of a rifle at (0, 1.2, -3.5).
struct SightCase {
    const char* name;
    int layer;
    bool found;
};

void PrintTo(const SightCase& c, std::ostream* os) {
    *os << c.name;
}

class RifleSight : public RifleBuildTest, public testing::WithParamInterface<SightCase> {};

TEST_P(RifleSight, TheBarrelSeesOnlyTheBossesLayers) {
    rifle.GetTransform().SetPosition({0, 1.2f, -3.5f});
    SceneObject& box = World().CreateObject("box");
    box.SetLayer(GetParam().layer);
    // The rifle is moved but not turned, so 5 along z is straight ahead of the barrel and well
    // within the sensor's length of 20. Only the layer differs between the cases.
    box.GetTransform().SetPosition(ak.sensor->GetTransform().Position() + Vector3(0, 0, 5));
    box.AddComponent<engine::BoxCollider>(Vector3(1));
    // Scan is called directly, with no frame run first, so the answer comes from the box as just
    // placed.
    EXPECT_EQ(ak.sensor->Scan(), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(Layers, RifleSight,
                         testing::Values(SightCase{"Boss", Layers::Boss, true},
                                         SightCase{"BossRagdoll", Layers::BossRagdoll, true},
                                         SightCase{"Default", Layers::Default, false},
                                         SightCase{"Ground", Layers::Ground, false}),
                         testing_support::ByName());

// The animator alone is stepped: the rifle's aiming needs a boss.
TEST_F(RifleBuildTest, AShotKicksTheModelBackAndIdleSettlesIt) {
    engine::Animator& animator = *ak.animator;
    const engine::Transform& model = ak.mesh->GetTransform();
    // This first step brings the animator into Idle, where the model must rest exactly at its
    // origin.
    animator.Advance(0.02f);
    EXPECT_TRUE(animator.CurrentState().IsName("Idle"));
    EXPECT_EQ(model.LocalPosition(), Vector3(0));

    // Setting the trigger changes nothing by itself; the state is read only after the next step
    // has taken it up.
    animator.SetTrigger(static_cast<std::uint32_t>(AnimatorParamater::ShotAk));
    animator.Advance(0.02f);
    EXPECT_TRUE(animator.CurrentState().IsName("ShotAk"));
    // The step before entered ShotAk. This one plays it on by 0.02 seconds, by when the model must
    // be more than 0.05 behind its resting place.
    animator.Advance(0.02f);
    EXPECT_LT(model.LocalPosition().z, -0.05f) << "kicked back";
    // The barrel's aim holds through the kick.
    EXPECT_NEAR(glm::dot(ak.sensor->GetTransform().Forward(), rifle.GetTransform().Forward()), 1.0f, 1e-6f);

    animator.SetTrigger(static_cast<std::uint32_t>(AnimatorParamater::Idle));
    animator.Advance(0.02f);
    EXPECT_TRUE(animator.CurrentState().IsName("Idle"));
    // The comparison is exact: a single step after the Idle trigger, no remainder of the kick may
    // be left.
    EXPECT_EQ(model.LocalPosition(), Vector3(0));
}

}  // namespace
