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
class StayInView;

namespace content {

// The arena as built: the objects the game's components are attached to and refer to.
struct Arena {
    // Portrait framing: on a 9:16 screen the camera sees the floor from wall to wall, front to back,
    // above the weapon bar, and the back wall up to the ceiling.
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
    // Keeps the bubble on the screen, clear of the bars it is given.
    engine::Ref<StayInView> bubbleInView;
    engine::Ref<engine::SceneObject> bossSmoke;
    engine::Ref<engine::SceneObject> lightingObj;
    engine::Ref<engine::SceneObject> fxLightingDot;
    engine::Ref<engine::Transform> stringedParent;
    engine::Ref<engine::Transform> stringedHand;
    engine::Ref<engine::ContactShadow> shadow;  // the boss's on the floor
};

// The backdrop pictures for phones and tablets, `BgSmall` and `BgLarge`: the room beyond the floor
// in the scene's light; "BgAround", a wider, softer one behind them that a window of another shape
// shows around the game; and the floor's boards, "floorBoards".
void AddBackdrops(ContentCatalog& catalog);
// Builds the arena: camera, key and rim lights, backdrop, floor tagged "Ground", walls that keep a
// thrown boss on screen, the ground markers, the anchors and the boss with its bubble, effects and
// contact shadow.
Arena BuildArena(engine::World& world, const ContentCatalog& catalog);

}  // namespace content
