#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/game/game_fixture.hpp"
#include "core/event_manager/event_manager.hpp"
#include "sound/sound_controller.hpp"
#include "vocab/game_events.hpp"

namespace beam_test {

// What one frame of a held finger did to the boss.
struct Hit {
    double t;  // since the first finger update
    int damage;
};

// The whole arena with one weapon's damage and fire interval set by the test, chosen as the bar
// chooses it, and fired with a finger held over the middle of the screen, where the weapon stands
// about four and a half units from the boss and turns to it.
class BeamFixture : public game_test::GameFixture {
  protected:
    static constexpr float kFingerX = 0.5f;
    static constexpr float kFingerY = 0.4f;

    void Arm(WeaponType type, int damage, float fireRate) {
        tune = [=](GameAssets& a) {
            WeaponData& data = *a.gameData->weaponDatas.at(static_cast<size_t>(type) - 1);
            data.damage = damage;
            data.fireRate = fireRate;
        };
        StartAndLoad();
        Select(type);
    }

    void Select(WeaponType type) {
        WeaponItemClickEvent e;
        e.WeaponType = type;
        Tallfern::Core::Runtime::EventManager::EventManager::Instance().Raise(e);
        Frames(1);
    }

    template <class W>
    W& Held() {
        auto* w = dynamic_cast<W*>(Weapons().weapon.Get());
        if (!w) throw std::logic_error("the held weapon is not the one asked for");
        return *w;
    }

    // The finger goes down; the frame that delivers it gives the first finger update. Its time is
    // the zero of the hits and of `Since`.
    void Press() {
        trace.clear();
        hits.clear();
        lastHp = Boss().Hp;
        Touch(engine::TouchPhase::Down, kFingerX, kFingerY);
        Frames(1);
        pressedAt = TraceNow();
        Record();
    }

    // Frame by frame until `seconds` after the press, `each` after every frame.
    void HoldFor(double seconds, const std::function<void()>& each = {}) {
        while (TraceNow() - pressedAt < seconds - 1e-6) {
            Frames(1);
            Record();
            if (each) each();
        }
    }

    void Lift() {
        Touch(engine::TouchPhase::Up, kFingerX, kFingerY);
        Frames(1);
        Record();
    }

    // Times since the press of the trace lines of one kind that pass `match`.
    std::vector<double> Since(const std::string& kind,
                              const std::function<bool(const nlohmann::json&)>& match) const {
        std::vector<double> out;
        for (const auto& line : Events(kind))
            if (match(line)) out.push_back(line["t"].get<double>() - pressedAt);
        return out;
    }
    std::vector<double> Sounds(const std::string& clip, const std::string& op = "oneshot") const {
        return Since("sound", [&](const nlohmann::json& l) { return l["clip"] == clip && l["op"] == op; });
    }
    std::vector<double> Spawns(const std::string& name) const {
        return Since("spawn", [&](const nlohmann::json& l) { return l["template"] == name; });
    }
    // A push logs the direction it took, once.
    std::vector<double> Pushes() const {
        static const std::set<std::string> directions{"Up", "Down", "Left", "Right"};
        return Since("log", [](const nlohmann::json& l) { return directions.count(l["msg"]) > 0; });
    }
    std::vector<double> Switched(const std::string& obj, bool active) const {
        return Since("active",
                     [&](const nlohmann::json& l) { return l["obj"] == obj && l["active"] == active; });
    }
    std::vector<double> HitTimes() const {
        std::vector<double> out;
        for (const Hit& h : hits) out.push_back(h.t);
        return out;
    }

    // A wait is over in the first frame at or after its end, and the next wait starts from there:
    // the first time lies within a frame after where it is due, and so does each gap to the next.
    static void ExpectDue(const std::vector<double>& times, const std::vector<double>& due,
                          const char* what) {
        ASSERT_EQ(times.size(), due.size()) << what;
        for (size_t i = 0; i < due.size(); ++i) {
            const double gap = i == 0 ? times[0] : times[i] - times[i - 1];
            const double dueGap = i == 0 ? due[0] : due[i] - due[i - 1];
            EXPECT_GE(gap, dueGap - 1e-4) << what << " " << i << " at " << times[i];
            EXPECT_LT(gap, dueGap + kFrame + 1e-4) << what << " " << i << " at " << times[i];
        }
    }

    // Holds on until the boss has taken `count` hits since the press; false if that took longer than
    // `seconds`.
    bool HoldUntilHits(size_t count, double seconds) {
        while (hits.size() < count) {
            if (TraceNow() - pressedAt > seconds) return false;
            Frames(1);
            Record();
        }
        return true;
    }

    // The game time as the trace writes it, so that times of one frame compare equal.
    double TraceNow() const { return std::round(Now() * 1e6) / 1e6; }

    double pressedAt = 0;
    std::vector<Hit> hits;

  private:
    // Two hits in one frame would read as one of their summed damage.
    void Record() {
        if (Boss().Hp < lastHp) hits.push_back({TraceNow() - pressedAt, lastHp - Boss().Hp});
        lastHp = Boss().Hp;
    }
    int lastHp = 0;
};

}  // namespace beam_test
