/*
 * Plays small pose clips on a three-bone object and checks, frame by frame, which state the
 * animator is in and where it has put the bones. A PoseGraph holds states, each with a clip, and
 * the transitions between them; the Animator takes triggers, picks the state and writes the clip's
 * tracks into the transforms found by path. The fixture builds the bones and graph, and its tests
 * step the world by a fixed time and compare. The first frame in a state shows time 0, so the n-th
 * frame shows (n - 1) steps. The last test builds faulty graphs without a world.
 */
#include "engine/animation/animator.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/log/trace.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "support/engine_fixture.hpp"

using engine::Animator;
using engine::PoseClip;
using engine::PoseGraph;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr float kStep = 0.125f;  // exact in binary, so clip ends fall on frames

// A clip with a single track that moves the bone at path from x = 0 to x = 1 over length seconds,
// so the bone's x is also the fraction of the clip played. The rotation and scale lists stay
// empty.
std::shared_ptr<PoseClip> Slide(const std::string& path, float length) {
    auto clip = std::make_shared<PoseClip>();
    clip->tracks.push_back({path, {{0, {0, 0, 0}}, {length, {1, 0, 0}}}, {}, {}});
    return clip;
}

// A boss of three bones with an idle sway, a talk and a bounce:
//   Idle   loops 1 s, Spine.x 0 -> 1
//   Talk   0.5 s once, Jaw.x 0 -> 1, then back to Idle
//   Bounce 0.5 s once, Head.x 0 -> 1, from any state, then back to Idle
class AnimatorTest : public testing_support::EngineFixture {
  protected:
    AnimatorTest() {
        boss = &World().CreateObject("boss");
        spine = &World().CreateObject("Spine", &boss->GetTransform()).GetTransform();
        head = &World().CreateObject("Head", spine).GetTransform();
        jaw = &World().CreateObject("Jaw", head).GetTransform();
        auto graph = std::make_shared<PoseGraph>();
        // Idle is added first and is where play starts, with no call to SetDefaultState. The false
        // marks a clip that does not loop. The order of the transitions counts too: Talk is tried
        // before Bounce when both triggers are set.
        graph->AddState("Idle", Slide("Spine", 1.0f))
            .AddState("Talk", Slide("Spine/Head/Jaw", 0.5f), false)
            .AddState("Bounce", Slide("Spine/Head", 0.5f), false)
            .AddTriggerTransition("Idle", "Talk", "Talk")
            .AddEndTransition("Talk", "Idle")
            .AddAnyStateTransition("Bounce", "Bounce")
            .AddEndTransition("Bounce", "Idle");
        animator = &boss->AddComponent<Animator>();
        animator->SetGraph(graph);
    }
    void Step(int frames = 1) { RunFrames(frames, kStep); }
    // Normalised time is counted in clip lengths and is not wrapped: a 1 s loop that has played
    // for 1.5 s gives 1.5.
    void ExpectState(const Animator& a, const char* name, float normalizedTime) const {
        const engine::PlayingState s = a.CurrentState();
        EXPECT_TRUE(s.IsName(name)) << "playing " << s.name << ", not " << name;
        EXPECT_NEAR(s.normalizedTime, normalizedTime, 1e-5f) << name;
    }

    engine::SceneObject* boss = nullptr;
    Transform* spine = nullptr;
    Transform* head = nullptr;
    Transform* jaw = nullptr;
    Animator* animator = nullptr;
};

TEST(AnimatorParameterId, IsFnv1aSoEveryRunAndProcessAgrees) {
    // Checked while compiling: a literal and a std::string must give the same identifier, and both
    // must work in a constant expression.
    static_assert(Animator::ParameterId("Talk") == Animator::ParameterId(std::string("Talk")));
    // Known results of 32-bit FNV-1a. A hash that varied between runs or libraries would not match
    // them.
    const struct {
        const char* name;
        uint32_t id;
    } known[] = {{"", 0x811c9dc5u}, {"a", 0xe40c292cu}, {"foobar", 0xbf9cf968u}};
    for (const auto& k : known) EXPECT_EQ(Animator::ParameterId(k.name), k.id) << k.name;

    // Near misses on purpose: some differ only in the case of a letter or in a trailing space.
    const char* names[] = {"Bounce", "Talk", "ShotAk", "Idle", "Shot", "bounce", "Bounce ", "ShotAK"};
    for (const char* a : names)
        for (const char* b : names) {
            // Compares pointers, which is enough to skip an entry paired with itself, as both
            // loops walk the same array.
            if (a == b) continue;
            EXPECT_NE(Animator::ParameterId(a), Animator::ParameterId(b)) << a << " / " << b;
        }
}

TEST_F(AnimatorTest, TheDefaultStatePlaysFromItsFirstPoseAndLoops) {
    ExpectState(*animator, "Idle", 0);
    const struct {
        int frames;  // in total
        float spineX;
        float normalizedTime;
    } cases[] = {{1, 0, 0}, {3, 0.25f, 0.25f}, {8, 0.875f, 0.875f}, {9, 0, 1}, {13, 0.5f, 1.5f}, {25, 0, 3}};
    int done = 0;
    for (const auto& c : cases) {
        // The table counts frames from the start, so just the difference is stepped.
        Step(c.frames - done);
        done = c.frames;
        EXPECT_NEAR(spine->LocalPosition().x, c.spineX, 1e-5f) << "after " << c.frames << " frames";
        ExpectState(*animator, "Idle", c.normalizedTime);
    }
    EXPECT_EQ(jaw->LocalPosition(), Vector3(0)) << "bones of other states are not touched";
}

TEST_F(AnimatorTest, AClipThatDoesNotLoopHoldsItsLastPoseWhileItsTimeGrows) {
    auto graph = std::make_shared<PoseGraph>();
    graph->AddState("Shot", Slide("Spine", 0.5f), false);
    animator->SetGraph(graph);
    Step(3);
    EXPECT_NEAR(spine->LocalPosition().x, 0.5f, 1e-5f);
    ExpectState(*animator, "Shot", 0.5f);
    // Nine frames in all make 1 s, twice the 0.5 s clip: the time reads 2 and the pose stays at
    // its last key.
    Step(6);
    EXPECT_NEAR(spine->LocalPosition().x, 1, 1e-5f);
    ExpectState(*animator, "Shot", 2);
}

TEST_F(AnimatorTest, ATriggerStartsItsTransitionAndIsUsedUp) {
    Step(3);
    animator->SetTrigger("Talk");
    // The frame that takes the trigger already shows Talk at time 0 and no longer advances Idle,
    // so the spine keeps the 0.25 of the frame before.
    Step();
    ExpectState(*animator, "Talk", 0);
    EXPECT_NEAR(spine->LocalPosition().x, 0.25f, 1e-5f) << "Idle's pose stays where it was left";
    Step(2);
    EXPECT_NEAR(jaw->LocalPosition().x, 0.5f, 1e-5f);
    // Two more steps bring Talk to its 0.5 s end, and in that same frame Idle starts at 0.
    Step(2);
    ExpectState(*animator, "Idle", 0);
    Step(4);
    ExpectState(*animator, "Idle", 0.5f);  // the trigger went with the transition

    animator->SetTrigger(Animator::ParameterId("Talk"));
    Step();
    ExpectState(*animator, "Talk", 0);  // by identifier as by name
}

TEST_F(AnimatorTest, AnUnusedTriggerWaitsForItsStateUnlessReset) {
    animator->SetTrigger("Bounce");
    Step();
    ExpectState(*animator, "Bounce", 0);
    animator->SetTrigger("Talk");  // Bounce has no Talk transition: it waits
    // Bounce ends on the fourth step and gives way to Idle. One transition is made in a frame, so
    // the waiting Talk is taken on the next.
    Step(4);
    ExpectState(*animator, "Idle", 0);
    Step();
    ExpectState(*animator, "Talk", 0);

    Step(4);
    ExpectState(*animator, "Idle", 0);
    animator->SetTrigger("Talk");
    Step();
    animator->SetTrigger("Talk");
    animator->ResetTrigger("Talk");
    // Four steps finish Talk and a fifth moves Idle to 0.125. Had the second trigger survived the
    // reset, that fifth step would have started Talk again.
    Step(5);
    ExpectState(*animator, "Idle", 0.125f);

    animator->SetTrigger("Bounce");
    animator->SetTrigger("Talk");
    Step();
    ExpectState(*animator, "Talk", 0);  // transitions are tried in the order they were added
    Step();
    ExpectState(*animator, "Bounce", 0);  // and the other trigger is taken next
}

TEST_F(AnimatorTest, AnAnyStateTransitionLeavesEveryStateItselfIncluded) {
    const struct {
        const char* before;
        const char* trigger;  // to get there from Idle, if any
    } cases[] = {{"Idle", nullptr}, {"Talk", "Talk"}, {"Bounce", "Bounce"}};
    for (const auto& c : cases) {
        // Setting the same graph again starts it over in Idle, so each case begins alike whatever
        // the last one left playing.
        animator->SetGraph(animator->Graph());
        Step();
        if (c.trigger) animator->SetTrigger(c.trigger);
        // Both routes arrive at 0.25: Idle has had three frames of its 1 s clip, while Talk or
        // Bounce has had two of a 0.5 s clip.
        Step(2);
        ExpectState(*animator, c.before, 0.25f);
        animator->SetTrigger("Bounce");
        Step();
        // For the Bounce case this is a restart: the time falls from 0.25 to 0 although the
        // state's name stays the same.
        ExpectState(*animator, "Bounce", 0);
        EXPECT_NEAR(head->LocalPosition().x, 0, 1e-5f) << "from " << c.before;
        Step();
        EXPECT_NEAR(head->LocalPosition().x, 0.25f, 1e-5f) << "from " << c.before;
    }
}

TEST_F(AnimatorTest, AStateThatEndsMovesOnAtTheFrameItsClipIsOver) {
    animator->SetTrigger("Talk");
    Step();
    ExpectState(*animator, "Talk", 0);
    Step(3);
    ExpectState(*animator, "Talk", 0.75f);
    EXPECT_NEAR(jaw->LocalPosition().x, 0.75f, 1e-5f);
    // The frame that reaches 0.5 s writes Idle's first pose and not Talk's last, which is why the
    // jaw stays at 0.75 and does not get to 1.
    Step();
    ExpectState(*animator, "Idle", 0);
    EXPECT_NEAR(spine->LocalPosition().x, 0, 1e-5f);
    EXPECT_NEAR(jaw->LocalPosition().x, 0.75f, 1e-5f) << "the jaw keeps the last pose written";
}

TEST_F(AnimatorTest, ADisabledAnimatorLeavesItsBonesToOthersAndResumesWhereItWas) {
    Step(3);
    animator->SetEnabled(false);
    spine->SetLocalPosition({5, 6, 7});  // a ragdoll takes over
    // The state's time stands still while the animator is disabled, so these four frames do not
    // appear in it.
    Step(4);
    EXPECT_EQ(spine->LocalPosition(), Vector3(5, 6, 7));
    ExpectState(*animator, "Idle", 0.25f);

    animator->SetEnabled(true);
    Step();
    EXPECT_NEAR(spine->LocalPosition().x, 0.375f, 1e-5f);
    EXPECT_EQ(spine->LocalPosition().y, 0) << "the whole channel is written again";
    ExpectState(*animator, "Idle", 0.375f);
}

TEST_F(AnimatorTest, EachFiredTriggerIsTracedWithItsName) {
    std::vector<nlohmann::json> lines;
    // The sink writes to a local vector by reference and is static to Trace, so it must be taken
    // off again before the test ends.
    engine::Trace::SetSink([&](const nlohmann::json& line) {
        if (line["event"] == "trigger") lines.push_back(line);
    });
    Step();
    animator->SetTrigger("Talk");
    // Fired by number, yet the trace must show the name, so the identifier has to be turned back
    // into one.
    animator->SetTrigger(Animator::ParameterId("Bounce"));
    animator->SetTrigger("ShotAk");  // not in this graph
    engine::Trace::SetSink({});

    ASSERT_EQ(lines.size(), 3u);
    const char* names[] = {"Talk", "Bounce", "ShotAk"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i]["obj"], "boss");
        EXPECT_EQ(lines[i]["trigger"], names[i]);
        EXPECT_EQ(lines[i]["frame"], 1);
    }
    EXPECT_TRUE(log.Contains("'ShotAk'")) << "a trigger nothing listens for is a mistake worth a warning";
}

TEST_F(AnimatorTest, MissingBonesAreSkippedWithOneWarning) {
    auto clip = Slide("Spine", 1.0f);
    // Borrows the single track of another clip: one path fails below an existing bone, the other
    // at the top.
    clip->tracks.push_back(Slide("Spine/Tail", 1.0f)->tracks[0]);
    clip->tracks.push_back(Slide("Wing", 1.0f)->tracks[0]);
    auto graph = std::make_shared<PoseGraph>();
    graph->AddState("Idle", clip);
    animator->SetGraph(graph);
    Step(5);
    EXPECT_NEAR(spine->LocalPosition().x, 0.5f, 1e-5f);
    const auto warnings = log.Messages(engine::LogLevel::Warning);
    // Five frames have run, so a warning for each frame or each bone would give more than one.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'Spine/Tail', 'Wing'"), std::string::npos) << warnings[0];
}

TEST_F(AnimatorTest, AnInstantiatedCopyDrivesItsOwnBonesFromTheDefaultState) {
    animator->SetTrigger("Talk");
    Step(2);
    engine::SceneObject& copy = World().Instantiate(*boss);
    Transform* copySpine = copy.GetTransform().Find("Spine");
    ASSERT_NE(copySpine, nullptr);
    Animator* copyAnimator = copy.GetComponent<Animator>();
    ASSERT_NE(copyAnimator, nullptr);
    // The original is in the middle of Talk; the copy does not take over its state or its time.
    ExpectState(*copyAnimator, "Idle", 0);

    // With the original's animator off, nothing but a misdirected copy could change the 9 put on
    // its spine.
    animator->SetEnabled(false);
    spine->SetLocalPosition({9, 0, 0});
    Step(3);
    EXPECT_NEAR(copySpine->LocalPosition().x, 0.25f, 1e-5f);
    EXPECT_EQ(spine->LocalPosition().x, 9) << "the copy leaves the original's bones alone";
}

TEST_F(AnimatorTest, AnAnimatedBoneMovesTheSkinnedVerticesItCarries) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = {{0, 0, 0}, {0, 1, 0}};
    mesh->triangles = {0, 1, 1};
    // Vertex 0 follows bone 0 and vertex 1 bone 1, as indices into the skin's bones list, so the
    // order of spine and jaw there matters.
    mesh->boneWeights = {{{0, 0, 0, 0}, {1, 0, 0, 0}}, {{1, 0, 0, 0}, {1, 0, 0, 0}}};
    auto& skin = boss->AddComponent<engine::SkinnedMeshRenderer>();
    skin.mesh = mesh;
    skin.bones = {spine, jaw};
    skin.CaptureBindPoses();
    animator->SetTrigger("Talk");
    // Talk starts on the first of these frames and is at 0.25 s of 0.5 s on the third. The jaw is
    // then at x = 0.5 and takes vertex 1 with it; the spine has not moved, so vertex 0 stays.
    Step(3);
    engine::Mesh posed;
    skin.PoseMesh(posed);
    EXPECT_TRUE(engine::math::Approximately(posed.vertices[1], {0.5f, 1, 0}));
    EXPECT_TRUE(engine::math::Approximately(posed.vertices[0], {0, 0, 0}));
}

TEST_F(AnimatorTest, TracksBlendLinearlyAndTurnTheShortWayRound) {
    auto clip = std::make_shared<PoseClip>();
    const Quaternion from = engine::math::AngleAxis(350, engine::math::Up);
    const Quaternion to = engine::math::AngleAxis(10, engine::math::Up);
    // The lists are position, rotation and scale keys, each with its own times. At frame 5 the
    // clip is at 0.5 s, halfway between the position keys and so at (1, 2, 0), and the turn from
    // 350 to 10 degrees has reached 0, not 180.
    clip->tracks.push_back({"Spine",
                            {{0.25f, {0, 0, 0}}, {0.75f, {2, 4, 0}}},
                            {{0, from}, {1, to}},
                            {{0, {1, 1, 1}}, {1, {3, 1, 1}}}});
    auto graph = std::make_shared<PoseGraph>();
    graph->AddState("Turn", clip, false);
    animator->SetGraph(graph);
    const struct {
        int frames;
        Vector3 position;
        float yaw;  // degrees, signed
        float scaleX;
    } cases[] = {
        {1, {0, 0, 0}, -10, 1},  // before the first position key: held
        {3, {0, 0, 0}, -5, 1.5f}, {5, {1, 2, 0}, 0, 2},
        {7, {2, 4, 0}, 5, 2.5f},  // after the last position key: held
        {12, {2, 4, 0}, 10, 3},
    };
    int done = 0;
    for (const auto& c : cases) {
        Step(c.frames - done);
        done = c.frames;
        EXPECT_TRUE(engine::math::Approximately(spine->LocalPosition(), c.position)) << c.frames;
        const Quaternion expected = engine::math::AngleAxis(c.yaw, engine::math::Up);
        // A quaternion and its negative are the same rotation, so the size of the dot product is
        // compared and not its sign.
        EXPECT_NEAR(std::abs(glm::dot(spine->LocalRotation(), expected)), 1, 1e-6f) << c.frames;
        EXPECT_NEAR(spine->LocalScale().x, c.scaleX, 1e-5f) << c.frames;
    }
}

TEST(PoseGraphBuild, MistakesAreRefusedAsTheyAreMade) {
    auto back = Slide("Spine", 1.0f);
    // Puts the key at 1 s before the key at 0 s.
    std::swap(back->tracks[0].position[0], back->tracks[0].position[1]);
    const struct {
        const char* what;
        std::function<void(PoseGraph&)> build;
    } cases[] = {
        {"a state twice", [](PoseGraph& g) { g.AddState("Idle", Slide("Spine", 1)); }},
        {"a state without a clip", [](PoseGraph& g) { g.AddState("Talk", nullptr); }},
        {"keys back in time", [&](PoseGraph& g) { g.AddState("Talk", back); }},
        {"an unknown source", [](PoseGraph& g) { g.AddTriggerTransition("Walk", "Talk", "Idle"); }},
        {"an unknown target", [](PoseGraph& g) { g.AddAnyStateTransition("Talk", "Walk"); }},
        {"an unknown end", [](PoseGraph& g) { g.AddEndTransition("Walk", "Idle"); }},
        {"an unknown default", [](PoseGraph& g) { g.SetDefaultState("Walk"); }},
    };
    for (const auto& c : cases) {
        // A new graph for each case, valid up to its one Idle state, so the exception can come
        // from nothing but the mistake under test.
        PoseGraph graph;
        graph.AddState("Idle", Slide("Spine", 1));
        EXPECT_THROW(c.build(graph), std::invalid_argument) << c.what;
    }
}

}  // namespace
