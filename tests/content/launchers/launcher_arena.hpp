#pragma once

#include <string>
#include <vector>

#include "content/game/game_fixture.hpp"
#include "core/event_manager/event_manager.hpp"
#include "vocab/game_events.hpp"
#include "weapons/bullet.hpp"

namespace launcher_test {

struct TraceEvent {
    double t;
    int frame;
    engine::Vector3 pos;  // spawns only
};

// The whole game on the real arena, a launcher chosen as the weapon bar would choose it, and the
// finger held above the bar. Frames are 1/60 s, one physics step each.
class LauncherArena : public game_test::GameFixture {
  protected:
    static constexpr float kFingerX = 0.5f, kFingerY = 0.45f;

    void Select(WeaponType type) {
        WeaponItemClickEvent e;
        e.WeaponType = type;
        Tallfern::Core::Runtime::EventManager::EventManager::Instance().Raise(e);
    }
    // Loaded, `type` chosen and a frame run; the trace starts empty.
    void StartWith(WeaponType type) {
        StartAndLoad();
        Select(type);
        Frames(1);
        trace.clear();
    }
    // The finger goes down; returns the game time of the first finger update, the attack's start.
    double PressAndStart() {
        Touch(engine::TouchPhase::Down, kFingerX, kFingerY);
        EXPECT_TRUE(RunUntil([&] { return Weapons().weapon->weaponState == WeaponState::Fire; }, 5, kFrame));
        return Now();
    }
    void Lift() { Touch(engine::TouchPhase::Up, kFingerX, kFingerY); }

    std::vector<TraceEvent> Of(const std::string& kind, const std::string& key,
                               const std::string& value) const {
        std::vector<TraceEvent> out;
        for (const auto& line : Events(kind)) {
            if (line.value(key, "") != value) continue;
            engine::Vector3 pos{0};
            if (line.contains("pos")) pos = {line["pos"][0], line["pos"][1], line["pos"][2]};
            out.push_back({line["t"], line["frame"], pos});
        }
        return out;
    }
    std::vector<TraceEvent> Spawns(const std::string& name) const { return Of("spawn", "template", name); }
    std::vector<TraceEvent> Destroys(const std::string& name) const { return Of("destroy", "obj", name); }
    std::vector<TraceEvent> Sounds(const std::string& clip) const { return Of("sound", "clip", clip); }
    std::vector<nlohmann::json> ImpulsesOn(const std::string& body) const {
        std::vector<nlohmann::json> out;
        for (const auto& line : Events("impulse"))
            if (line.value("body", "") == body) out.push_back(line);
        return out;
    }

    // The number of the frame last run, as the trace has it.
    int FrameNumber() const { return static_cast<int>(world->Clock().frameCount); }

    Weapon& Held() { return *Weapons().weapon; }
    const WeaponData& DataOf(WeaponType type) {
        return *assets.gameData->weaponDatas.at(static_cast<int>(type) - 1);
    }
    const GameConfig& Config() { return *assets.gameData->gameConfig; }
};

}  // namespace launcher_test
