/*
 * Puts the boss rig under its animator and checks the motion by measuring it: how far bones turn,
 * how far the skinned body reaches, and which state the triggers lead to. SetUp measures the
 * standing body before the animator is added, and the pose test compares the moving body with
 * that. MostTurned runs the frames and gathers the largest values on the way, so a test sees the
 * peak of a motion and not only its end.
 */
#include "content/boss_animation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "content/boss_rig.hpp"
#include "content/looks.hpp"
#include "engine/animation/animator.hpp"
#include "engine/math/math.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "engine/scene/world.hpp"
#include "game/content_catalog.hpp"
#include "support/engine_fixture.hpp"
#include "vocab/animator_paramater.hpp"

namespace {

using content::BossRig;
using engine::Vector3;

// How far the skinned body reaches: out from the boss's vertical axis, and up.
struct Reach {
    // Horizontal distance only; height does not count.
    float out = 0;
    float up = 0;
};

class BossAnimationTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        content::AddBossMaterials(catalog);
        rig = content::BuildBossRig(World(), catalog, {1, 0, 0});
        // Must come before the animator and the first frame, or the reference would already
        // contain some sway.
        standing = BodyReach();
        animator = &content::AddBossAnimator(World(), rig);
        RunFrames(1);
    }

    Reach BodyReach() const {
        engine::Mesh posed;
        rig.bossMesh->PoseMesh(posed);
        const Vector3 axis = rig.root->GetTransform().Position();
        Reach r;
        for (const Vector3& v : posed.vertices) {
            // Measured from the root's own axis, because the rig stands at x = 1: a vertex at x
            // 1.3 and z 0.4 is 0.3 and 0.4 away, which gives 0.5.
            r.out = std::max(r.out, glm::length(glm::vec2(v.x - axis.x, v.z - axis.z)));
            r.up = std::max(r.up, v.y - axis.y);
        }
        return r;
    }
    // The largest turn of the bone away from standing over `seconds` of frames, and the body's reach.
    float MostTurned(const std::string& bone, double seconds, Reach* reach = nullptr) {
        float most = 0;
        const double until = Now() + seconds;
        while (Now() < until) {
            RunFrames(1);
            // Standing is the identity rotation for each bone, so the angle from identity, in
            // degrees, is the turn away from standing.
            most =
                std::max(most, engine::math::Angle(rig.Bone(bone).LocalRotation(), engine::math::Identity()));
            // Skinning the whole mesh each frame is done only on request. The values passed in are
            // only ever raised, so one Reach can collect over several calls.
            if (reach) {
                const Reach r = BodyReach();
                reach->out = std::max(reach->out, r.out);
                reach->up = std::max(reach->up, r.up);
            }
        }
        return most;
    }
    std::string State() const { return animator->CurrentState().name; }
    // The ids are signed while the animator takes unsigned ones; the cast keeps the same 32 bits,
    // also for a negative id.
    void Fire(std::int32_t id) { animator->SetTrigger(static_cast<std::uint32_t>(id)); }

    ContentCatalog catalog;
    BossRig rig;
    Reach standing;
    engine::Animator* animator = nullptr;
};

TEST_F(BossAnimationTest, SwaysInIdleOnTheRigsOwnBones) {
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "every bone path found";
    for (const char* bone : {"Pelvis", "Chest", "Head"}) {
        SCOPED_TRACE(bone);
        // Each bone is watched for its own three seconds, one after the other, so the state check
        // after the loop comes nine seconds in.
        const float most = MostTurned(bone, 3.0);
        EXPECT_GT(most, 1.0f) << "it moves";
        EXPECT_LT(most, 6.0f) << "gently";
    }
    EXPECT_EQ(State(), "Idle") << "it loops";
}

TEST_F(BossAnimationTest, TalksOnTheGamesTriggerThenSwaysAgain) {
    RunFrames(20);
    Fire(AnimatorParamater::Talk);
    RunFrames(1);
    EXPECT_EQ(State(), "Talk");
    EXPECT_GT(MostTurned("Head", 1.0), 6.0f) << "nods";
    // Turns two seconds into a frame count; a step of 0.02 would give 100. No trigger is sent, so
    // Talk has to end by itself.
    RunFrames(static_cast<int>(2.0f / kDt));
    EXPECT_EQ(State(), "Idle");
}

TEST_F(BossAnimationTest, IdleAndTalkTriggersWorkFromAnyState) {
    Fire(AnimatorParamater::Talk);
    RunFrames(10);
    Fire(AnimatorParamater::Idle);
    RunFrames(1);
    EXPECT_EQ(State(), "Idle");
    // A small value shows that Idle began anew instead of picking up at a later point.
    EXPECT_LT(animator->CurrentState().normalizedTime, 0.1f);
    Fire(AnimatorParamater::Talk);
    RunFrames(1);
    EXPECT_EQ(State(), "Talk");
    Fire(AnimatorParamater::Talk);
    RunFrames(1);
    EXPECT_LT(animator->CurrentState().normalizedTime, 0.05f) << "talking again starts over";
}

TEST_F(BossAnimationTest, EveryPoseStaysWithinTheStandingBody) {
    Reach moving;
    MostTurned("Head", 3.0, &moving);
    Fire(AnimatorParamater::Talk);
    // Continues with the same Reach, so the limits below hold for Idle and Talk together.
    MostTurned("Head", 2.6, &moving);
    EXPECT_LT(moving.out, standing.out + 0.03f);
    EXPECT_LT(moving.up, standing.up + 0.03f);
    EXPECT_LT(moving.up, BossRig::kHeight + 0.05f);
}

TEST_F(BossAnimationTest, EachClipStartsAndEndsStandingSoNothingJumps) {
    for (const auto& state : animator->Graph()->States()) {
        for (const auto& track : state.clip->tracks) {
            SCOPED_TRACE(state.name + " " + track.path);
            // Stops on an empty track, since front and back of an empty list are undefined.
            ASSERT_FALSE(track.rotation.empty());
            EXPECT_LT(engine::math::Angle(track.rotation.front().value, engine::math::Identity()), 1e-3f);
            // With both ends at standing, a looping clip meets its own start, and a clip that has
            // run out meets the start of the next.
            EXPECT_LT(engine::math::Angle(track.rotation.back().value, engine::math::Identity()), 1e-3f);
        }
    }
}

}  // namespace
