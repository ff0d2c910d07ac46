#pragma once

#include <vector>

#include "content/boss_rig.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class ContactShadow;
class ParticleEffect;
class SceneObject;
class TextMesh;
class Transform;
class World;
}  // namespace engine

class ContentCatalog;

namespace content {

// The arena as built: the objects the game's components are attached to and refer to.
struct Arena {
    // Portrait framing: the camera sees x in about [-3.4, 3.4] at the boss's depth and y from below
    // the floor (where the weapon bar covers the screen) up to about 9.9.
    static constexpr float kWallX = 3.3f;
    static constexpr float kCeilingY = 9.5f;

    engine::Ref<engine::SceneObject> camera;
    engine::Ref<engine::SceneObject> backdrop;
    engine::Ref<engine::SceneObject> floor;
    // The surfaces that decide a knockback's direction, in list order: ceiling (`Up`), floor
    // (`Down`), left wall (`Left`), right wall (`Right`).
    std::vector<engine::Ref<engine::SceneObject>> grounds;
    // Level anchors.
    engine::Ref<engine::Transform> posStartBoss;
    engine::Ref<engine::SceneObject> posStart;
    engine::Ref<engine::Transform> bossBoxMiddle;
    engine::Ref<engine::Transform> followBossTrans;

    BossRig boss;
    engine::Ref<engine::SceneObject> textBoss;
    engine::Ref<engine::TextMesh> txtDialog;
    engine::Ref<engine::SceneObject> bossSmoke;
    engine::Ref<engine::SceneObject> lightingObj;
    engine::Ref<engine::SceneObject> fxLightingDot;
    engine::Ref<engine::Transform> stringedParent;
    engine::Ref<engine::Transform> stringedHand;
    engine::Ref<engine::ContactShadow> shadow;  // the boss's on the floor
};

// The backdrop pictures for phones and tablets, `BgSmall` and `BgLarge`: the room beyond the floor
// in the scene's light; and the floor's boards, "floorBoards".
void AddBackdrops(ContentCatalog& catalog);
// Builds the arena: camera, key and rim lights, backdrop, floor tagged "Ground", walls that keep a
// thrown boss on screen, the ground markers, the anchors and the boss with its bubble, effects and
// contact shadow.
Arena BuildArena(engine::World& world, const ContentCatalog& catalog);

}  // namespace content
