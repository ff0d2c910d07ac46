/*
 * Builds each launcher directly in a bare engine world, without loading the game, and checks its
 * object tree and its animation. A case pairs a builder with the name and exact class expected of
 * its result. One test reads the finished hierarchy under a displaced parent; the other steps the
 * animator by hand and watches the model's local position through wind-up, throw and rest.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <typeinfo>

#include "content/launchers.hpp"
#include "content/weapon_content.hpp"
#include "engine/animation/animator.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/world.hpp"
#include "game/content_catalog.hpp"
#include "support/engine_fixture.hpp"
#include "support/param_names.hpp"
#include "vocab/animator_paramater.hpp"
#include "vocab/game_constants.hpp"
#include "weapons/bee.hpp"
#include "weapons/rocket.hpp"
#include "weapons/rotate_target.hpp"
#include "weapons/vampire.hpp"
#include "weapons/watermelon.hpp"

namespace {

using engine::SceneObject;
using engine::Vector3;

struct BuildCase {
    const char* name;
    // The second argument is the parent transform; the tests pass both a real one and null, so a
    // builder has to accept either.
    SceneObject& (*build)(engine::World&, engine::Transform*);
    bool (*isClass)(const Weapon&);
};

void PrintTo(const BuildCase& c, std::ostream* os) {
    *os << c.name;
}

template <class T>
bool Is(const Weapon& w) {
    // Compares the dynamic type exactly: a class derived from T would fail here, though a
    // dynamic_cast would accept it.
    return typeid(w) == typeid(T);
}

class LauncherBuild : public testing_support::EngineFixture, public testing::WithParamInterface<BuildCase> {
  protected:
    // The member initializers below run before this body, so both references are already bound.
    // The parent sits away from the world origin so that a launcher left at the origin is told
    // apart from one placed at its parent.
    LauncherBuild() {
        floor.SetTag(Tags::Ground);
        parent.GetTransform().SetPosition({1, 2, -3});
    }
    SceneObject& floor = World().CreateObject("Floor");
    SceneObject& parent = World().CreateObject("Weapons");
};

TEST_P(LauncherBuild, IsNamedForItsTypeWithItsModelMuzzleAnimatorAndAim) {
    SceneObject& root = GetParam().build(World(), &parent.GetTransform());
    EXPECT_EQ(root.Name(), GetParam().name);
    EXPECT_EQ(root.GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(root.GetTransform().Position(), Vector3(1, 2, -3)) << "at its parent's origin";
    const Weapon* launcher = root.GetComponent<Weapon>();
    // An ASSERT, since the lines below dereference the pointer; the later ones on mesh, posFire
    // and animator guard their uses likewise.
    ASSERT_NE(launcher, nullptr);
    EXPECT_TRUE(GetParam().isClass(*launcher));
    EXPECT_NE(root.GetComponent<RotateTarget>(), nullptr);
    ASSERT_TRUE(launcher->mesh);
    EXPECT_EQ(launcher->mesh->Name(), "mesh");
    EXPECT_EQ(launcher->mesh->GetTransform().Parent(), &root.GetTransform());
    EXPECT_GE(launcher->mesh->GetComponentsInChildren<engine::MeshRenderer>().size(), 3u)
        << "a model, not a block";
    ASSERT_TRUE(launcher->posFire);
    EXPECT_EQ(launcher->posFire->Owner().Name(), "posFire");
    // The muzzle is not part of the model that hides while firing.
    EXPECT_FALSE(launcher->posFire->IsChildOf(launcher->mesh->GetTransform()));
    // Measured in the launcher's own space, because the parent's z of -3 would otherwise count: a
    // muzzle 0.5 ahead of an unrotated, unscaled root has world z -2.5 but local z 0.5. Exactly 0
    // also passes.
    EXPECT_GE(root.GetTransform().InverseTransformPoint(launcher->posFire->Position()).z, 0) << "ahead";
    ASSERT_TRUE(launcher->animator);
    // The animator sits on the root while the pose it drives is read from the mesh child, so the
    // root itself need not move.
    EXPECT_EQ(&launcher->animator->Owner(), &root);
}

// The 0.2 s before the first launch: drawn back, then thrown forward; Idle puts it back at rest.
TEST_P(LauncherBuild, ShotAkWindsTheModelUpAndIdleSettlesIt) {
    SceneObject& root = GetParam().build(World(), nullptr);
    const Weapon& launcher = *root.GetComponent<Weapon>();
    engine::Animator& animator = *launcher.animator;
    const engine::Transform& model = launcher.mesh->GetTransform();
    // A first small step lets the animator enter its starting state before the state is read.
    animator.Advance(0.02f);
    EXPECT_TRUE(animator.CurrentState().IsName("Idle"));
    EXPECT_EQ(model.LocalPosition(), Vector3(0));

    animator.SetTrigger(static_cast<std::uint32_t>(AnimatorParamater::ShotAk));
    animator.Advance(0.02f);
    EXPECT_TRUE(animator.CurrentState().IsName("ShotAk"));
    // Brings the time since the trigger to 0.02 + 0.12 = 0.14 s, still inside the 0.2 s wind-up.
    animator.Advance(0.12f);
    EXPECT_LT(model.LocalPosition().z, -0.1f) << "drawn back";
    // Now 0.24 s after the trigger, just past the launch, so the model must have crossed from
    // behind its rest position to in front of it.
    animator.Advance(0.1f);
    EXPECT_GT(model.LocalPosition().z, 0.05f) << "thrown forward as the first launch leaves";

    animator.SetTrigger(static_cast<std::uint32_t>(AnimatorParamater::Idle));
    animator.Advance(0.02f);
    EXPECT_TRUE(animator.CurrentState().IsName("Idle"));
    // Exact equality after one step of 0.02 s: Idle has to write the rest pose at once, and a slow
    // blend back from the throw would fail.
    EXPECT_EQ(model.LocalPosition(), Vector3(0));
}

// The name in each case is also the expected name of the root object, so changing one for display
// alone breaks the first test.
INSTANTIATE_TEST_SUITE_P(Launchers, LauncherBuild,
                         testing::Values(BuildCase{"Rocket", content::BuildRocket, Is<Rocket>},
                                         BuildCase{"Bee", content::BuildBee, Is<Bee>},
                                         BuildCase{"VampireTeeth", content::BuildVampire, Is<Vampire>},
                                         BuildCase{"WaterMelon", content::BuildWatermelon, Is<Watermelon>}),
                         testing_support::ByName());

}  // namespace
