#include "content/effect_templates.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/render/particle_effect.hpp"
#include "engine/scene/world.hpp"
#include "game/content_catalog.hpp"
#include "weapons/effect.hpp"

namespace content {
namespace {

using engine::BlendMode;
using engine::Color;
using engine::ParticleEffect;
using engine::ParticleShape;
using engine::SceneObject;
using engine::Vector3;

// A one-shot burst of `count` particles living up to `lifetime`, drawn with `shape` and `blend`;
// the caller sets how they fly and look.
ParticleEffect& Burst(SceneObject& o, ParticleShape shape, BlendMode blend, int count, float lifetime) {
    auto& effect = o.AddComponent<ParticleEffect>();
    effect.loop = false;
    effect.duration = lifetime;
    effect.emissionRate = 0;
    effect.burst = count;
    effect.lifetime = lifetime;
    effect.speedRandomness = 0.4f;
    effect.SetLook(shape, blend);
    return effect;
}

// An effect template: its bursts play as it appears, and it is gone once they have faded.
SceneObject& EffectObject(engine::World& world, const char* name, Vector3 euler, float time) {
    SceneObject& o = world.CreateObject(name);
    o.GetTransform().SetLocalEulerAngles(euler);
    auto& effect = o.AddComponent<Effect>();
    effect.isDestroy = true;
    effect.time = time;
    return o;
}

SceneObject& Layer(engine::World& world, const char* name, SceneObject& effect, Vector3 at = Vector3(0)) {
    SceneObject& o = world.CreateObject(name, &effect.GetTransform());
    o.GetTransform().SetLocalPosition(at);
    return o;
}

// Bursts that fly at the viewer point along -z.
constexpr Vector3 kTowardsViewer{0, 180, 0};
constexpr Vector3 kUpwards{-90, 0, 0};
// Drawn nearer the viewer than the body they hit, or below the point struck, these would sit low in
// the picture, behind the weapon bar: their bursts are lifted back up to the body.
constexpr Vector3 kBlastLift{0, 1.6f, 0};
constexpr Vector3 kShockLift{0, 1.8f, 0};
constexpr Vector3 kOutOfBody{0, 0, 0.6f};  // towards the viewer, in a turned effect

// A glow seen for a moment, turned at random so repeats do not look stamped.
void Flash(SceneObject& o, int count, float lifetime, float startSize, float endSize, Color start,
           Color end) {
    ParticleEffect& flash = Burst(o, ParticleShape::Flare, BlendMode::Additive, count, lifetime);
    flash.speed = 0;
    flash.startSize = startSize;
    flash.endSize = endSize;
    flash.sizeRandomness = 0.15f;
    flash.randomRotation = true;
    flash.startColor = start;
    flash.endColor = end;
}

// Hot streaks thrown out, slowed by the air and falling.
ParticleEffect& Sparks(SceneObject& o, int count, float lifetime, float speed, float spread, Color start,
                       Color end) {
    ParticleEffect& sparks = Burst(o, ParticleShape::Spark, BlendMode::Additive, count, lifetime);
    sparks.lifetimeRandomness = 0.5f;
    sparks.speed = speed;
    sparks.speedRandomness = 0.5f;
    sparks.spreadAngle = spread;
    sparks.startSize = 0.07f;
    sparks.endSize = 0.03f;
    sparks.stretch = 0.03f;
    sparks.drag = 3;
    sparks.gravity = 0.8f;
    sparks.startColor = start;
    sparks.endColor = end;
    return sparks;
}

// Puffs that swell quickly, then slowly, turning as they go.
ParticleEffect& Puffs(SceneObject& o, int count, float lifetime, float startSize, float endSize, Color start,
                      std::optional<Color> mid, Color end) {
    ParticleEffect& puffs = Burst(o, ParticleShape::Smoke, BlendMode::Transparent, count, lifetime);
    puffs.lifetimeRandomness = 0.3f;
    puffs.startSize = startSize;
    puffs.endSize = endSize;
    puffs.sizeRandomness = 0.25f;
    puffs.sizeCurve = 0.5f;
    puffs.randomRotation = true;
    puffs.spinSpeed = 60;
    puffs.drag = 2;
    puffs.startColor = start;
    puffs.midColor = mid;
    puffs.midColorAt = 0.2f;
    puffs.endColor = end;
    return puffs;
}

// Bits that tumble and fall.
ParticleEffect& Chunks(SceneObject& o, int count, float lifetime, float speed, float spread, float size,
                       Color color) {
    ParticleEffect& chunks = Burst(o, ParticleShape::Chunk, BlendMode::Transparent, count, lifetime);
    chunks.lifetimeRandomness = 0.2f;
    chunks.speed = speed;
    chunks.speedRandomness = 0.5f;
    chunks.spreadAngle = spread;
    chunks.startSize = chunks.endSize = size;
    chunks.sizeRandomness = 0.5f;
    chunks.randomRotation = true;
    chunks.spinSpeed = 720;
    chunks.gravity = 1.2f;
    chunks.drag = 0.5f;
    chunks.startColor = color;
    chunks.midColor = color;
    chunks.midColorAt = 0.8f;
    chunks.endColor = {color.r, color.g, color.b, 0};
    return chunks;
}

SceneObject& NongSung(engine::World& world) {
    // Parented to the rifle: it fires along the barrel.
    SceneObject& o = EffectObject(world, "NongSung", Vector3(0), 0.12f);
    Flash(o, 1, 0.06f, 1.4f, 0.7f, {2, 1.7f, 1.0f, 1}, {1, 0.5f, 0.15f, 0});
    // Tongues of flame out of the barrel, and a star of short spikes round it.
    ParticleEffect& cone = Sparks(o, 8, 0.06f, 10, 10, {2, 1.6f, 0.8f, 1}, {1, 0.4f, 0.1f, 0});
    cone.startSize = 0.22f;
    cone.endSize = 0.08f;
    cone.gravity = 0;
    SceneObject& star = Layer(world, "NongSungCore", o);
    ParticleEffect& spikes = Sparks(star, 7, 0.05f, 9, 90, {2, 1.8f, 1.2f, 1}, {1, 0.6f, 0.2f, 0});
    spikes.startSize = 0.12f;
    spikes.stretch = 0.05f;
    spikes.gravity = 0;
    return o;
}

SceneObject& Hit(engine::World& world) {
    SceneObject& o = EffectObject(world, "Hit", kTowardsViewer, 0.4f);
    Flash(o, 1, 0.06f, 0.45f, 0.2f, {1.4f, 1.0f, 0.5f, 1}, {1, 0.4f, 0.1f, 0});
    ParticleEffect& sparks =
        Sparks(Layer(world, "HitSparks", o), 18, 0.32f, 8, 70, {2, 1.7f, 1.0f, 1}, {0.9f, 0.25f, 0.05f, 0});
    sparks.startSize = 0.09f;
    sparks.midColor = Color{1.6f, 0.8f, 0.2f, 1};
    ParticleEffect& dust = Puffs(Layer(world, "HitDust", o), 3, 0.4f, 0.12f, 0.45f,
                                 {0.35f, 0.3f, 0.27f, 0.3f}, std::nullopt, {0.3f, 0.28f, 0.27f, 0});
    dust.speed = 0.6f;
    dust.spreadAngle = 60;
    return o;
}

SceneObject& LightingBoss(engine::World& world) {
    SceneObject& o = EffectObject(world, "LightingBoss", kTowardsViewer, 0.5f);
    SceneObject& shock = Layer(world, "LightingFlash", o, kShockLift);
    Flash(shock, 2, 0.18f, 1.3f, 0.5f, {0.6f, 0.9f, 2, 1}, {0.2f, 0.4f, 1, 0});
    ParticleEffect& sparks = Sparks(Layer(world, "LightingSparks", o, kShockLift), 18, 0.35f, 7, 180,
                                    {0.9f, 1.3f, 2.2f, 1}, {0.2f, 0.4f, 1, 0});
    sparks.gravity = 0.3f;
    sparks.drag = 4;
    return o;
}

SceneObject& RocketExplosion(engine::World& world) {
    SceneObject& o = EffectObject(world, "RocketExplosion", kTowardsViewer, 1.1f);
    SceneObject& blast = Layer(world, "RocketBlast", o, kBlastLift);
    Flash(blast, 1, 0.12f, 3.2f, 1.6f, {2, 1.8f, 1.3f, 1}, {1, 0.5f, 0.15f, 0});
    // The fireball: lumps of flame thrown out and held back by the air, white to orange to gone.
    ParticleEffect& fire = Burst(Layer(world, "RocketFire", o, kBlastLift), ParticleShape::Smoke,
                                 BlendMode::Additive, 14, 0.55f);
    fire.lifetimeRandomness = 0.35f;
    fire.speed = 3;
    fire.spreadAngle = 180;
    fire.emitRadius = 0.25f;
    fire.drag = 4;
    fire.gravity = -0.15f;
    fire.startSize = 0.5f;
    fire.endSize = 1.5f;
    fire.sizeRandomness = 0.3f;
    fire.sizeCurve = 0.5f;
    fire.randomRotation = true;
    fire.spinSpeed = 90;
    fire.startColor = {1.8f, 1.3f, 0.6f, 1};
    fire.midColor = Color{1.3f, 0.45f, 0.08f, 0.85f};
    fire.midColorAt = 0.35f;
    fire.endColor = {0.4f, 0.08f, 0.02f, 0};
    // Smoke rising from just behind the fireball, showing as the flame dies.
    SceneObject& smoke = Layer(world, "RocketSmoke", o, kBlastLift + Vector3(0, 0.1f, -0.3f));
    smoke.GetTransform().SetLocalEulerAngles(kUpwards);
    ParticleEffect& puffs = Puffs(smoke, 12, 1.05f, 0.6f, 2.2f, {0.2f, 0.18f, 0.17f, 0},
                                  Color{0.22f, 0.2f, 0.19f, 0.7f}, {0.4f, 0.4f, 0.4f, 0});
    puffs.speed = 1.6f;
    puffs.spreadAngle = 70;
    puffs.emitRadius = 0.3f;
    puffs.gravity = -0.08f;
    puffs.drag = 1.5f;
    // Debris, glowing at first, and embers.
    ParticleEffect& debris = Chunks(Layer(world, "RocketDebris", o, kBlastLift), 10, 0.95f, 7, 75, 0.13f,
                                    {0.16f, 0.13f, 0.11f, 1});
    debris.startColor = {1, 0.5f, 0.2f, 1};
    debris.midColorAt = 0.3f;
    Sparks(Layer(world, "RocketEmbers", o, kBlastLift), 10, 0.7f, 9, 85, {2, 1.4f, 0.6f, 1},
           {0.8f, 0.2f, 0.05f, 0})
        .drag = 1.5f;
    return o;
}

SceneObject& NemDua(engine::World& world) {
    // Juice thrown up and falling back as drops, a red mist, black seeds and bits of flesh and rind.
    SceneObject& o = EffectObject(world, "NemDua", kUpwards, 0.9f);
    ParticleEffect& juice = Burst(o, ParticleShape::Dot, BlendMode::Transparent, 40, 0.75f);
    juice.lifetimeRandomness = 0.4f;
    juice.speed = 5.5f;
    juice.speedRandomness = 0.5f;
    juice.spreadAngle = 75;
    juice.gravity = 1.2f;
    juice.stretch = 0.04f;
    juice.startSize = 0.18f;
    juice.endSize = 0.09f;
    juice.sizeRandomness = 0.4f;
    juice.startColor = {0.95f, 0.12f, 0.18f, 1};
    juice.midColor = Color{0.85f, 0.08f, 0.14f, 1};
    juice.midColorAt = 0.7f;
    juice.endColor = {0.7f, 0.05f, 0.1f, 0};
    ParticleEffect& mist = Puffs(Layer(world, "NemDuaMist", o), 7, 0.55f, 0.4f, 1.5f, {1, 0.25f, 0.3f, 0.7f},
                                 std::nullopt, {0.95f, 0.35f, 0.4f, 0});
    mist.speed = 1.5f;
    mist.spreadAngle = 90;
    Chunks(Layer(world, "NemDuaSeeds", o), 10, 0.85f, 4, 80, 0.07f, {0.07f, 0.05f, 0.03f, 1});
    Chunks(Layer(world, "NemDuaFlesh", o), 7, 0.85f, 3.5f, 70, 0.15f, {0.95f, 0.25f, 0.3f, 1});
    Chunks(Layer(world, "NemDuaRind", o), 6, 0.85f, 3, 85, 0.14f, {0.25f, 0.58f, 0.15f, 1});
    return o;
}

SceneObject& BeeHit(engine::World& world) {
    SceneObject& o = EffectObject(world, "BeeHit", kTowardsViewer, 0.5f);
    // It is placed at the middle of the body part stung: the bursts come out in front of it.
    Flash(Layer(world, "BeeHitFlash", o, kOutOfBody), 1, 0.1f, 0.6f, 0.3f, {1.6f, 1.4f, 0.6f, 1},
          {1, 0.7f, 0.1f, 0});
    ParticleEffect& ring = Sparks(Layer(world, "BeeHitSparks", o, kOutOfBody), 10, 0.3f, 4.5f, 180,
                                  {2, 1.7f, 0.4f, 1}, {0.8f, 0.5f, 0.05f, 0});
    ring.drag = 5;
    ring.gravity = 0;
    ring.stretch = 0.05f;
    ParticleEffect& pollen = Burst(Layer(world, "BeeHitPollen", o, kOutOfBody), ParticleShape::Dot,
                                   BlendMode::Transparent, 12, 0.5f);
    pollen.lifetimeRandomness = 0.4f;
    pollen.speed = 1.6f;
    pollen.spreadAngle = 180;
    pollen.drag = 2;
    pollen.gravity = 0.3f;
    pollen.startSize = 0.1f;
    pollen.endSize = 0.05f;
    pollen.startColor = {1, 0.85f, 0.2f, 1};
    pollen.endColor = {0.95f, 0.7f, 0.1f, 0};
    ParticleEffect& puff = Puffs(Layer(world, "BeeHitPuff", o, kOutOfBody), 3, 0.45f, 0.2f, 0.65f,
                                 {0.95f, 0.9f, 0.75f, 0.5f}, std::nullopt, {0.9f, 0.85f, 0.7f, 0});
    puff.speed = 0.5f;
    puff.spreadAngle = 90;
    return o;
}
}  // namespace

void AddEffectTemplates(engine::World& world, ContentCatalog& catalog) {
    using Builder = SceneObject& (*)(engine::World&);
    const std::pair<std::string_view, Builder> builders[] = {
        {"NongSung", NongSung},
        {"LightingBoss", LightingBoss},
        {"RocketExplosion", RocketExplosion},
        {"Hit", Hit},
        {"NemDua", NemDua},
        {"BeeHit", BeeHit},
    };
    for (const auto& [name, build] : builders) {
        world.RegisterTemplate(std::string(name), build);
        catalog.AddTemplate(std::string(name));
    }
}

}  // namespace content
