/*
 * Checks how an AudioSource turns play requests into mixer voices, when those voices end, and what
 * the mixer's hooks and the trace are told about them. Most tests share a fixture holding a world,
 * its mixer and one source with a 0.1 s clip; time passes for them through RunFrames, after which
 * they ask the source or count the mixer's voices. Tests that check gains put a recording mixer
 * into a world of their own and compare its lines exactly, order included. The trace sink is
 * global and the lambdas given to it hold references to locals, so it is cleared before those
 * locals go out of scope.
 */
#include "engine/audio/audio_source.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/sdl_audio_mixer.hpp"
#include "engine/log/trace.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/time/random.hpp"
#include "support/engine_fixture.hpp"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;
using engine::AudioSystem;

// 0.1 s of silence, so five 0.02 s frames play it through.
std::shared_ptr<AudioClip> TenthOfASecond(std::string name = "BossLa") {
    // 4800 samples on one channel last 0.1 s at 48000 samples a second. The frame counts
    // throughout the tests rest on this length.
    return AudioClip::FromSamples(std::move(name), std::vector<float>(4800, 0.0f), 1);
}

// Members are initialised in declaration order, so speaker has to stay above source, which is
// built from it. The constructor body runs after all of them, which is why it can hand over clip
// although clip is declared last.
class AudioSourceTest : public testing_support::EngineFixture {
  protected:
    AudioSourceTest() { source.SetClip(clip); }

    AudioMixer& mixer = World().AddSystem<AudioSystem>().Mixer();
    engine::SceneObject& speaker = World().CreateObject("soundSource");
    AudioSource& source = speaker.AddComponent<AudioSource>();
    std::shared_ptr<AudioClip> clip = TenthOfASecond();
};

TEST_F(AudioSourceTest, OneShotsOverlapEachPlayingOnceToItsEnd) {
    source.PlayOneShot(clip);
    RunFrames(2);
    source.PlayOneShot(clip);
    EXPECT_EQ(mixer.VoiceCount(), 2);

    RunFrames(3);  // the first has played its 0.1 s
    EXPECT_EQ(mixer.VoiceCount(), 1);
    EXPECT_TRUE(source.IsPlaying());

    RunFrames(2);
    EXPECT_EQ(mixer.VoiceCount(), 0);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, StopEndsEveryVoiceOfTheSourceOnly) {
    // A second source playing the very same clip shows that Stop picks voices by their source and
    // not by their clip.
    auto& other = World().CreateObject("musicSource").AddComponent<AudioSource>();
    other.PlayOneShot(clip);
    source.Play();
    source.PlayOneShot(clip);
    // A clip other than the one set on the source, so Stop also has to find voices that its
    // current clip would not lead to.
    source.PlayOneShot(TenthOfASecond("Rocket"));
    RunFrames(1);
    // One voice of the other source, plus one from Play and two one-shots of this one. ASSERT,
    // because the count of 1 after Stop proves nothing unless all four were there.
    ASSERT_EQ(mixer.VoiceCount(), 4);

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(other.IsPlaying());
    EXPECT_EQ(mixer.VoiceCount(), 1);

    source.PlayOneShot(clip);  // a stopped source plays again
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, LoopFlagKeepsPlayPlayingButNeverAOneShot) {
    struct Case {
        const char* name;
        bool loop;
        bool oneShot;
        bool playingAfterTenLengths;
    };
    // The third case is the one that tells the loop flag and the kind of play apart: the source
    // loops, yet its one-shot must end after a single pass.
    for (const Case c : {Case{"play looped", true, false, true}, Case{"play once", false, false, false},
                         Case{"one-shot on a looping source", true, true, false}}) {
        SCOPED_TRACE(c.name);
        auto& s = World().CreateObject(c.name).AddComponent<AudioSource>();
        s.SetClip(clip);
        s.SetLoop(c.loop);
        c.oneShot ? s.PlayOneShot(clip) : s.Play();

        RunFrames(4);
        EXPECT_TRUE(s.IsPlaying());
        RunFrames(1);
        // Five frames make exactly one clip length, so whatever does not loop has ended here and a
        // looped Play has begun its second pass.
        EXPECT_EQ(s.IsPlaying(), c.loop && !c.oneShot);
        // 5 + 45 frames of 0.02 s are 1 s, ten lengths of the clip.
        RunFrames(45);
        EXPECT_EQ(s.IsPlaying(), c.playingAfterTenLengths);
        // The cases share one world, so the looping voice is ended here instead of running on
        // through the next case.
        s.Stop();
    }
}

TEST_F(AudioSourceTest, LoopTurnedOffWhilePlayingEndsAtTheEndOfThePass) {
    source.SetLoop(true);
    source.Play();
    RunFrames(12);  // 0.24 s: into the third pass
    // Clearing the flag must not cut the sound off. The third pass runs from 0.2 s to 0.3 s: two
    // more frames reach 0.28 s, still playing, and the next one reaches its end.
    source.SetLoop(false);
    RunFrames(2);
    EXPECT_TRUE(source.IsPlaying());
    RunFrames(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsItsOwnVoiceAndLeavesOneShotsAlone) {
    source.PlayOneShot(clip);
    source.Play();
    RunFrames(3);
    // Restarting replaces the voice of the earlier Play, so the count stays at 2 instead of rising
    // to 3. The one-shot keeps its place, 0.06 s in.
    source.Play();
    EXPECT_EQ(mixer.VoiceCount(), 2);
    RunFrames(3);  // the one-shot is over; the restarted Play has 0.04 s to go
    EXPECT_EQ(mixer.VoiceCount(), 1);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, SourceThatIsDisabledOrInactiveMakesNoSound) {
    engine::SceneObject& parent = World().CreateObject("arena");
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; both
        // objects come in as arguments, and each case uses the one it needs.
        void (*silence)(AudioSource&, engine::SceneObject& parent);
    };
    const Case cases[] = {
        {"disabled", [](AudioSource& s, engine::SceneObject&) { s.SetEnabled(false); }},
        {"object inactive", [](AudioSource& s, engine::SceneObject&) { s.Owner().SetActive(false); }},
        {"parent inactive", [](AudioSource&, engine::SceneObject& p) { p.SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes a case that switched the parent off, so the cases can stand in any order.
        parent.SetActive(true);
        auto& s = World().CreateObject(c.name, &parent.GetTransform()).AddComponent<AudioSource>();
        s.SetClip(clip);
        // Looping rules out that the voice merely ran out: if it has ended, silencing the source
        // ended it.
        s.SetLoop(true);
        s.Play();
        s.PlayOneShot(clip);
        ASSERT_TRUE(s.IsPlaying());

        c.silence(s, parent);
        EXPECT_FALSE(s.IsPlaying());
        // Silencing has to do more than end the current voices: requests made while the source is
        // silenced must start none either.
        s.Play();
        s.PlayOneShot(clip);
        EXPECT_FALSE(s.IsPlaying());
        EXPECT_EQ(mixer.VoiceCount(), 0);
    }
}

TEST_F(AudioSourceTest, DestroyingTheObjectEndsItsVoices) {
    source.SetLoop(true);
    source.Play();
    // The voice loops and would not end by itself, so a count of zero can only come from the
    // destruction. One frame is run before the count is taken.
    World().Destroy(speaker);
    RunFrames(1);
    EXPECT_EQ(mixer.VoiceCount(), 0);
}

TEST_F(AudioSourceTest, ClipNeverLoadedIsLoadedByPlayAndOneThatFailsStaysSilent) {
    // Constructed from a path and not from samples, so there is nothing to play until a load has
    // been tried. The first Play triggers that load and the file does not exist.
    auto missing = std::make_shared<AudioClip>("WaterMelon", "/nonexistent/watermelon.wav");
    source.SetClip(missing);
    source.Play();
    source.PlayOneShot(missing);

    EXPECT_EQ(missing->LoadState(), engine::AudioDataLoadState::Failed);
    EXPECT_FALSE(source.IsPlaying());
    // Two plays were asked for but one warning is expected, so the Failed state has to be
    // remembered by the clip.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << "a failed clip is not retried by every play";
}

TEST_F(AudioSourceTest, CopyTakesTheSettingsButNotWhatIsPlaying) {
    source.SetVolume(0.4f);
    source.SetLoop(true);
    source.Play();
    // Instantiated while the original is playing, since that is the moment when a copy could
    // wrongly take over the running voice.
    auto& copy = *World().Instantiate(speaker).GetComponent<AudioSource>();

    EXPECT_EQ(copy.Clip(), clip);
    EXPECT_FLOAT_EQ(copy.Volume(), 0.4f);
    EXPECT_TRUE(copy.Loop());
    EXPECT_FALSE(copy.IsPlaying());
    // If the copy shared the original's voice, this Stop would silence the original too.
    copy.Stop();
    EXPECT_TRUE(source.IsPlaying());
}

// Hears what a device back end would be told.
class RecordingMixer : public AudioMixer {
  public:
    // One line per hook call, in call order, so a test can check the sequence as well as the
    // values.
    std::vector<std::string> told;

  private:
    void OnVoiceStarted(const Voice& v) override { told.push_back("start " + Describe(v)); }
    void OnVoiceChanged(const Voice& v) override { told.push_back("change " + Describe(v)); }
    void OnVoiceStopped(engine::VoiceId id) override { told.push_back("stop " + std::to_string(id)); }
    // std::to_string prints a float with six decimals, so a gain of 0.25 reads "0.250000" in the
    // expected lines. The loop suffix appears only for a looping voice.
    static std::string Describe(const Voice& v) {
        return std::to_string(v.id) + " " + v.clip->Name() + " gain " + std::to_string(v.gain) +
               (v.loop ? " loop" : "");
    }
};

TEST(AudioSourceDeviceTest, VolumeAndLoopReachVoicesAlreadyPlaying) {
    engine::World world;
    auto recording = std::make_unique<RecordingMixer>();
    // The reference is taken before the pointer is moved into the audio system, which owns the
    // mixer from then on; it is good for as long as the world lives.
    RecordingMixer& device = *recording;
    world.AddSystem<AudioSystem>(std::move(recording));
    auto& s = world.CreateObject("soundSource").AddComponent<AudioSource>();
    auto flame = TenthOfASecond("Flame");
    s.SetClip(flame);
    s.SetVolume(0.5f);

    // A one-shot's own volume multiplies the source's: 0.5 * 0.5 gives voice 1 a gain of 0.25.
    // Raising the source to 1 later makes it 0.5, so its own factor has to be kept with the voice.
    s.PlayOneShot(flame, 0.5f);
    s.Play();
    s.SetVolume(1);
    // Reaches voice 2, started by Play, and leaves the one-shot alone, so a single change line is
    // expected.
    s.SetLoop(true);
    s.SetVolume(7);  // clamped: no change
    s.Stop();

    // The voice of Play is reported before the one-shots in changes and stops alike, although here
    // it was started second.
    EXPECT_THAT(device.told,
                testing::ElementsAre("start 1 Flame gain 0.250000", "start 2 Flame gain 0.500000",
                                     "change 2 Flame gain 1.000000", "change 1 Flame gain 0.500000",
                                     "change 2 Flame gain 1.000000 loop", "stop 2", "stop 1"));
}

// Ducking scales what is heard, voices already playing and new ones alike; the volume, and the
// volume the trace reports, stay as they were.
TEST(AudioSourceDeviceTest, DuckingScalesTheVoicesButNotTheVolume) {
    engine::World world;
    auto recording = std::make_unique<RecordingMixer>();
    RecordingMixer& device = *recording;
    world.AddSystem<AudioSystem>(std::move(recording));
    auto& s = world.CreateObject("musicSource").AddComponent<AudioSource>();
    auto music = TenthOfASecond("Music");
    s.SetClip(music);
    s.SetVolume(0.5f);
    s.Play();
    std::vector<nlohmann::json> lines;
    // Set after Play, so the one-shot is the only request that gets recorded.
    engine::Trace::SetSink([&lines](const nlohmann::json& line) { lines.push_back(line); });
    s.SetDucking(0.5f);
    s.PlayOneShot(music, 0.5f);
    // The voices follow volume times ducking: 0.8 * 0.5 = 0.4 for Play, and 0.8 * 0.5 * 0.5 = 0.2
    // for the one-shot.
    s.SetVolume(0.8f);
    s.SetDucking(-1);  // clamped to silence
    // Lifting the ducking brings back 0.8 and 0.4, so the factors must survive a ducking of 0 and
    // cannot be worked out from the last gain.
    s.SetDucking(1);
    engine::Trace::SetSink({});

    EXPECT_FLOAT_EQ(s.Volume(), 0.8f);
    EXPECT_THAT(device.told,
                testing::ElementsAre("start 1 Music gain 0.500000", "change 1 Music gain 0.250000",
                                     "start 2 Music gain 0.125000", "change 1 Music gain 0.400000",
                                     "change 2 Music gain 0.200000", "change 1 Music gain 0.000000",
                                     "change 2 Music gain 0.000000", "change 1 Music gain 0.800000",
                                     "change 2 Music gain 0.400000"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["volume"], 0.25) << "the one-shot's volume, unducked";
}

TEST_F(AudioSourceTest, RequestsAreTracedAsSoundEvents) {
    std::vector<nlohmann::json> lines;
    engine::Trace::SetSink([&lines](const nlohmann::json& line) { lines.push_back(line); });
    source.SetVolume(0.8f);
    source.PlayOneShot(TenthOfASecond("Rocket"), 0.5f);
    source.SetLoop(true);
    source.Play();
    // Disabling writes no event of its own. The later Stop is traced even though no voice is left
    // by then.
    source.SetEnabled(false);
    source.Play();  // disabled: no sound, no event
    source.SetEnabled(true);
    source.Stop();
    engine::Trace::SetSink({});

    // No frame is run in this test, hence time 0 and frame 0 in every expected event.
    auto sound = [](const char* op, const char* clipName, double volume, bool loop) {
        return nlohmann::json{{"event", "sound"}, {"t", 0.0}, {"frame", 0},       {"source", "soundSource"},
                              {"clip", clipName}, {"op", op}, {"volume", volume}, {"loop", loop}};
    };
    EXPECT_THAT(lines,
                testing::ElementsAre(sound("oneshot", "Rocket", 0.4, false),
                                     sound("play", "BossLa", 0.8, true), sound("stop", "BossLa", 0.8, true)));
}

// "BossLa" cried three ways: itself and two takes of other lengths, so the voice shows which plays.
std::shared_ptr<AudioClip> CryWithTakes() {
    // The clip counts as one of its own takes. The three last 0.1 s, 0.05 s and 0.15 s.
    auto cry = TenthOfASecond("BossLa");
    cry->AddTake(AudioClip::FromSamples("BossLa2", std::vector<float>(2400, 0.0f), 1));
    cry->AddTake(AudioClip::FromSamples("BossLa3", std::vector<float>(7200, 0.0f), 1));
    return cry;
}

// The takes a source plays, one-shots and Play alike, as the trace names them.
std::vector<std::string> TakesHeard(AudioSource& s, const std::shared_ptr<AudioClip>& cry, int plays) {
    std::vector<std::string> heard;
    engine::Trace::SetSink([&heard](const nlohmann::json& line) {
        EXPECT_EQ(line.at("clip"), "BossLa") << "the trace names the clip asked for";
        // at() throws when the key is absent, so an event without a take fails the test instead of
        // adding an empty name.
        heard.push_back(line.at("take"));
    });
    s.SetClip(cry);
    // Even turns are one-shots and odd ones Play, so both ways of playing draw from the takes.
    for (int i = 0; i < plays; ++i) i % 2 ? s.Play() : s.PlayOneShot(cry);
    engine::Trace::SetSink({});
    return heard;
}

TEST(AudioSourceTakesTest, EachTakeIsHeardAboutEquallyAndTheVoicePlaysIt) {
    engine::World world;
    auto recording = std::make_unique<RecordingMixer>();
    RecordingMixer& device = *recording;
    world.AddSystem<AudioSystem>(std::move(recording));
    auto& s = world.CreateObject("soundSource").AddComponent<AudioSource>();

    // An even split of 300 plays is 100 for each take; the limits leave a margin of 30 on either
    // side.
    const std::vector<std::string> heard = TakesHeard(s, CryWithTakes(), 300);
    for (const char* take : {"BossLa", "BossLa2", "BossLa3"}) {
        const auto times = std::count(heard.begin(), heard.end(), take);
        EXPECT_GT(times, 70) << take;
        EXPECT_LT(times, 130) << take;
    }
    // Each start names the take the voice plays: the same as the trace's, in the same order.
    std::vector<std::string> started;
    for (const std::string& line : device.told) {
        // A line reads like "start 1 BossLa gain ...", so the third word is the take. This works
        // as long as take names hold no spaces.
        std::istringstream words(line);
        std::string told, id, take;
        words >> told >> id >> take;
        // Each new Play ends the voice of the one before, so there are other lines than starts to
        // skip.
        if (told == "start") started.push_back(take);
    }
    EXPECT_EQ(started, heard);
}

TEST(AudioSourceTakesTest, TheSeedFixesTheTakesAndTheGameDrawsAreUntouched) {
    // The game's draws after playing takes, and the takes heard, for a take seed.
    auto run = [](uint64_t takeSeed) {
        // Seeded before the world is built, so a draw from the game's generator anywhere in set-up
        // or playing would shift the two values taken at the end.
        engine::Random::Seed(5);
        engine::World world;
        world.AddSystem<AudioSystem>(engine::AudioBackend::Null, takeSeed);
        auto& s = world.CreateObject("soundSource").AddComponent<AudioSource>();
        const std::vector<std::string> heard = TakesHeard(s, CryWithTakes(), 40);
        return std::pair{heard, std::vector<float>{engine::Random::Value(), engine::Random::Value()}};
    };
    // The reference: the same seed and the same two draws with no audio in between.
    engine::Random::Seed(5);
    const std::vector<float> untouched{engine::Random::Value(), engine::Random::Value()};

    const auto [first, drawsAfterFirst] = run(7);
    const auto [again, drawsAfterAgain] = run(7);
    const auto [other, drawsAfterOther] = run(8);
    EXPECT_EQ(first, again);
    // Without this, a mixer that ignored the seed and played a fixed sequence would pass.
    EXPECT_NE(first, other);
    EXPECT_EQ(drawsAfterFirst, untouched);
    EXPECT_EQ(drawsAfterOther, untouched);
}

TEST_F(AudioSourceTest, AClipWithoutTakesIsTracedAsBefore) {
    std::vector<nlohmann::json> lines;
    engine::Trace::SetSink([&lines](const nlohmann::json& line) { lines.push_back(line); });
    source.PlayOneShot(clip);
    engine::Trace::SetSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].contains("take"));
}

// The device opens on a thread of its own; a run without sound says so once, and only then, and
// times its voices as a run with sound does.
TEST(AudioSystemTest, OneWarningOnlyWhenThereIsNoSoundAndTheSameTimingWhileOpening) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because the string getenv points to may change when setenv is called.
    // Afterwards previous only tells whether the variable was set.
    const std::string saved = previous ? previous : "";
    using State = engine::SdlAudioMixer::DeviceState;
    struct Case {
        const char* driver;
        int warnings;
        State state;
        const char* driverName;
    } cases[] = {{"no-such-driver", 1, State::Silent, ""}, {"dummy", 0, State::Open, "dummy"}};
    for (const Case& c : cases) {
        // A fresh capture for each case, so the warning of the first is not counted in the second.
        engine::LogCapture log;
        ::setenv("SDL_AUDIODRIVER", c.driver, 1);
        engine::World world;
        AudioSystem& system = world.AddSystem<AudioSystem>(engine::AudioBackend::Sdl);
        auto& mixer = dynamic_cast<engine::SdlAudioMixer&>(system.Mixer());

        // Voices are timed by game time before the device is known to be open too.
        auto& s = world.CreateObject("soundSource").AddComponent<AudioSource>();
        s.PlayOneShot(TenthOfASecond());
        // The device may still be opening during these frames; four of them reach 0.08 s and the
        // fifth ends the clip, whatever the device does.
        for (int i = 0; i < 4; ++i) world.Frame(0.02f);
        EXPECT_TRUE(s.IsPlaying()) << c.driver;
        world.Frame(0.02f);
        EXPECT_FALSE(s.IsPlaying()) << c.driver;

        // The wait comes before the variable is restored, because the opening thread may not have
        // read the driver's name yet.
        EXPECT_EQ(mixer.WaitUntilOpened(), c.state) << c.driver;
        previous ? ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1) : ::unsetenv("SDL_AUDIODRIVER");
        EXPECT_EQ(mixer.DriverName(), c.driverName) << c.driver;
        // Still timed by game time once silent.
        s.PlayOneShot(TenthOfASecond());
        world.Frame(0.02f);
        EXPECT_TRUE(s.IsPlaying()) << c.driver;
        // Checked after the second one-shot, so a warning repeated by a later play would show.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings) << c.driver;
        EXPECT_EQ(log.Contains("No sound device"), c.warnings > 0) << c.driver;
    }
}

}  // namespace
