#include "overlay/hand_overlay.hpp"

#include "engine/render/particle_effect.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/particle_graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/shadow.hpp"
#include "overlay/hand_controller.hpp"

using engine::RectTransform;
using engine::SceneObject;

SceneObject& BuildHandOverlay(engine::World& world, const HandSprites& sprites, float tapTime) {
    SceneObject& root = world.CreateObject("HandCanvas");
    root.AddComponent<engine::Canvas>().sortingOrder = kHandOverlaySortingOrder;

    SceneObject& object = world.CreateObject("HandController", &root.GetTransform());
    RectTransform& area = RectTransform::On(object);
    area.SetAnchorMin({0, 0});
    area.SetAnchorMax({1, 1});
    area.SetSizeDelta({0, 0});

    // A point at the area's centre, so its anchored position is a local point of the area.
    SceneObject& hand = world.CreateObject("handTrans", &object.GetTransform());
    RectTransform::On(hand).SetSizeDelta({0, 0});

    SceneObject& picture = world.CreateObject("handImg", &hand.GetTransform());
    auto& image = picture.AddComponent<engine::Image>();
    // The hand must never take a touch from the game or its UI.
    image.raycastTarget = false;
    if (!sprites.fingerDown.empty()) {
        const engine::Rect& size = sprites.fingerDown.front()->rect;
        image.GetRectTransform().SetSizeDelta({size.width, size.height});
    }
    auto& shadow = picture.AddComponent<engine::Shadow>();
    shadow.SetEffectDistance({10, -12});
    shadow.SetEffectColor({0, 0, 0, 0.35f});

    // Beside the hand rather than in it, so hiding the hand does not cut a click short.
    SceneObject& click = world.CreateObject("clickEff", &object.GetTransform());
    auto& effect = click.AddComponent<engine::ParticleEffect>();
    effect.playOnEnable = false;
    effect.loop = false;
    effect.duration = 0.1f;
    effect.emissionRate = 0;
    effect.burst = 14;
    effect.maxParticles = 14;
    effect.lifetime = 0.3f;
    effect.speed = 400;
    effect.speedRandomness = 0.3f;
    // The hand shows in some runs and not in others (a replay shows it): its sparks leave the game's
    // numbers alone.
    effect.numbers = std::make_shared<engine::RandomStream>(1);
    effect.spreadAngle = 180;
    effect.startSize = 30;
    effect.endSize = 0;
    effect.startColor = {1, 1, 1, 0.9f};
    effect.endColor = {1, 1, 1, 0};
    RectTransform::On(click);
    click.AddComponent<engine::ParticleGraphic>();

    auto& controller = object.AddComponent<HandController>();
    controller.clickEff = &effect;
    controller.handTrans = &RectTransform::On(hand);
    controller.handImg = &image;
    controller.handShadow = &shadow;
    controller.fingerUpSprites = sprites.fingerUp;
    controller.fingerDownSprites = sprites.fingerDown;
    controller.tapTime = tapTime;
    return object;
}

SceneObject& BuildHandOverlay(engine::World& world) {
    return BuildHandOverlay(world, HandSprites::BuiltIn(), kHandTapTime);
}
