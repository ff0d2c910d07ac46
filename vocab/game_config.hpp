#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"

// The game's tuning: weapon bar pictures, push forces, the boss's looks and its dialog lines.
class GameConfig {
  public:
    // Indexed by GroupType; the None slot is empty.
    std::vector<std::shared_ptr<engine::Sprite>> groups;
    // Indexed by WeaponType - 1; a type no group offers may have none.
    std::vector<std::shared_ptr<engine::Sprite>> weapons;
    std::shared_ptr<engine::Sprite> barNormal;
    std::shared_ptr<engine::Sprite> barClick;
    std::shared_ptr<engine::Sprite> gunNormal;
    std::shared_ptr<engine::Sprite> gunClick;
    float BulletSpeed = 0;
    float forceBee = 0;
    float forceWaterMelon = 0;
    float forceRocket = 0;
    float forceFire = 0;
    float forceAk = 0;
    float forceElectronic = 0;
    float forceVampire = 0;
    std::shared_ptr<engine::Material> bossNormal;
    std::shared_ptr<engine::Material> bossAngry;
    std::shared_ptr<engine::Material> bossChay;
    std::shared_ptr<engine::Material> boss25;
    std::shared_ptr<engine::Material> boss50;
    std::shared_ptr<engine::Material> boss75;
    std::shared_ptr<engine::Material> bossDie;
    bool IsShowDialogBox = false;
    std::int32_t DialogIndex = 0;
    std::vector<std::string> DisalogBoos;
    std::vector<std::string> DisalogBoos2;
    float timeShowDialog = 0;

    // DisalogBoos[DialogIndex]; std::out_of_range when the index is outside the list.
    const std::string& GetDiablogBoss() const;
    // A line of DisalogBoos2 drawn with the engine's random source; std::out_of_range when empty.
    const std::string& GetDiablogBoss2() const;
};
