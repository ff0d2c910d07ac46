#pragma once

namespace content {
struct GameScene;
}

namespace app {

// A tenth of the level's hit points (at least one) and the rifle's push, as if a shot had landed.
void HitTheBoss(const content::GameScene& scene);

// The overlay's game section: the boss's hit points, the level and the boss's state, and a button
// that hits the boss, so a level can be played through before there is a weapon bar.
void AddDebugControls(const content::GameScene& scene);

}  // namespace app
