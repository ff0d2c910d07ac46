/*
 * Notices the killing blow in the live world and, when asked, plays the recorded session again in
 * a second world. EndFrame notes the time of the kill and the button's listener sets the request;
 * Play then steps the whole session from its start and shows only the stretch around the kill.
 * Both worlds use the same global preferences, random state, screen, trace and event bus, so
 * LiveGameAside saves these before the replay and restores them on every way out of Play.
 */
#include "app/kill_replay.hpp"

#include <utility>

#include "app/game_world.hpp"
#include "app/recorder.hpp"
#include "boss/boss_controller.hpp"
#include "core/event_manager/event_manager.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/log/trace.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/scene/transform.hpp"
#include "engine/screen/screen.hpp"
#include "engine/time/random.hpp"
#include "engine/ui/button.hpp"
#include "game/game_controller.hpp"
#include "ui/game_over_panel.hpp"
#include "ui/ui_main_manager.hpp"
#include "vocab/game_events.hpp"

using Tallfern::Core::Runtime::EventManager::EventManager;

namespace app {
namespace {

// Hands each frame shown to the view while the replay world draws.
class Shown final : public engine::WorldSystem {
  public:
    static constexpr engine::SystemPlace kPlace = engine::SystemPlace::Renderer;
    explicit Shown(const KillReplay::View& view) : view(view) {}
    // The short circuit keeps the view from being called again once it has returned false.
    void Draw(engine::World& world) override { ended = ended || !view(world, world.Clock().realDeltaTime); }
    bool Ended() const { return ended; }

  private:
    // Refers to the view passed to Play, which outlives the replay world that owns this system.
    const KillReplay::View& view;
    bool ended = false;
};

// What the replay world would change of the live game's, taken aside while it runs and given back.
class LiveGameAside {
  public:
    explicit LiveGameAside(engine::World& live)
        : live(live),
          prefs(&engine::PrefsStore::Current()),
          trace(engine::Trace::GetSink()),
          random(engine::Random::State()),
          width(engine::Screen::width),
          height(engine::Screen::height),
          bus(EventManager::TakeAside()) {
        // The initializers above have already saved the live sink, so it can be replaced here.
        engine::Trace::SetSink({});
        if (auto* audio = live.GetSystem<engine::AudioSystem>()) audio->Mixer().SetPaused(true);
    }
    ~LiveGameAside() {
        if (auto* audio = live.GetSystem<engine::AudioSystem>())
            audio->Mixer().SetPaused(live.ApplicationPaused());
        engine::Screen::width = width;
        engine::Screen::height = height;
        engine::Random::Restore(random);
        engine::Trace::SetSink(std::move(trace));
        engine::PrefsStore::SetCurrent(prefs);
        EventManager::GiveBack(bus);
    }
    LiveGameAside(const LiveGameAside&) = delete;
    LiveGameAside& operator=(const LiveGameAside&) = delete;

  private:
    engine::World& live;
    engine::PrefsStore* prefs;
    engine::Trace::Sink trace;
    std::mt19937_64 random;
    int width, height;
    EventManager* bus;  // the live game's listeners
};

}  // namespace

KillReplay::KillReplay(engine::World& live, const Options& options, const Recorder& recorder)
    : live(live), options(options), recorder(recorder) {
    this->options.headless = true;  // the replay world is stepped silently; a view draws it
    if (GameController* controller = GameController::Instance()) boss = controller->bossController;
    if (UIMainManager* ui = UIMainManager::Instance()) panel = ui->gameOverPanel;
    if (boss) lastHp = boss->Hp;
    engine::Transform* button = panel ? panel->GetTransform().Find("ReplayButton") : nullptr;
    if (auto* press = button ? button->Owner().GetComponent<engine::Button>() : nullptr) {
        // A press counts only after a kill and with the panel showing. The request then stands
        // until Play clears it.
        press->onClick.AddListener([this] { asked = asked || (killTime && panel && panel->IsVisible()); });
    }
}

void KillReplay::EndFrame(engine::World& world) {
    if (!boss) return;
    // Only the step from above zero to zero or less counts: 30 to 0 sets the time, and further
    // frames at 0 leave it alone. If the hit points are refilled and run out again, the later kill
    // replaces the earlier one.
    if (boss->Hp <= 0 && lastHp > 0) killTime = world.Clock().realTime;
    lastHp = boss->Hp;
}

void KillReplay::Play(const View& view) {
    asked = false;
    if (!killTime) return;
    // A kill at 20 s is shown from 16 s to 21.5 s of the session's clock.
    const double showFrom = *killTime - kBefore, showTo = *killTime + kAfter;
    Script session = recorder.Session();
    // Copied out because session is moved into the replay world below while the header's values
    // are still needed.
    const Recording header = *session.recording;
    // Must come before the preferences and the replay world touch any global. Being declared
    // first, it is destroyed last, also on the early return or an exception.
    LiveGameAside aside(live);
    ReplayPrefs prefsFolder(header);
    engine::PrefsStore prefs(prefsFolder.Path());
    engine::PrefsStore::SetCurrent(&prefs);
    Options replayed = options;
    replayed.seed = header.seed;
    replayed.width = header.width;
    replayed.height = header.height;
    // The kill without the fingers: the hand overlay changes nothing the game does, and its
    // settings are the live one's.
    replayed.hand = false;
    {
        // The inner scope destroys this world while the replay's own preference store is still
        // current and the live state is still aside.
        engine::World replay;
        ScriptTargets targets;
        // The screen as the session had it, so that every recorded finger lands where it did.
        targets.resize = [](int width, int height) {
            engine::Screen::width = width;
            engine::Screen::height = height;
        };
        PrepareWorld(replay, replayed, std::move(session), std::move(targets), nullptr);
        if (!BuildGame(replay, replayed).empty()) return;
        ScriptPlayer& player = *replay.GetSystem<ScriptPlayer>();
        const Shown* shown = nullptr;
        while (const std::optional<float> dt = player.NextFrame(replay)) {
            // The view joins just before the first frame that ends at or after showFrom; earlier
            // frames are only stepped, to reach the same state. The 1e-9 absorbs rounding in the
            // summed frame times.
            if (view && !shown && replay.Clock().realTime + *dt + 1e-9 >= showFrom)
                shown = &replay.AddSystem<Shown>(view);
            replay.Frame(*dt);
            // The loop also ends when the session runs out of frames, as when the button was
            // pressed less than 1.5 s after the kill.
            if ((shown && shown->Ended()) || replay.Clock().realTime + 1e-9 >= showTo) break;
        }
    }
}

}  // namespace app
