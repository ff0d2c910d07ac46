/*
 * Builds the pistol, the flame weapon and the electric weapon through their content functions and
 * checks that the models are wired the way the weapon code uses them. A parameterised test covers
 * what the three share: name, components, muzzle position and the two animation triggers. Separate
 * tests then cover each weapon's sensor and effects, with Sees placing a box in front of the
 * weapon and scanning for it. The last test copies weapons whose effects are running. The fixture
 * registers the weapon templates before any weapon is built.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "content/beam_weapons.hpp"
#include "content/weapon_content.hpp"
#include "engine/animation/animator.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/lightning_bolt_effect.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/scene/world.hpp"
#include "game/content_catalog.hpp"
#include "support/engine_fixture.hpp"
#include "support/param_names.hpp"
#include "vocab/animator_paramater.hpp"
#include "vocab/game_constants.hpp"
#include "weapons/electronic.hpp"
#include "weapons/flame.hpp"
#include "weapons/pistol.hpp"
#include "weapons/rotate_target.hpp"

namespace {

using engine::SceneObject;
using engine::Vector3;

// One row of the shared test. The builders have the same signature, so a plain function pointer
// can hold any of them; their second argument is the parent, null for a root object.
struct ModelCase {
    const char* name;
    SceneObject& (*build)(engine::World&, engine::Transform*);
    // Counts mesh renderers under "mesh", so a model may gain parts without a change here but may
    // not drop below this number.
    size_t parts;  // at least
};

// GoogleTest finds this by argument lookup when it prints a parameter, so it must stay in the
// namespace of ModelCase; without it a failure would show the struct's bytes.
void PrintTo(const ModelCase& c, std::ostream* os) {
    *os << c.name;
}

class BeamModelTest : public testing_support::EngineFixture {
  protected:
    // Runs before the test body, so the templates are loaded by the time a weapon is built. The
    // catalog member is already constructed here, although it is declared below.
    BeamModelTest() { content::AddWeaponTemplates(World(), catalog); }
    ContentCatalog catalog;
};

class BeamModel : public BeamModelTest, public testing::WithParamInterface<ModelCase> {};

// The checks go from the root inwards and stop at a missing handle before it is used. The animator
// is then stepped by hand, without running world frames, so each state change can be seen alone.
TEST_P(BeamModel, IsWiredAsTheGameExpectsWithItsMuzzleAheadOfTheModel) {
    SceneObject& root = GetParam().build(World(), nullptr);
    EXPECT_EQ(root.Name(), GetParam().name);
    EXPECT_TRUE(root.ActiveSelf());
    EXPECT_NE(root.GetComponent<RotateTarget>(), nullptr);
    const Weapon* weapon = root.GetComponent<Weapon>();
    ASSERT_NE(weapon, nullptr);
    ASSERT_TRUE(weapon->mesh);
    EXPECT_EQ(weapon->mesh->Name(), "mesh");
    EXPECT_GE(weapon->mesh->GetComponentsInChildren<engine::MeshRenderer>().size(), GetParam().parts)
        << "a model, not a block";
    ASSERT_TRUE(weapon->posFire);
    EXPECT_EQ(weapon->posFire->Owner().Name(), "posFire");
    ASSERT_TRUE(weapon->animator);
    EXPECT_EQ(&weapon->animator->Owner(), &root);
    // Measured in the root's own space, where z is the forward direction, so the result does not
    // depend on where the weapon stands. With the muzzle at 0.9, a part placed at 0.6 passes and
    // one at 1.0 fails; what counts is the part's origin, not its outermost vertex.
    const float muzzle = root.GetTransform().InverseTransformPoint(weapon->posFire->Position()).z;
    for (const auto* part : weapon->mesh->GetComponentsInChildren<engine::MeshRenderer>())
        EXPECT_LT(root.GetTransform().InverseTransformPoint(part->GetTransform().Position()).z, muzzle)
            << part->Owner().Name();

    // Both triggers the game sends are taken, and the shot moves the model.
    engine::Animator& animator = *weapon->animator;
    // Taken before the first step, as the position the Idle state must bring the mesh back to.
    const Vector3 rest = weapon->mesh->GetTransform().LocalPosition();
    animator.Advance(0.01f);
    EXPECT_TRUE(animator.CurrentState().IsName("Idle"));
    animator.SetTrigger(static_cast<std::uint32_t>(AnimatorParamater::ShotAk));
    animator.Advance(0.01f);
    EXPECT_TRUE(animator.CurrentState().IsName("ShotAk"));
    // The step before entered the shot state; this one moves on within its clip, so that the mesh
    // has visibly left its rest position.
    animator.Advance(0.01f);
    EXPECT_NE(weapon->mesh->GetTransform().LocalPosition(), rest);
    animator.SetTrigger(static_cast<std::uint32_t>(AnimatorParamater::Idle));
    animator.Advance(0.01f);
    EXPECT_TRUE(animator.CurrentState().IsName("Idle"));
    // An exact comparison: no trace of the recoil may remain, or it would add up from shot to
    // shot.
    EXPECT_EQ(weapon->mesh->GetTransform().LocalPosition(), rest);
    EXPECT_FALSE(log.Contains("no transition"));
}

// A further weapon joins the shared test with one row; its name has to equal the name of the root
// object its builder makes.
INSTANTIATE_TEST_SUITE_P(Weapons, BeamModel,
                         testing::Values(ModelCase{"Pistol", &content::BuildPistol, 10},
                                         ModelCase{"Fire", &content::BuildFlame, 12},
                                         ModelCase{"Electric", &content::BuildElectronic, 12}),
                         testing_support::ByName());

// A box on `layer` `distance` ahead of a weapon at the level's start point.
bool Sees(SceneObject& root, const Sensor& sensor, int layer, float distance) {
    // The root moves first, because the box is placed from the sensor's position, which moves with
    // it.
    root.GetTransform().SetPosition({0, 1.2f, -3.5f});
    SceneObject& box = root.GetWorld().CreateObject("box");
    box.SetLayer(layer);
    // The offset is along the world's z axis, so the box is straight ahead only while the weapon
    // keeps the unturned orientation it was built with.
    box.GetTransform().SetPosition(sensor.GetTransform().Position() + Vector3(0, 0, distance));
    box.AddComponent<engine::BoxCollider>(Vector3(1));
    // The callers pass a const sensor, while Scan is not a const method.
    const bool seen = const_cast<Sensor&>(sensor).Scan();
    // Removed at once and not at the end of a frame, so that a second call in the same test does
    // not meet the box of the first.
    root.GetWorld().DestroyNow(box);
    return seen;
}

TEST_F(BeamModelTest, ThePistolSeesTheBossFarOffAndSharesTheRiflesTracer) {
    SceneObject& root = content::BuildPistol(World(), nullptr);
    Pistol& pistol = *root.GetComponent<Pistol>();
    ASSERT_TRUE(pistol.PrefabRayTrail);
    // Compares with the loaded template's own address: the pistol refers to the shared template,
    // not to a private copy.
    EXPECT_EQ(&pistol.PrefabRayTrail->Owner(), World().LoadTemplate(content::kRayTrailTemplate));
    ASSERT_TRUE(pistol.sensor);
    // Both are unit vectors, so a product of 1 means they point the same way.
    EXPECT_NEAR(glm::dot(pistol.sensor->GetTransform().Forward(), root.GetTransform().Forward()), 1, 1e-6f);
    EXPECT_TRUE(Sees(root, *pistol.sensor, Layers::Boss, 15));
    EXPECT_TRUE(Sees(root, *pistol.sensor, Layers::BossRagdoll, 5));
    // Nearer than the box seen at 15, so it is the layer and not the distance that hides it.
    EXPECT_FALSE(Sees(root, *pistol.sensor, Layers::Default, 5));
}

TEST_F(BeamModelTest, TheFlamesAreOffUntilItFiresAndItPushesOnlyWhatItsFlameReaches) {
    SceneObject& root = content::BuildFlame(World(), nullptr);
    Flame& flame = *root.GetComponent<Flame>();
    for (const auto& fx : {flame.hotFireGunFx, flame.fireGunFx}) {
        ASSERT_TRUE(fx);
        EXPECT_FALSE(fx->ActiveSelf()) << fx->Name();
        const auto* stream = fx->GetComponent<engine::ParticleEffect>();
        ASSERT_NE(stream, nullptr) << fx->Name();
        EXPECT_TRUE(stream->loop) << "it burns for as long as it is held";
        EXPECT_GT(stream->emissionRate, 0);
        EXPECT_NEAR(glm::dot(fx->GetTransform().Forward(), root.GetTransform().Forward()), 1, 1e-6f);
    }
    EXPECT_EQ(flame.hotFireGunFx->Name(), "hotFireGunFx");
    EXPECT_EQ(flame.fireGunFx->Name(), "fireGunFx");
    // The flame's visible reach: speed over lifetime, within the sensor's.
    const auto& big = *flame.fireGunFx->GetComponent<engine::ParticleEffect>();
    // How far a particle gets before it dies: a speed of 8 and a lifetime of 0.5 would give 4
    // units.
    const float reach = big.speed * big.lifetime;
    ASSERT_TRUE(flame.sensor);
    EXPECT_GE(flame.sensor->raycastLength, reach);
    EXPECT_TRUE(Sees(root, *flame.sensor, Layers::Boss, reach));
    // Its smoke goes with the flame and is drawn beneath it wherever they cross.
    const auto streams = flame.fireGunFx->GetComponentsInChildren<engine::ParticleEffect>(true);
    // The argument `true` takes in inactive objects, which is needed because the effect is still
    // off. Entry 0 is the flame itself and entry 1 the smoke below it.
    ASSERT_EQ(streams.size(), 2u);
    // The lower order is drawn first, so the additive flame adds its light on top of the smoke.
    EXPECT_LT(streams[1]->drawOrder, big.drawOrder);
    EXPECT_EQ(streams[1]->GetMaterial()->blend, engine::BlendMode::Transparent);
    EXPECT_EQ(big.GetMaterial()->blend, engine::BlendMode::Additive);
    // Two units past the ray's end, so that the near face of the box is out of reach as well as
    // its centre.
    EXPECT_FALSE(Sees(root, *flame.sensor, Layers::Boss, flame.sensor->raycastLength + 2));
}

TEST_F(BeamModelTest, TheDischargeAndTheBoltAreOffUntilItZapsAndTheBoltStartsAtTheTip) {
    SceneObject& root = content::BuildElectronic(World(), nullptr);
    Electronic& gun = *root.GetComponent<Electronic>();
    ASSERT_TRUE(gun.fx);
    ASSERT_TRUE(gun.boltEffect);
    EXPECT_EQ(gun.fx->Name(), "fx");
    EXPECT_EQ(gun.boltEffect->Owner().Name(), "boltEffect");
    EXPECT_FALSE(gun.fx->ActiveSelf());
    EXPECT_FALSE(gun.boltEffect->Owner().ActiveSelf());
    EXPECT_NE(gun.fx->GetComponent<engine::ParticleEffect>(), nullptr);
    EXPECT_NE(gun.boltEffect->Owner().GetComponent<engine::LineRenderer>(), nullptr);
    // The glow hides and shows with the bolt, and strikes along the same jags.
    ASSERT_TRUE(gun.boltEffect->glow);
    EXPECT_EQ(gun.boltEffect->glow->GetTransform().Parent(), &gun.boltEffect->GetTransform());
    // The wider glow shows on both sides of the bolt; at equal or smaller width the bolt would
    // cover it.
    EXPECT_GT(gun.boltEffect->glowWidth, gun.boltEffect->width);
    // Tied to the muzzle object and not to a fixed point, so the start of the bolt can follow the
    // weapon as it turns.
    EXPECT_EQ(gun.boltEffect->startPointObject.Get(), &gun.posFire->Owner());
    EXPECT_FALSE(gun.boltEffect->endPointObject) << "the gun gives it the boss's point as it zaps";
    ASSERT_TRUE(gun.sensor);
}

// A copy is a new weapon: whatever its source showed, it starts with its effects off.
TEST_F(BeamModelTest, ACopyStartsWithItsEffectsOff) {
    SceneObject& flameRoot = content::BuildFlame(World(), nullptr);
    Flame& flame = *flameRoot.GetComponent<Flame>();
    // Switched on before the copy is made; with the effects off in the source, a plain copy of the
    // state would pass as well.
    flame.hotFireGunFx->SetActive(true);
    flame.fireGunFx->SetActive(true);
    const Flame& flameCopy = *World().Instantiate(flameRoot).GetComponent<Flame>();
    EXPECT_FALSE(flameCopy.hotFireGunFx->ActiveSelf());
    EXPECT_FALSE(flameCopy.fireGunFx->ActiveSelf());
    // The copy must refer to its own effect object. If it still pointed at the source's, firing
    // one weapon would light the other.
    EXPECT_NE(flameCopy.hotFireGunFx.Get(), flame.hotFireGunFx.Get());
    EXPECT_TRUE(flame.hotFireGunFx->ActiveSelf()) << "the source is left alone";

    SceneObject& gunRoot = content::BuildElectronic(World(), nullptr);
    Electronic& gun = *gunRoot.GetComponent<Electronic>();
    // The electric weapon goes through the same steps, with its discharge and the object that
    // carries its bolt.
    gun.fx->SetActive(true);
    gun.boltEffect->Owner().SetActive(true);
    const Electronic& gunCopy = *World().Instantiate(gunRoot).GetComponent<Electronic>();
    EXPECT_FALSE(gunCopy.fx->ActiveSelf());
    EXPECT_FALSE(gunCopy.boltEffect->Owner().ActiveSelf());
    EXPECT_NE(gunCopy.fx.Get(), gun.fx.Get());
}

}  // namespace
