#include "content/effect_templates.hpp"

#include <span>
#include <string>

#include "content/particle_layer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/scene/world.hpp"
#include "game/content_catalog.hpp"
#include "weapons/effect.hpp"

namespace content {
namespace {

using engine::BlendMode;
using engine::SceneObject;
using engine::Vector3;
using Shape = engine::ParticleShape;

// Bursts that fly at the viewer point along -z.
constexpr Vector3 kTowardsViewer{0, 180, 0};
constexpr Vector3 kUpwards{-90, 0, 0};
// Drawn nearer the viewer than the body they hit, or below the point struck, these would sit low in
// the picture, behind the weapon bar: their bursts are lifted back up to the body.
constexpr Vector3 kBlastLift{0, 1.6f, 0};
constexpr Vector3 kShockLift{0, 1.8f, 0};
constexpr Vector3 kOutOfBody{0, 0, 0.6f};  // towards the viewer, in a turned effect

// Each layer of an effect is one burst of `burst` particles living up to `lifetime`: flashes (glows
// seen for a moment, turned at random so repeats do not look stamped), sparks (hot streaks thrown
// out, slowed by the air and falling), puffs (swelling quickly, then slowly, turning as they go),
// chunks (bits that tumble and fall) and the odd drop.

// The layers are wrapped by hand, a few lines each: formatted, every field would take a line.
// clang-format off
// Parented to the rifle: it fires along the barrel.
constexpr ParticleLayer kNongSungLayers[] = {
    {.shape = Shape::Flare, .blend = BlendMode::Additive,
     .tuning = {.burst = 1, .lifetime = 0.06f, .speed = 0, .speedRandomness = 0.4f, .startSize = 1.4f,
                .endSize = 0.7f, .sizeRandomness = 0.15f, .startColor = {2, 1.7f, 1, 1},
                .endColor = {1, 0.5f, 0.15f, 0}, .randomRotation = true}},
    // Tongues of flame out of the barrel, and a star of short spikes round it.
    {.shape = Shape::Spark, .blend = BlendMode::Additive,
     .tuning = {.burst = 8, .lifetime = 0.06f, .lifetimeRandomness = 0.5f, .speed = 10,
                .speedRandomness = 0.5f, .spreadAngle = 10, .startSize = 0.22f, .endSize = 0.08f,
                .startColor = {2, 1.6f, 0.8f, 1}, .endColor = {1, 0.4f, 0.1f, 0}, .drag = 3,
                .stretch = 0.03f}},
    {.name = "NongSungCore", .shape = Shape::Spark, .blend = BlendMode::Additive,
     .tuning = {.burst = 7, .lifetime = 0.05f, .lifetimeRandomness = 0.5f, .speed = 9,
                .speedRandomness = 0.5f, .spreadAngle = 90, .startSize = 0.12f, .endSize = 0.03f,
                .startColor = {2, 1.8f, 1.2f, 1}, .endColor = {1, 0.6f, 0.2f, 0}, .drag = 3,
                .stretch = 0.05f}},
};

constexpr ParticleLayer kLightingBossLayers[] = {
    {.name = "LightingFlash", .at = kShockLift, .shape = Shape::Flare, .blend = BlendMode::Additive,
     .tuning = {.burst = 2, .lifetime = 0.18f, .speed = 0, .speedRandomness = 0.4f, .startSize = 1.3f,
                .endSize = 0.5f, .sizeRandomness = 0.15f, .startColor = {0.6f, 0.9f, 2, 1},
                .endColor = {0.2f, 0.4f, 1, 0}, .randomRotation = true}},
    {.name = "LightingSparks", .at = kShockLift, .shape = Shape::Spark, .blend = BlendMode::Additive,
     .tuning = {.burst = 18, .lifetime = 0.35f, .lifetimeRandomness = 0.5f, .speed = 7,
                .speedRandomness = 0.5f, .spreadAngle = 180, .startSize = 0.07f, .endSize = 0.03f,
                .startColor = {0.9f, 1.3f, 2.2f, 1}, .endColor = {0.2f, 0.4f, 1, 0}, .gravity = 0.3f,
                .drag = 4, .stretch = 0.03f}},
};

constexpr ParticleLayer kRocketExplosionLayers[] = {
    {.name = "RocketBlast", .at = kBlastLift, .shape = Shape::Flare, .blend = BlendMode::Additive,
     .tuning = {.burst = 1, .lifetime = 0.12f, .speed = 0, .speedRandomness = 0.4f, .startSize = 3.2f,
                .endSize = 1.6f, .sizeRandomness = 0.15f, .startColor = {2, 1.8f, 1.3f, 1},
                .endColor = {1, 0.5f, 0.15f, 0}, .randomRotation = true}},
    // The fireball: lumps of flame thrown out and held back by the air, white to orange to gone.
    {.name = "RocketFire", .at = kBlastLift, .shape = Shape::Smoke, .blend = BlendMode::Additive,
     .tuning = {.burst = 14, .lifetime = 0.55f, .lifetimeRandomness = 0.35f, .speed = 3,
                .speedRandomness = 0.4f, .spreadAngle = 180, .emitRadius = 0.25f, .startSize = 0.5f,
                .endSize = 1.5f, .sizeRandomness = 0.3f, .sizeCurve = 0.5f,
                .startColor = {1.8f, 1.3f, 0.6f, 1}, .midColor = engine::Color{1.3f, 0.45f, 0.08f, 0.85f},
                .midColorAt = 0.35f, .endColor = {0.4f, 0.08f, 0.02f, 0}, .gravity = -0.15f, .drag = 4,
                .randomRotation = true, .spinSpeed = 90}},
    // Smoke rising from just behind the fireball, showing as the flame dies.
    {.name = "RocketSmoke", .at = kBlastLift + Vector3(0, 0.1f, -0.3f), .euler = kUpwards,
     .shape = Shape::Smoke, .blend = BlendMode::Transparent,
     .tuning = {.burst = 12, .lifetime = 1.05f, .lifetimeRandomness = 0.3f, .speed = 1.6f,
                .speedRandomness = 0.4f, .spreadAngle = 70, .emitRadius = 0.3f, .startSize = 0.6f,
                .endSize = 2.2f, .sizeRandomness = 0.25f, .sizeCurve = 0.5f,
                .startColor = {0.2f, 0.18f, 0.17f, 0}, .midColor = engine::Color{0.22f, 0.2f, 0.19f, 0.7f},
                .midColorAt = 0.2f, .endColor = {0.4f, 0.4f, 0.4f, 0}, .gravity = -0.08f, .drag = 1.5f,
                .randomRotation = true, .spinSpeed = 60}},
    // Debris, glowing at first, and embers.
    {.name = "RocketDebris", .at = kBlastLift, .shape = Shape::Chunk, .blend = BlendMode::Transparent,
     .tuning = {.burst = 10, .lifetime = 0.95f, .lifetimeRandomness = 0.2f, .speed = 7,
                .speedRandomness = 0.5f, .spreadAngle = 75, .startSize = 0.13f, .endSize = 0.13f,
                .sizeRandomness = 0.5f, .startColor = {1, 0.5f, 0.2f, 1},
                .midColor = engine::Color{0.16f, 0.13f, 0.11f, 1}, .midColorAt = 0.3f,
                .endColor = {0.16f, 0.13f, 0.11f, 0}, .gravity = 1.2f, .drag = 0.5f, .randomRotation = true,
                .spinSpeed = 720}},
    {.name = "RocketEmbers", .at = kBlastLift, .shape = Shape::Spark, .blend = BlendMode::Additive,
     .tuning = {.burst = 10, .lifetime = 0.7f, .lifetimeRandomness = 0.5f, .speed = 9,
                .speedRandomness = 0.5f, .spreadAngle = 85, .startSize = 0.07f, .endSize = 0.03f,
                .startColor = {2, 1.4f, 0.6f, 1}, .endColor = {0.8f, 0.2f, 0.05f, 0}, .gravity = 0.8f,
                .drag = 1.5f, .stretch = 0.03f}},
};

constexpr ParticleLayer kHitLayers[] = {
    {.shape = Shape::Flare, .blend = BlendMode::Additive,
     .tuning = {.burst = 1, .lifetime = 0.06f, .speed = 0, .speedRandomness = 0.4f, .startSize = 0.45f,
                .endSize = 0.2f, .sizeRandomness = 0.15f, .startColor = {1.4f, 1, 0.5f, 1},
                .endColor = {1, 0.4f, 0.1f, 0}, .randomRotation = true}},
    {.name = "HitSparks", .shape = Shape::Spark, .blend = BlendMode::Additive,
     .tuning = {.burst = 18, .lifetime = 0.32f, .lifetimeRandomness = 0.5f, .speed = 8,
                .speedRandomness = 0.5f, .spreadAngle = 70, .startSize = 0.09f, .endSize = 0.03f,
                .startColor = {2, 1.7f, 1, 1}, .midColor = engine::Color{1.6f, 0.8f, 0.2f, 1},
                .endColor = {0.9f, 0.25f, 0.05f, 0}, .gravity = 0.8f, .drag = 3, .stretch = 0.03f}},
    {.name = "HitDust", .shape = Shape::Smoke, .blend = BlendMode::Transparent,
     .tuning = {.burst = 3, .lifetime = 0.4f, .lifetimeRandomness = 0.3f, .speed = 0.6f,
                .speedRandomness = 0.4f, .spreadAngle = 60, .startSize = 0.12f, .endSize = 0.45f,
                .sizeRandomness = 0.25f, .sizeCurve = 0.5f, .startColor = {0.35f, 0.3f, 0.27f, 0.3f},
                .endColor = {0.3f, 0.28f, 0.27f, 0}, .drag = 2, .randomRotation = true, .spinSpeed = 60}},
};

// Juice thrown up and falling back as drops, a red mist, black seeds and bits of flesh and rind.
constexpr ParticleLayer kNemDuaLayers[] = {
    {.shape = Shape::Dot, .blend = BlendMode::Transparent,
     .tuning = {.burst = 40, .lifetime = 0.75f, .lifetimeRandomness = 0.4f, .speed = 5.5f,
                .speedRandomness = 0.5f, .spreadAngle = 75, .startSize = 0.18f, .endSize = 0.09f,
                .sizeRandomness = 0.4f, .startColor = {0.95f, 0.12f, 0.18f, 1},
                .midColor = engine::Color{0.85f, 0.08f, 0.14f, 1}, .midColorAt = 0.7f,
                .endColor = {0.7f, 0.05f, 0.1f, 0}, .gravity = 1.2f, .stretch = 0.04f}},
    {.name = "NemDuaMist", .shape = Shape::Smoke, .blend = BlendMode::Transparent,
     .tuning = {.burst = 7, .lifetime = 0.55f, .lifetimeRandomness = 0.3f, .speed = 1.5f,
                .speedRandomness = 0.4f, .spreadAngle = 90, .startSize = 0.4f, .endSize = 1.5f,
                .sizeRandomness = 0.25f, .sizeCurve = 0.5f, .startColor = {1, 0.25f, 0.3f, 0.7f},
                .endColor = {0.95f, 0.35f, 0.4f, 0}, .drag = 2, .randomRotation = true, .spinSpeed = 60}},
    {.name = "NemDuaSeeds", .shape = Shape::Chunk, .blend = BlendMode::Transparent,
     .tuning = {.burst = 10, .lifetime = 0.85f, .lifetimeRandomness = 0.2f, .speed = 4,
                .speedRandomness = 0.5f, .spreadAngle = 80, .startSize = 0.07f, .endSize = 0.07f,
                .sizeRandomness = 0.5f, .startColor = {0.07f, 0.05f, 0.03f, 1},
                .midColor = engine::Color{0.07f, 0.05f, 0.03f, 1}, .midColorAt = 0.8f,
                .endColor = {0.07f, 0.05f, 0.03f, 0}, .gravity = 1.2f, .drag = 0.5f, .randomRotation = true,
                .spinSpeed = 720}},
    {.name = "NemDuaFlesh", .shape = Shape::Chunk, .blend = BlendMode::Transparent,
     .tuning = {.burst = 7, .lifetime = 0.85f, .lifetimeRandomness = 0.2f, .speed = 3.5f,
                .speedRandomness = 0.5f, .spreadAngle = 70, .startSize = 0.15f, .endSize = 0.15f,
                .sizeRandomness = 0.5f, .startColor = {0.95f, 0.25f, 0.3f, 1},
                .midColor = engine::Color{0.95f, 0.25f, 0.3f, 1}, .midColorAt = 0.8f,
                .endColor = {0.95f, 0.25f, 0.3f, 0}, .gravity = 1.2f, .drag = 0.5f, .randomRotation = true,
                .spinSpeed = 720}},
    {.name = "NemDuaRind", .shape = Shape::Chunk, .blend = BlendMode::Transparent,
     .tuning = {.burst = 6, .lifetime = 0.85f, .lifetimeRandomness = 0.2f, .speed = 3,
                .speedRandomness = 0.5f, .spreadAngle = 85, .startSize = 0.14f, .endSize = 0.14f,
                .sizeRandomness = 0.5f, .startColor = {0.25f, 0.58f, 0.15f, 1},
                .midColor = engine::Color{0.25f, 0.58f, 0.15f, 1}, .midColorAt = 0.8f,
                .endColor = {0.25f, 0.58f, 0.15f, 0}, .gravity = 1.2f, .drag = 0.5f, .randomRotation = true,
                .spinSpeed = 720}},
};

// It is placed at the middle of the body part stung: the bursts come out in front of it.
constexpr ParticleLayer kBeeHitLayers[] = {
    {.name = "BeeHitFlash", .at = kOutOfBody, .shape = Shape::Flare, .blend = BlendMode::Additive,
     .tuning = {.burst = 1, .lifetime = 0.1f, .speed = 0, .speedRandomness = 0.4f, .startSize = 0.6f,
                .endSize = 0.3f, .sizeRandomness = 0.15f, .startColor = {1.6f, 1.4f, 0.6f, 1},
                .endColor = {1, 0.7f, 0.1f, 0}, .randomRotation = true}},
    {.name = "BeeHitSparks", .at = kOutOfBody, .shape = Shape::Spark, .blend = BlendMode::Additive,
     .tuning = {.burst = 10, .lifetime = 0.3f, .lifetimeRandomness = 0.5f, .speed = 4.5f,
                .speedRandomness = 0.5f, .spreadAngle = 180, .startSize = 0.07f, .endSize = 0.03f,
                .startColor = {2, 1.7f, 0.4f, 1}, .endColor = {0.8f, 0.5f, 0.05f, 0}, .drag = 5,
                .stretch = 0.05f}},
    {.name = "BeeHitPollen", .at = kOutOfBody, .shape = Shape::Dot, .blend = BlendMode::Transparent,
     .tuning = {.burst = 12, .lifetime = 0.5f, .lifetimeRandomness = 0.4f, .speed = 1.6f,
                .speedRandomness = 0.4f, .spreadAngle = 180, .startSize = 0.1f, .endSize = 0.05f,
                .startColor = {1, 0.85f, 0.2f, 1}, .endColor = {0.95f, 0.7f, 0.1f, 0}, .gravity = 0.3f,
                .drag = 2}},
    {.name = "BeeHitPuff", .at = kOutOfBody, .shape = Shape::Smoke, .blend = BlendMode::Transparent,
     .tuning = {.burst = 3, .lifetime = 0.45f, .lifetimeRandomness = 0.3f, .speed = 0.5f,
                .speedRandomness = 0.4f, .spreadAngle = 90, .startSize = 0.2f, .endSize = 0.65f,
                .sizeRandomness = 0.25f, .sizeCurve = 0.5f, .startColor = {0.95f, 0.9f, 0.75f, 0.5f},
                .endColor = {0.9f, 0.85f, 0.7f, 0}, .drag = 2, .randomRotation = true, .spinSpeed = 60}},
};
// clang-format on

// An effect template: its bursts play as it appears, and it is gone `time` seconds later, once they
// have faded.
struct EffectTemplate {
    const char* name;
    Vector3 euler;
    float time;
    std::span<const ParticleLayer> layers;
};

const EffectTemplate kEffects[] = {
    {"NongSung", Vector3(0), 0.12f, kNongSungLayers},
    {"LightingBoss", kTowardsViewer, 0.5f, kLightingBossLayers},
    {"RocketExplosion", kTowardsViewer, 1.1f, kRocketExplosionLayers},
    {"Hit", kTowardsViewer, 0.4f, kHitLayers},
    {"NemDua", kUpwards, 0.9f, kNemDuaLayers},
    {"BeeHit", kTowardsViewer, 0.5f, kBeeHitLayers},
};

SceneObject& BuildEffect(engine::World& world, const EffectTemplate& e) {
    SceneObject& o = world.CreateObject(e.name);
    o.GetTransform().SetLocalEulerAngles(e.euler);
    auto& effect = o.AddComponent<Effect>();
    effect.isDestroy = true;
    effect.time = e.time;
    for (const ParticleLayer& layer : e.layers) {
        engine::ParticleEffect& burst = AddParticles(world, o, layer);
        burst.loop = false;
        burst.duration = burst.lifetime;
        burst.emissionRate = 0;
    }
    return o;
}

}  // namespace

void AddEffectTemplates(engine::World& world, ContentCatalog& catalog) {
    for (const EffectTemplate& e : kEffects) {
        world.RegisterTemplate(e.name, [&e](engine::World& w) -> SceneObject& { return BuildEffect(w, e); });
        catalog.AddTemplate(e.name);
    }
}

}  // namespace content
