/*
 * Runs timed interpolations on a world's objects. Move, Rotate and Float capture a start value and
 * hand Add a closure that writes the value for a given progress; Add puts the shared state on the
 * current world's list. Step then adds frame time to the states, writes their eased progress and
 * passes finished ones to Complete. Handles and the list share the same state, so a plain Kill
 * merely clears its active flag and the next Step sweeps the entry out.
 */
#include "engine/tween/tween.hpp"

#include <algorithm>
#include <optional>

#include "engine/log/log.hpp"
#include "engine/scene/transform.hpp"

namespace engine {
namespace {

// OutQuad has already reached 0.75 when t is 0.5; InOutQuad gives 0.125 at 0.25 and 0.875 at 0.75,
// its halves meeting at 0.5.
float Eased(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

}  // namespace

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (state) state->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (state) state->ease = ease;
    return *this;
}

Tween& Tween::SetRealTime() {
    if (state) state->realTime = true;
    return *this;
}

bool Tween::IsActive() const {
    return state && state->active;
}

void Tween::Kill(bool complete) {
    if (!state || !state->active) return;
    if (complete) {
        Tweens::Complete(*state);
    } else {
        state->active = false;
    }
}

// Clearing active before the callbacks makes a Kill from inside them return at once, so the
// completion cannot run twice. The end is applied as progress 1 without easing. If apply throws a
// std::exception, it is logged and onComplete is skipped.
void Tweens::Complete(Tween::State& s) {
    s.active = false;
    if (!s.target) return;
    try {
        s.apply(1.0f);
        if (s.onComplete) s.onComplete();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in a tween's completion: ") + e.what());
    }
}

Tween Tweens::Add(Object& target, std::function<void(float)> apply, float duration) {
    auto state = std::make_shared<Tween::State>();
    state->target = Ref<Object>(&target);
    state->apply = std::move(apply);
    state->duration = std::max(duration, 0.0f);
    World::Current().GetOrAddSystem<Tweens>().running.push_back(state);
    return Tween(state);
}

Tween Tweens::Move(Transform& transform, Vector3 end, float duration) {
    const Vector3 start = transform.Position();
    Ref<Transform> t(&transform);
    return Add(
        transform, [t, start, end](float k) { t->SetPosition(start + (end - start) * k); }, duration);
}

Tween Tweens::Rotate(Transform& transform, Vector3 endEulerDegrees, float duration) {
    const Quaternion start = transform.Rotation();
    Quaternion end = math::Euler(endEulerDegrees);
    if (glm::dot(start, end) < 0) end = -end;  // the shortest way round
    Ref<Transform> t(&transform);
    return Add(
        transform, [t, start, end](float k) { t->SetRotation(glm::slerp(start, end, k)); }, duration);
}

Tween Tweens::Float(Object& target, std::function<float()> get, std::function<void(float)> set, float end,
                    float duration) {
    // Read once, here: a later change to the property is overwritten at the tween's next step.
    const float start = get();
    return Add(
        target, [set = std::move(set), start, end](float k) { set(start + (end - start) * k); }, duration);
}

int Tweens::Kill(const Object& target, bool complete) {
    World* world = World::CurrentOrNull();
    Tweens* self = world ? world->GetSystem<Tweens>() : nullptr;
    if (!self) return 0;
    int count = 0;
    // Completions may start new tweens: walk a snapshot.
    const auto snapshot = self->running;
    for (const auto& s : snapshot) {
        // The flag is read again on each turn because an earlier completion may have killed a
        // tween further along; such a one is not counted.
        if (!s->active || s->target.GetHandle() != target.GetHandle()) continue;
        ++count;
        if (complete) {
            Complete(*s);
        } else {
            s->active = false;
        }
    }
    return count;
}

int Tweens::ActiveCount() {
    World* world = World::CurrentOrNull();
    Tweens* self = world ? world->GetSystem<Tweens>() : nullptr;
    if (!self) return 0;
    return static_cast<int>(std::count_if(self->running.begin(), self->running.end(),
                                          [](const auto& s) { return s->active && s->target; }));
}

void Tweens::Advance(World& world, float dt) {
    Step(dt, world.Clock().realDeltaTime);
}

void Tweens::AdvancePaused(World&, float realDt) {
    Step(std::nullopt, realDt);
}

void Tweens::Step(std::optional<float> gameDt, float realDt) {
    // Tweens started by a completion begin advancing next frame.
    const size_t count = running.size();
    for (size_t i = 0; i < count; ++i) {
        // Copying the pointer and walking by index keeps the state valid when a completion adds to
        // running and the vector reallocates.
        const auto s = running[i];
        if (!s->active || (!s->realTime && !gameDt)) continue;
        if (!s->target) {
            s->active = false;
            continue;
        }
        s->elapsed += s->realTime ? realDt : *gameDt;
        // A zero duration ends here on its first step, so the division below has a positive
        // divisor.
        if (s->elapsed >= s->duration - 1e-5f) {  // frame times add up with rounding
            Complete(*s);
        } else {
            s->apply(Eased(s->ease, s->elapsed / s->duration));
        }
    }
    std::erase_if(running, [](const auto& s) { return !s->active; });
}

}  // namespace engine
