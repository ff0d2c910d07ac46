#pragma once

#include "content/arena.hpp"
#include "content/hud.hpp"
#include "engine/scene/ref.hpp"
#include "game/content_catalog.hpp"
#include "game/data_loader.hpp"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

class BossController;
class GameController;
class GameManager;
class InputController;
class UIMainManager;
class WeaponManager;

namespace content {

// What the built game exposes to the runner, the debug controls and the tests.
struct GameScene {
    Arena arena;
    engine::Ref<GameManager> gameManager;
    engine::Ref<GameController> gameController;
    engine::Ref<BossController> bossController;
    engine::Ref<WeaponManager> weaponManager;
    engine::Ref<InputController> inputController;
    engine::Ref<UIMainManager> uiMainManager;
};

// Everything the data files may name: the boss's looks, the backdrops, the synthesised clips, the
// weapon bar's pictures, and the effect, projectile and tracer templates.
ContentCatalog RegisterContent(engine::World& world);

// What the interface reaches of the hub: the progress the level label shows and the continue button
// saves, the level flow's next level, and the touch handler's fingers the settings let go of
// (`input` may be empty).
void ConnectHud(const Hud& hud, GameManager& manager, GameController& controller,
                engine::Ref<InputController> input);

// The arena with the boss, the rifle, the managers and the interface, wired to the loaded data. The
// level starts loading on the first frame.
GameScene BuildGameScene(engine::World& world, const ContentCatalog& catalog, const GameAssets& assets);

}  // namespace content
