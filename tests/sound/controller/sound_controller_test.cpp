/*
 * Drives the sound controller through its public calls and checks three things: the audio sources,
 * the preferences store and the sound events on the trace. The fixture sets up a temporary store,
 * a trace sink and two sound tables, then registers the controller's template. Tests make a
 * controller from that template and step the world in fixed 0.02 s frames, so 50 frames are one
 * second and the expected times can be worked out by hand. The store must be filled before the
 * controller is created, because the switches are read then. Fades and waits advance only while
 * frames run, so a test that expects nothing to happen still runs frames past the point where it
 * would have.
 */
#include "sound/sound_controller.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "engine/log/trace.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"
#include "support/engine_fixture.hpp"
#include "support/param_names.hpp"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::LogLevel;

// Builds a steady tone of 0.1 samples with no file behind it. The sample count is seconds times
// the engine's rate, cut to a whole number, so 1.5 gives one and a half times the rate. The timing
// tests depend on these lengths.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
    return AudioClip::FromSamples(
        name, std::vector<float>(static_cast<size_t>(seconds * engine::kAudioSampleRate), 0.1f), 1);
}

// mkdtemp writes the chosen name over the X's in place, so it needs the string's own writable
// buffer, and the same string is then the path to return. A failure throws, so no test runs
// without a folder of its own.
fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "sound_controller_test_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    return pattern;
}

// Reaches the singleton's lookup, which only a creation step runs in the game.
struct SoundControllerLookup : SoundController {
    using SoundController::GetInstance;
};

// A controller made from its template, over a store in a temporary folder; every sound event of
// the trace is kept.
class SoundControllerTest : public testing_support::EngineFixture {
  protected:
    // The clips and both tables are already built by their member initialisers when this body
    // runs. The store is made current here, before a test can create a controller that reads it.
    SoundControllerTest() : dir(MakeTempDir()), prefsFile(dir / "prefs.json") {
        prefs = std::make_unique<engine::PrefsStore>(prefsFile);
        engine::PrefsStore::SetCurrent(prefs.get());
        // The sink captures this fixture and appends to its sounds, so it must be removed before
        // the fixture's members are destroyed.
        engine::Trace::SetSink([this](const nlohmann::json& line) {
            if (line["event"] == "sound") sounds.push_back(line);
        });
        // Two kinds of gap are deliberate here: Rocket has an entry with no clip, while CapRang
        // has no entry at all. The missing-entry test needs both, so adding either sound would
        // break it.
        effects->soundCollection = {{SoundType::Ak, ak},
                                    {SoundType::Flame, flame},
                                    {SoundType::Electric, electric},
                                    {SoundType::BossLa, bossLa},
                                    {SoundType::Rocket, nullptr}};
        music->soundCollection = {{SoundType::None, background}, {SoundType::OngChich, track}};
        RegisterSoundControllerTemplate(World(), effects, music);
    }
    // The sink and the current store both point into this object, so they are cleared before its
    // members go. The world belongs to the base class and is destroyed after them. Removing the
    // folder reports through an error code, because a destructor must not throw.
    ~SoundControllerTest() override {
        engine::Trace::SetSink({});
        engine::PrefsStore::SetCurrent(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Both dereferences are unchecked: the template must be registered under this exact name and
    // must carry the component. The constructor sees to the registration.
    SoundController& Create() {
        engine::SceneObject& copy = World().Instantiate(*World().LoadTemplate("SoundController"));
        return *copy.GetComponent<SoundController>();
    }

    // The controller with its music source playing `clip` at full volume.
    SoundController& CreatePlayingMusic(const std::shared_ptr<AudioClip>& clip) {
        // Goes straight to the source rather than through PlayMusic, so no routine or fade of the
        // controller is under way when the test begins. The full volume is the source's starting
        // one; nothing sets it here.
        SoundController& c = Create();
        c.musicSource->SetClip(clip);
        c.musicSource->Play();
        return c;
    }

    // Lists the clip of every kept event in order, whatever its op, so a stop would count too.
    // Clear sounds first when only the plays that follow matter.
    std::vector<std::string> SoundClips() const {
        std::vector<std::string> names;
        for (const auto& s : sounds) names.push_back(s["clip"].get<std::string>());
        return names;
    }

    // Must stay declared before prefsFile: members are initialised in declaration order, and
    // prefsFile is built from dir.
    fs::path dir;
    fs::path prefsFile;
    std::unique_ptr<engine::PrefsStore> prefs;
    std::vector<nlohmann::json> sounds;
    // Tests compare frame counts with these lengths. For example, Electric at 5 s outlasts its
    // whole fade, which takes about 3.7 s.
    std::shared_ptr<AudioClip> ak = Clip("Ak", 2), flame = Clip("Flame", 2), electric = Clip("Electric", 5),
                               bossLa = Clip("BossLa", 1);
    // The music is short enough that a 3 s run goes past its end and shows looping, while old, at
    // 10 s, never ends by itself during a test.
    std::shared_ptr<AudioClip> background = Clip("Music", 1.5f), track = Clip("Track", 0.5f),
                               old = Clip("Old", 10);
    std::shared_ptr<SoundData> effects = std::make_shared<SoundData>();
    std::shared_ptr<SoundData> music = std::make_shared<SoundData>();
};

// An empty optional means the key is never written to the store, which is a different case from a
// stored 0.
struct StoredSwitches {
    const char* name;
    std::optional<int> sound, music, vibration;
    bool soundOn, musicOn, vibrationOn;
};

class SoundControllerInit : public SoundControllerTest, public testing::WithParamInterface<StoredSwitches> {};

TEST_P(SoundControllerInit, ReadsTheSwitchesAndEnablesTheSourcesToMatch) {
    const StoredSwitches& p = GetParam();
    if (p.sound) prefs->Set("sound", *p.sound);
    if (p.music) prefs->Set("music", *p.music);
    if (p.vibration) prefs->Set("vibration", *p.vibration);
    // Taken before the controller exists, so a default written back while reading would show up as
    // a key that was not there before.
    const bool hadSound = prefs->Has("sound"), hadMusic = prefs->Has("music"),
               hadVibration = prefs->Has("vibration");

    SoundController& c = Create();
    EXPECT_EQ(c.IsSoundOn(), p.soundOn);
    EXPECT_EQ(c.IsMusicOn(), p.musicOn);
    EXPECT_EQ(c.IsVibrationOn(), p.vibrationOn);
    EXPECT_EQ(c.soundSource->Enabled(), p.soundOn);
    EXPECT_EQ(c.musicSource->Enabled(), p.musicOn);
    // Reading writes nothing back.
    EXPECT_EQ(prefs->Has("sound"), hadSound);
    EXPECT_EQ(prefs->Has("music"), hadMusic);
    EXPECT_EQ(prefs->Has("vibration"), hadVibration);
    // The Set calls above change the store in memory only, so a file here could only come from
    // creating the controller.
    EXPECT_FALSE(fs::exists(prefsFile));
}

// A missing key counts as on, and of the stored values tried only 1 does: 2, 0 and -1 all read as
// off.
INSTANTIATE_TEST_SUITE_P(Stored, SoundControllerInit,
                         testing::Values(StoredSwitches{"EmptyStoreIsAllOn", {}, {}, {}, true, true, true},
                                         StoredSwitches{"OneIsOn", 1, 1, 1, true, true, true},
                                         StoredSwitches{"TwoIsOff", 2, {}, {}, false, true, true},
                                         StoredSwitches{"ZeroIsOff", 0, {}, {}, false, true, true},
                                         StoredSwitches{
                                             "MusicAndVibrationOff", {}, 0, -1, true, false, false}),
                         testing_support::ByName());

// The one-argument forms of IsSoundOn, IsMusicOn and IsVibrationOn are setters, and they must save
// just as the Set calls do.
TEST_F(SoundControllerTest, EveryWriteOfASwitchIsSavedAtOnce) {
    SoundController& c = Create();
    struct Case {
        const char* key;
        std::function<void(bool)> write;
    };
    const Case cases[] = {
        {"sound", [&](bool on) { c.SetSoundOn(on); }},
        {"music", [&](bool on) { c.SetMusicOn(on); }},
        {"vibration", [&](bool on) { c.SetVibrationOn(on); }},
        {"sound", [&](bool on) { c.IsSoundOn(on); }},
        {"music", [&](bool on) { c.IsMusicOn(on); }},
        {"vibration", [&](bool on) { c.IsVibrationOn(on); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        for (const bool on : {false, true}) {
            k.write(on);
            // A second store opened on the same file sees only what reached the disk. The fallback
            // of -7 tells a key that was never saved from a saved 0.
            EXPECT_EQ(engine::PrefsStore(prefsFile).Get(k.key, -7), on ? 1 : 0);
        }
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SoundControllerTest, OnlyTheTypedOneShotHonoursTheSwitchTheOthersLookAtTheSource) {
    SoundController& c = Create();
    struct Case {
        const char* name;
        std::function<void()> play;
    };
    const Case cases[] = {
        {"PlayOneShot(type, scale, loop)", [&] { c.PlayOneShot(SoundType::Ak, 1.0f, false); }},
        {"PlayOneShotEffect", [&] { c.PlayOneShotEffect(SoundType::Ak, 1.0f); }},
        {"PlayOneShot(types)", [&] { c.PlayOneShot(std::vector{SoundType::Ak}); }},
        {"PlayOneShot(scale, types)", [&] { c.PlayOneShot(0.5f, std::vector{SoundType::Ak}); }},
        {"PlayOneShot(clip, scale)", [&] { c.PlayOneShot(ak, 1.0f); }},
    };
    // FieldOff clears the controller's flag but leaves the source enabled, while SwitchedOff goes
    // through SetSoundOn and disables the source as well. That separates calls that check the flag
    // from calls stopped only by a disabled source.
    enum class Switch { On, FieldOff, SwitchedOff };
    for (const Case& k : cases) {
        for (const Switch mode : {Switch::On, Switch::FieldOff, Switch::SwitchedOff}) {
            SCOPED_TRACE(std::string(k.name) + " mode " + std::to_string(static_cast<int>(mode)));
            // Undoes whichever switch the previous round turned off, so each round starts from the
            // same state.
            c.SetSoundOn(true);
            if (mode == Switch::FieldOff) c.IsSoundOn(false);
            if (mode == Switch::SwitchedOff) c.SetSoundOn(false);
            k.play();
            // Picks out the first table entry by its address, which works because the loop takes
            // cases by reference. Keep the typed one-shot first. With FieldOff, it is expected to
            // stay silent and the other four to play.
            const bool typed = &k == &cases[0];
            const bool expected = mode == Switch::On || (mode == Switch::FieldOff && !typed);
            EXPECT_EQ(c.soundSource->IsPlaying(), expected);
            c.StopSound();
            c.StopMusic();  // ends PlayOneShotEffect's fade
        }
    }
}

TEST_F(SoundControllerTest, LoopingWeaponSoundEndsOnStopSound) {
    SoundController& c = Create();
    c.PlayOneShot(SoundType::Flame, 1.0f, true);
    c.PlayOneShot(SoundType::Ak, 1.0f, true);
    EXPECT_TRUE(c.soundSource->Loop());
    RunFrames(25);
    EXPECT_TRUE(c.soundSource->IsPlaying());
    c.StopSound();
    EXPECT_FALSE(c.soundSource->IsPlaying());
    // Two more frames show that nothing starts the looped sounds again after the stop.
    RunFrames(2);
    EXPECT_FALSE(c.soundSource->IsPlaying());
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back()["op"], "stop");
    EXPECT_EQ(sounds.back()["source"], "soundSource");

    // The source keeps the last requested volume and loop flag.
    c.PlayOneShot(SoundType::BossLa, 0.5f, false);
    EXPECT_FALSE(c.soundSource->Loop());
    EXPECT_FLOAT_EQ(c.soundSource->Volume(), 0.5f);
}

// A weapon sound asked to loop lasts however long the finger is held, past its clip's end and
// whatever a cry in between does to the source's loop flag, until StopSound; one not asked to loop
// plays once. The trace line stays the one-shot it was asked as.
TEST_F(SoundControllerTest, ALoopedOneShotLastsUntilStopSound) {
    SoundController& c = Create();
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looped" : "once");
        sounds.clear();
        c.PlayOneShot(SoundType::Ak, 1.0f, loop);
        RunFrames(50);  // 1 s
        c.PlayOneShot(SoundType::BossLa, 1.0f, false);
        // By now Ak, 2 s long, has run 2.5 s, and BossLa, 1 s long and started at 1 s, ended at 2
        // s. Only a repeating Ak can still be playing.
        RunFrames(75);  // 2.5 s: past both clips
        EXPECT_EQ(c.soundSource->IsPlaying(), loop);
        c.StopSound();
        EXPECT_FALSE(c.soundSource->IsPlaying());
        ASSERT_FALSE(sounds.empty());
        EXPECT_EQ(sounds.front()["clip"], "Ak");
        EXPECT_EQ(sounds.front()["op"], "oneshot");
        EXPECT_EQ(sounds.front()["loop"], loop);
    }
}

TEST_F(SoundControllerTest, OneShotEffectHoldsItsVolumeThenFadesTheWholeSourceOut) {
    SoundController& c = Create();
    RunFrames(3);
    const double start = Now();
    c.PlayOneShotEffect(SoundType::Electric, 1.0f);
    ASSERT_TRUE(c.soundSource->IsPlaying());
    std::optional<double> silentAt;
    // The 5 s limit ends the loop if the volume never reaches 0; silentAt then stays empty and the
    // assertion after the loop fails.
    while (!silentAt && Now() - start < 5) {
        RunFrames(1);
        const double t = Now() - start;
        const float v = c.soundSource->Volume();
        // The small margin keeps rounding in the summed frame times from putting the frame at 0.8
        // s on the wrong side.
        if (t < 0.8 - 1e-4) {
            ASSERT_EQ(v, 1.0f) << "at " << t;
        } else if (v > 0) {
            // Falls 0.35 per second from 0.8 s on; the frame the wait ends lowers it twice.
            EXPECT_NEAR(v, 1.0 - 0.35 * (t - 0.8), 0.35 * 3 * kDt) << "at " << t;
        } else {
            silentAt = t;
        }
    }
    ASSERT_TRUE(silentAt);
    // From volume 1 the fall takes 1 / 0.35, about 2.86 s, so silence is due near 3.66 s. The
    // tolerance is three frames.
    EXPECT_NEAR(*silentAt, 0.8 + 1 / 0.35, 0.06);
    RunFrames(1);
    EXPECT_EQ(World().Routines().RunningCount(), 0) << "the fade ends at 0";

    // The fade left the source at volume 0, so the next one-shot has to set the volume again or it
    // would be silent.
    c.PlayOneShot(SoundType::Ak, 1.0f, false);
    EXPECT_FLOAT_EQ(c.soundSource->Volume(), 1.0f);
    EXPECT_EQ(sounds.back()["volume"], 1.0);
}

TEST_F(SoundControllerTest, RandomOneShotPicksAmongTheGivenTypes) {
    SoundController& c = Create();
    c.PlayOneShot(ak, 0.7f);
    c.StopSound();
    sounds.clear();
    // An empty list must return before it touches the source, so the 0.7 set by the earlier shot
    // stays and no event is traced.
    c.PlayOneShot(0.5f, {});
    EXPECT_FALSE(c.soundSource->IsPlaying());
    EXPECT_FLOAT_EQ(c.soundSource->Volume(), 0.7f);
    EXPECT_TRUE(sounds.empty());

    // The scale counts twice: it becomes the source's volume and also scales the shot, so 0.5
    // times 0.5 is traced as 0.25. Both numbers are exact in binary, so a plain equality check is
    // enough.
    for (int i = 0; i < 20; ++i) c.PlayOneShot(0.5f, {SoundType::BossLa});
    EXPECT_THAT(SoundClips(), testing::Each("BossLa"));
    EXPECT_EQ(sounds.size(), 20u);
    EXPECT_FLOAT_EQ(c.soundSource->Volume(), 0.5f);
    EXPECT_EQ(sounds.back()["volume"], 0.25) << "the source volume times the scale";

    sounds.clear();
    // With even odds, 300 picks from three types would practically never leave one out, and the
    // fixture seeds the engine's random source.
    for (int i = 0; i < 300; ++i) c.PlayOneShot({SoundType::Ak, SoundType::Flame, SoundType::BossLa});
    const std::vector<std::string> picked = SoundClips();
    EXPECT_EQ(std::set<std::string>(picked.begin(), picked.end()),
              (std::set<std::string>{"Ak", "Flame", "BossLa"}));
}

TEST_F(SoundControllerTest, OneOffTrackHandsBackToTheMusicBeforeItAtThirtyPercentLooping) {
    SoundController& c = Create();
    c.ChangeBackgroundMusic(SoundType::None, 0.8f, false);
    // 2.2 s covers the fade down and up, so the background is settled as the music to return to.
    RunFrames(110);
    ASSERT_EQ(c.musicSource->Clip(), background);

    // A null action asks for the default ending, which brings back the music that was playing
    // before.
    c.PlayMusic(SoundType::OngChich, nullptr);
    EXPECT_EQ(c.musicSource->Clip(), track);
    EXPECT_FALSE(c.musicSource->Loop());
    EXPECT_TRUE(c.musicSource->IsPlaying());
    const double start = Now();
    ASSERT_TRUE(RunUntil([&] { return c.musicSource->Clip() == background; }));
    // The track (0.5 s), then the fade down while nothing plays (1 s).
    EXPECT_NEAR(Now() - start, 1.5, 3 * kDt);
    // 1.1 s lets the fade up finish. The music returns at 0.3, not at the 0.8 it had before the
    // track.
    RunFrames(55);
    EXPECT_TRUE(c.musicSource->IsPlaying());
    EXPECT_TRUE(c.musicSource->Loop());
    EXPECT_FLOAT_EQ(c.musicSource->Volume(), 0.3f);
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

TEST_F(SoundControllerTest, OneOffTrackWithNothingBeforeItOrWithItsOwnActionLeavesTheMusicAlone) {
    SoundController& c = Create();
    // No music came before this track, so there is nothing to hand back to: 3 s later it is still
    // the source's clip, stopped, with no tween or routine left.
    c.PlayMusic(track, nullptr);
    RunFrames(150);
    EXPECT_EQ(c.musicSource->Clip(), track);
    EXPECT_FALSE(c.musicSource->IsPlaying());
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
    EXPECT_EQ(World().Routines().RunningCount(), 0);

    c.ChangeBackgroundMusic(background, 1.0f, true);
    RunFrames(110);
    int finished = 0;
    // The caller's action replaces the hand-back, so the background does not return although it
    // was playing. The counter also shows that the action runs once, not on every frame after the
    // end.
    c.PlayMusic(SoundType::OngChich, [&] { ++finished; });
    RunFrames(150);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(c.musicSource->Clip(), track);
    EXPECT_FALSE(c.musicSource->IsPlaying());
}

TEST_F(SoundControllerTest, BackgroundChangeFadesOutThenInAndAlwaysLoops) {
    SoundController& c = CreatePlayingMusic(old);
    c.ChangeBackgroundMusic(SoundType::None, 0.8f, false);
    // Half of the one-second fade-out, so the volume must lie strictly between its two ends.
    RunFrames(25);
    EXPECT_EQ(c.musicSource->Clip(), old) << "the current music plays on while it fades";
    EXPECT_TRUE(c.musicSource->IsPlaying());
    EXPECT_LT(c.musicSource->Volume(), 1.0f);
    EXPECT_GT(c.musicSource->Volume(), 0.1f);
    // Brings the total to 51 frames, or 1.02 s, just past the fade-out, when the clip is swapped.
    // The next 50 frames cover the fade-in to 0.8.
    RunFrames(26);
    EXPECT_EQ(c.musicSource->Clip(), background);
    RunFrames(50);
    EXPECT_FLOAT_EQ(c.musicSource->Volume(), 0.8f);
    // The change was asked for with false as its last argument, and the source loops all the same.
    EXPECT_TRUE(c.musicSource->Loop());
    RunFrames(150);  // past the clip's 1.5 s
    EXPECT_TRUE(c.musicSource->IsPlaying());
    EXPECT_EQ(sounds.back()["clip"], "Music");
    EXPECT_EQ(sounds.back()["source"], "musicSource");
}

TEST_F(SoundControllerTest, StopMusicDuringTheFadeKillsItAndTheNewClipNeverStarts) {
    SoundController& c = CreatePlayingMusic(old);
    c.ChangeBackgroundMusic(SoundType::None, 0.8f, false);
    RunFrames(25);
    const float volume = c.musicSource->Volume();
    c.StopMusic();
    // 3 s is longer than the whole change would have taken, so a surviving fade would have moved
    // the volume or swapped the clip.
    RunFrames(150);
    EXPECT_EQ(c.musicSource->Clip(), old);
    EXPECT_FALSE(c.musicSource->IsPlaying());
    EXPECT_EQ(c.musicSource->Volume(), volume);
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

TEST_F(SoundControllerTest, StopMusicEndsEveryRoutineOfTheController) {
    SoundController& c = CreatePlayingMusic(old);
    c.PlayOneShotEffect(SoundType::Electric, 1.0f);
    // The path names a file that does not exist in the temporary folder, so the clip can never
    // finish loading.
    c.ChangeBackgroundMusic(std::make_shared<AudioClip>("Missing", dir / "missing.wav"), 0.8f, true);
    EXPECT_TRUE(log.Contains("Missing")) << "the clip was asked to load";
    RunFrames(150);
    // A clip that never loads keeps the change waiting; the music plays on meanwhile.
    EXPECT_EQ(c.musicSource->Clip(), old);
    EXPECT_TRUE(c.musicSource->IsPlaying());
    // One routine is the effect's fade, which at 3 s has not yet reached its end near 3.66 s; the
    // other is the change waiting for its clip.
    EXPECT_EQ(World().Routines().RunningCount(), 2);

    c.StopMusic();
    EXPECT_EQ(World().Routines().RunningCount(), 0);
    // The fade has brought the volume down to roughly 0.23, still above 0, so ten more frames of
    // it would show as a drop of about 0.07.
    const float volume = c.soundSource->Volume();
    RunFrames(10);
    EXPECT_EQ(c.soundSource->Volume(), volume) << "the effect fade stopped too";
}

TEST_F(SoundControllerTest, SwitchingMusicOnLeavesTheSourceEnabledButSilent) {
    SoundController& c = CreatePlayingMusic(old);
    // Switching on stops a source that was playing, even though music was already on. Whoever
    // switches it on has to start the music again.
    c.SetMusicOn(true);
    EXPECT_TRUE(c.musicSource->Enabled());
    EXPECT_FALSE(c.musicSource->IsPlaying());

    c.SetMusicOn(false);
    // While music is off both calls are dropped, not queued: no routine is left waiting, and
    // switching on again starts nothing by itself.
    c.PlayMusic(track, nullptr);
    c.ChangeBackgroundMusic(background, 1.0f, true);
    EXPECT_FALSE(c.musicSource->IsPlaying());
    EXPECT_EQ(World().Routines().RunningCount(), 0);

    c.SetMusicOn(true);
    EXPECT_TRUE(c.musicSource->Enabled());
    EXPECT_FALSE(c.musicSource->IsPlaying());
    c.PlayMusic(track, nullptr);
    EXPECT_TRUE(c.musicSource->IsPlaying());
}

// Switched off and on while the start's fade-in is still under way, the track starts at once and
// only once: the fade does not start it again when it completes.
TEST_F(SoundControllerTest, RestartingTheBackgroundDuringItsFadeInStartsItOnce) {
    SoundController& c = Create();
    c.ChangeBackgroundMusic(SoundType::None, 0.8f, true);
    RunFrames(25);  // half way through the fade-out before the clip starts
    c.SetMusicOn(false);
    c.SetMusicOn(true);
    // Cleared after the switching, so only plays from the restart onwards are counted. The 3 s
    // that follow outlast what was left of the fade, so a second start would be caught.
    sounds.clear();
    c.RestartBackgroundMusic();
    RunFrames(150);
    std::vector<std::string> plays;
    for (const auto& s : sounds)
        if (s["op"] == "play") plays.push_back(s["clip"]);
    EXPECT_EQ(plays, std::vector<std::string>{"Music"});
    EXPECT_TRUE(c.musicSource->IsPlaying());
    EXPECT_TRUE(c.musicSource->Loop());
    EXPECT_FLOAT_EQ(c.musicSource->Volume(), SoundController::kBackgroundMusicVolume);
}

TEST_F(SoundControllerTest, MissingTableEntryLogsItsNameAndPlaysNothing) {
    SoundController& c = Create();
    // Leaves the source at volume 0.6 with its loop flag set. The two failed calls ask for 1.0 and
    // no loop, so any change they made to the source would be seen.
    c.PlayOneShot(SoundType::Flame, 0.6f, true);
    c.StopSound();
    sounds.clear();
    c.PlayOneShot(SoundType::CapRang, 1.0f, false);
    c.PlayOneShot(SoundType::Rocket, 1.0f, false);  // present but empty: no sound, no error
    EXPECT_EQ(log.Messages(LogLevel::Error),
              std::vector<std::string>{"SoundCollection does not have CapRang"});
    EXPECT_FALSE(c.soundSource->IsPlaying());
    EXPECT_TRUE(sounds.empty());
    EXPECT_FLOAT_EQ(c.soundSource->Volume(), 0.6f);
    EXPECT_TRUE(c.soundSource->Loop());
}

TEST_F(SoundControllerTest, SceneWithoutOneGetsItFromTheTemplateAndKeepsItAcrossLoads) {
    // Stored before anything creates the controller, so its music source must come up disabled, as
    // checked below.
    prefs->Set("music", 0);
    World().RegisterScene("arena", [](engine::World& w) { w.CreateObject("ground"); });
    World().LoadScene("arena");
    // Called for its effect alone: the scene holds no controller, so this makes one from the
    // template, and Instance then returns it.
    SoundControllerLookup::GetInstance();
    SoundController* c = SoundController::Instance();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Owner().Name(), "SoundController");
    EXPECT_FALSE(c->Owner().IsTemplate());
    // The sources are the instance's own children, set up by its Init.
    EXPECT_EQ(&c->soundSource->Owner().GetTransform().Parent()->Owner(), &c->Owner());
    EXPECT_EQ(&c->musicSource->Owner().GetTransform().Parent()->Owner(), &c->Owner());
    EXPECT_TRUE(c->soundSource->Enabled());
    EXPECT_FALSE(c->musicSource->Enabled());
    // The instance shares the very tables given to the template; the comparison is of pointers,
    // not contents.
    EXPECT_EQ(c->EffectSoundData(), effects);
    EXPECT_EQ(c->musicData, music);

    // Loading the scene again must leave the same object in place, and the shot that follows shows
    // that its sources and tables still work.
    World().LoadScene("arena");
    ASSERT_EQ(SoundController::Instance(), c);
    c->PlayOneShot(SoundType::Ak, 1.0f, true);
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back()["source"], "soundSource");
    EXPECT_EQ(sounds.back()["clip"], "Ak");
    EXPECT_EQ(sounds.back()["op"], "oneshot");
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
