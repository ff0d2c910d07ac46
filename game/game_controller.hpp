#pragma once

#include "core/singleton/singleton.hpp"
#include "engine/scene/ref.hpp"

// The hub's components live in layers above this one; the hub only names them, and code that
// reaches through it includes their headers.
class LevelController;
class GroundManager;

// The arena's hub: the scene's main components, reached as GameController::Instance()-><field>.
class GameController : public Tallfern::Core::Runtime::Singleton::Singleton<GameController> {
  public:
    engine::Ref<LevelController> levelController;
    engine::Ref<GroundManager> groundManager;

    void Init() override {}
};
