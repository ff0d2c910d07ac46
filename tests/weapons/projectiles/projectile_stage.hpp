/*
 * Builds the common ground for the projectile tests: it writes known speeds and forces into the
 * game's config, registers templates for projectiles and effects, and creates the objects they aim
 * at or act on. A test places `middle`, launches with Spawn, advances time with Steps or
 * StepSeconds, and then reads the outcome back through ImpulsesOn, Played and Sequence. Those
 * readers work on events recorded as they happen, so a test that cares about one action only
 * clears the relevant list just before it.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/animation/pose_graph.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene/world.hpp"
#include "weapons/bee_bullet.hpp"
#include "weapons/rifle/weapon_stage.hpp"
#include "weapons/rocket_bullet.hpp"
#include "weapons/vampire_bullet.hpp"
#include "weapons/water_melon_break.hpp"
#include "weapons/water_melon_bullet.hpp"
#include "weapons/water_melon_child.hpp"

namespace projectile_test {

// The rifle's stage (its boss at x = 10 pushed by the left wall's direction, the hubs, the spawner,
// the sound controller) with the launchers' projectiles and effects as small templates of the real
// classes, the bee stings on the boss, sounds for the projectiles and the boss's middle as a point
// of its own that each test places. Physics steps are 1/60 s and frames here are one step each.
// Nothing stands in the projectiles' way but what a test builds; every layer meets every other.
class ProjectileStage : public weapon_test::WeaponStage {
  protected:
    static constexpr float kStep = 1.0f / 60;
    static constexpr float kBulletSpeed = 12;
    // The four forces differ from one another, so a push made with another projectile's force
    // fails the impulse checks.
    static constexpr float kForceRocket = 20, kForceBee = 4, kForceVampire = 6, kForceWaterMelon = 15;
    static constexpr float kBeeSpeed = 4, kBeeAmplitude = 2, kBeeFrequency = 6;
    static constexpr float kTeethMass = 2;
    static constexpr float kHight = 2;
    static constexpr float kHalfMass = 0.5f;
    // Mirror images in x with the same lift, so the halves part sideways and each can be
    // recognised by its impulse.
    static constexpr engine::Vector3 kLeftForce{-1, 2, 0}, kRightForce{1, 2, 0};

    ProjectileStage() {
        // Each line goes to Record and also, untouched, to `trace`, which keeps the order across
        // different kinds of event that Sequence needs. The sink captures `this`, so it must not
        // be called once the fixture is gone.
        engine::Trace::SetSink([this](const nlohmann::json& line) {
            Record(line);
            trace.push_back(line);
        });
        auto& config = *gameData->gameConfig;
        // These go through a reference into the shared config before a projectile is spawned, so
        // the tests can compare speeds and pushes with the same constants.
        config.BulletSpeed = kBulletSpeed;
        config.forceRocket = kForceRocket;
        config.forceBee = kForceBee;
        config.forceVampire = kForceVampire;
        config.forceWaterMelon = kForceWaterMelon;
        // The builder captures `name` by value because it can run after the loop variable is gone;
        // the pointer itself stays good, as it points to a string literal.
        for (const char* name : {"NemDua", "BeeHit"})
            World().RegisterTemplate(
                name, [name](engine::World& w) -> engine::SceneObject& { return Plain(w, name); });
        pooler->EffectList = {"", "NongSung", "", "RocketExplosion", "Hit", "NemDua", "BeeHit"};
        pooler->BulletList = {"", "Ak", "Rocket", "WaterMelon", "VampireBullet", "Bee"};
        RegisterProjectiles();
        // Each clip is named after its SoundType, which is why Played can be compared with names
        // such as "Rocket" or "CapRang".
        for (SoundType type :
             {SoundType::Rocket, SoundType::OngChich, SoundType::WaterMelon, SoundType::CapRang})
            soundController->EffectSoundData()->soundCollection[type] =
                engine::AudioClip::FromSamples(std::string(EnumName(type)), {0.1f}, 1);

        // The level is given this same transform as its aim point. Tests that aim move it before
        // they call SetInfo.
        middle = &World().CreateObject("bossBoxMiddle").GetTransform();
        level->bossBoxMiddle = *middle;
        // Looping over the members' addresses lets one body choose the object's name by identity
        // and then assign the new transform to the matching member.
        for (auto* sting : {&boss->stringedParent, &boss->stringedHand}) {
            engine::SceneObject& o = World().CreateObject(
                sting == &boss->stringedParent ? "stringedParent" : "stringedHand", &boss->GetTransform());
            o.SetActive(false);
            *sting = o.GetTransform();
        }
    }

    void Steps(int n) { RunFrames(n, kStep); }
    // Adding a half before the cut rounds to the nearest step, so a quotient that falls just short
    // of a whole number loses nothing: 4.9 s gives 294 steps and 0.2 s gives 12. It holds for
    // times of zero or more.
    void StepSeconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }

    // P must be the bullet class that the template for `type` carries; with another class the
    // reference cast throws std::bad_cast. The reach is filled in here, before the caller can call
    // SetInfo or run a frame.
    template <class P>
    P& Spawn(BulletType type, engine::Vector3 at) {
        Bullet* b = pooler->SpawnBullet(type, at, nullptr);
        EXPECT_NE(b, nullptr);
        if (b) b->reach = Reach();
        return dynamic_cast<P&>(*b);
    }

    // A tagged static box on the boss's body layer.
    engine::SceneObject& Tagged(const char* tag, engine::Vector3 centre, engine::Vector3 size) {
        // The layer is the same whatever the tag, so in the contact tests the tag alone decides
        // between a hit and no hit.
        engine::SceneObject& o = Target(centre, size, Layers::BossRagdoll);
        o.SetTag(tag);
        return o;
    }

    // Matches the body's name exactly and keeps the recorded order. The result is a copy, so steps
    // run afterwards do not change it.
    std::vector<weapon_test::Impulse> ImpulsesOn(const std::string& body) const {
        std::vector<weapon_test::Impulse> out;
        for (const weapon_test::Impulse& i : impulses)
            if (i.body == body) out.push_back(i);
        return out;
    }
    // Counts only sounds whose op is "oneshot", in the order they came; a clip started in another
    // way is left out.
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (const auto& s : sounds)
            if (s["op"] == "oneshot") out.push_back(s["clip"]);
        return out;
    }

    // The names of the events of `kinds`, in the order they came ("sound:Rocket", "spawn:NemDua", ...).
    std::vector<std::string> Sequence(const std::vector<std::string>& kinds) const {
        // A line such as {"event": "spawn", "obj": "NemDua"} becomes "spawn:NemDua". Each traced
        // line must have an `event`, since operator[] on a const json cannot add a missing key.
        std::vector<std::string> out;
        for (const auto& line : trace) {
            const std::string event = line["event"];
            if (std::find(kinds.begin(), kinds.end(), event) == kinds.end()) continue;
            // Sounds are named by their clip and impulses by the body pushed; other events fall
            // back to `obj`. If the key is absent the entry is just "kind:" with nothing after it.
            const char* key = event == "sound" ? "clip" : event == "impulse" ? "body" : "obj";
            out.push_back(event + ":" + line.value(key, std::string()));
        }
        return out;
    }

    engine::Transform* middle = nullptr;
    std::vector<nlohmann::json> trace;

  private:
    // Makes a graph with one state that holds `bone` at zero from 0 to 0.2, so a template has a
    // running animator to be switched off while nothing visibly moves. Callers pass the name of a
    // child they have created below the animator's object.
    static std::shared_ptr<const engine::PoseGraph> StillGraph(const char* bone) {
        auto clip = std::make_shared<engine::PoseClip>();
        clip->tracks.push_back({bone, {{0, engine::Vector3(0)}, {0.2f, engine::Vector3(0)}}, {}, {}});
        auto graph = std::make_shared<engine::PoseGraph>();
        graph->AddState("Fly", clip);
        return graph;
    }

    void RegisterProjectiles() {
        World().RegisterTemplate("Rocket", [](engine::World& w) -> engine::SceneObject& {
            engine::SceneObject& o = w.CreateObject("Rocket");
            // As a trigger it reports what it enters without being stopped or pushed aside by it.
            o.AddComponent<engine::CapsuleCollider>(0.1f, 0.6f, engine::CapsuleCollider::Axis::Z)
                .SetTrigger(true);
            o.AddComponent<RocketBullet>();
            return o;
        });
        World().RegisterTemplate("Bee", [](engine::World& w) -> engine::SceneObject& {
            engine::SceneObject& o = w.CreateObject("Bee");
            o.AddComponent<engine::SphereCollider>(0.15f);
            auto& body = o.AddComponent<engine::RigidBody>(0.3f);
            // With gravity on, the bee would sag below the path its own component gives it.
            body.SetUseGravity(false);
            body.SetCollisionDetection(engine::CollisionDetection::Continuous);
            w.CreateObject("wing", &o.GetTransform());
            auto& bee = o.AddComponent<BeeBullet>();
            bee.rigid = body;
            bee.speedMove = kBeeSpeed;
            bee.amplitude = kBeeAmplitude;
            bee.frequency = kBeeFrequency;
            bee.animator = o.AddComponent<engine::Animator>();
            bee.animator->SetGraph(StillGraph("wing"));
            return o;
        });
        World().RegisterTemplate("VampireBullet", [](engine::World& w) -> engine::SceneObject& {
            engine::SceneObject& o = w.CreateObject("VampireBullet");
            o.AddComponent<engine::BoxCollider>(engine::Vector3(0.3f, 0.2f, 0.2f));
            auto& body = o.AddComponent<engine::RigidBody>(kTeethMass);
            // A force of 2500 for one step of 1/60 s on a mass of 2 gives about 20.8 units a
            // second, or 0.35 a step. That is more than the box's depth of 0.2, so discrete checks
            // could step over a thin target.
            body.SetCollisionDetection(engine::CollisionDetection::Continuous);
            // The snapping jaws are on the model, below the projectile.
            engine::SceneObject& model = w.CreateObject("model", &o.GetTransform());
            w.CreateObject("jaw", &model.GetTransform());
            model.AddComponent<engine::Animator>().SetGraph(StillGraph("jaw"));
            o.AddComponent<VampireBullet>().rigid = body;
            return o;
        });
        World().RegisterTemplate("WaterMelonBreak", [](engine::World& w) -> engine::SceneObject& {
            engine::SceneObject& o = w.CreateObject("WaterMelonBreak");
            auto& broken = o.AddComponent<WaterMelonBreak>();
            // Left and right are built by one body and differ only in name, side and force. The
            // centres are 0.3 apart and the shells have radius 0.12, which leaves a gap of 0.06,
            // so the halves do not start out pressing on each other.
            for (bool left : {true, false}) {
                engine::SceneObject& half =
                    w.CreateObject(left ? "melonLeft" : "melonRight", &o.GetTransform());
                half.GetTransform().SetLocalPosition({left ? -0.15f : 0.15f, 0, 0});
                auto& body = half.AddComponent<engine::RigidBody>(kHalfMass);
                auto& shell = half.AddComponent<engine::SphereCollider>(0.12f);
                auto& child = half.AddComponent<WaterMelonChild>();
                child.rigid = body;
                child.col = shell;
                child.force = left ? kLeftForce : kRightForce;
                (left ? broken.melonLeft : broken.melonRight) = child;
            }
            return o;
        });
        World().RegisterTemplate("WaterMelon", [](engine::World& w) -> engine::SceneObject& {
            engine::SceneObject& o = w.CreateObject("WaterMelon");
            o.AddComponent<engine::SphereCollider>(0.25f).SetTrigger(true);
            auto& melon = o.AddComponent<WaterMelonBullet>();
            // Loads the broken melon by name, so "WaterMelonBreak" has to be registered before
            // this builder runs.
            melon.waterMelonPrefab = w.LoadTemplate("WaterMelonBreak")->GetComponent<WaterMelonBreak>();
            melon.hight = kHight;
            return o;
        });
    }
};

}  // namespace projectile_test
