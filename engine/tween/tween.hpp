#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/world.hpp"

namespace engine {

class Transform;

enum class Ease { Linear, OutQuad, InOutQuad };

// A handle on one running tween; copies share it.
class Tween {
  public:
    Tween() = default;
    // A callback into a component other than the target is made with BindMethod, which skips a
    // destroyed one.
    Tween& OnComplete(std::function<void()> callback);
    Tween& SetEase(Ease ease);
    // Runs by the frame's real length instead of game time: untouched by the time scale and going on
    // while the application is paused, as the interface does.
    Tween& SetRealTime();
    bool IsActive() const;
    // Stops it; with `complete`, it first jumps to its end value and runs its completion.
    void Kill(bool complete = false);

  private:
    friend class Tweens;
    struct State {
        Ref<Object> target;
        std::function<void(float)> apply;  // writes the value at progress t in [0, 1]
        std::function<void()> onComplete;
        float duration = 0;
        float elapsed = 0;
        Ease ease = Ease::OutQuad;
        bool realTime = false;
        bool active = true;
    };
    explicit Tween(std::shared_ptr<State> s) : state(std::move(s)) {}
    std::shared_ptr<State> state;
};

// Moves values over a duration of game time (or of real time, see SetRealTime). Tweens advance after
// the frame's routines; a tween whose target is destroyed stops without completing.
class Tweens final : public WorldSystem {
  public:
    static constexpr SystemPlace kPlace = SystemPlace::Tweens;
    // World position, from where the transform is now.
    static Tween Move(Transform& transform, Vector3 end, float duration);
    // World rotation, the shortest way.
    static Tween Rotate(Transform& transform, Vector3 endEulerDegrees, float duration);
    // Any float property of `target`, such as an audio source's volume.
    static Tween Float(Object& target, std::function<float()> get, std::function<void(float)> set, float end,
                       float duration);
    // Kills every tween on `target`; returns how many.
    static int Kill(const Object& target, bool complete = false);
    static int ActiveCount();

    void Advance(World& world, float dt) override;
    void AdvancePaused(World& world, float realDt) override;

  private:
    friend class Tween;
    // Without game time (a paused frame) only the tweens that run by real time move.
    void Step(std::optional<float> gameDt, float realDt);
    static Tween Add(Object& target, std::function<void(float)> apply, float duration);
    static void Complete(Tween::State& s);
    std::vector<std::shared_ptr<Tween::State>> running;
};

}  // namespace engine
