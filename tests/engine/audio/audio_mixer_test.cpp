/*
 * Checks which voice gives way when the mixer is full or one sound is stacked too often, and what
 * a pause does to a voice. The first tests drive a mixer directly, follow voices by the ids that
 * starting them returns, and move time with Advance. The later ones go through audio sources in a
 * world and run whole frames. Clips are a second of silence, so a voice's end can be worked out
 * from the time that has passed.
 */
#include "engine/audio/audio_mixer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "support/engine_fixture.hpp"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::VoiceId;

constexpr int kMax = AudioMixer::kMaxVoices;

// A second of silence, a clip of its own each time: one-shots of one clip are capped by number.
std::shared_ptr<AudioClip> Second() {
    return AudioClip::FromSamples("second", std::vector<float>(engine::kAudioSampleRate, 0.0f), 1);
}

// Tells what a device would hear of: the order of stops and starts.
class RecordingMixer : public AudioMixer {
  public:
    // Tests clear this once their voices are set up, so that it holds just the stops and starts of
    // the step under test.
    std::vector<std::string> told;

  private:
    void OnVoiceStarted(const Voice& v) override { told.push_back("start " + std::to_string(v.id)); }
    void OnVoiceStopped(VoiceId id) override { told.push_back("stop " + std::to_string(id)); }
};

// Play voices start first, so they have the lowest indexes. With 3 of them and kMax - 3 one-shots,
// index 3 is the oldest one-shot. In each row the two counts add up to kMax.
struct FullCase {
    const char* name;
    int plays;          // Play voices started first
    int oneShots;       // then one-shots
    bool newIsOneShot;  // the voice that finds the mixer full
    int taken;          // index among the started voices that makes room, -1: the new one gets none
};

TEST(AudioMixerTest, AFullMixerMakesRoomByEndingItsOldestOneShotOnly) {
    const FullCase cases[] = {
        {"one-shots only: the first goes", 0, kMax, true, 0},
        {"a Play start takes a one-shot's place too", 0, kMax, false, 0},
        {"Play voices are passed over", 3, kMax - 3, true, 3},
        {"every voice a Play voice: no room", kMax, 0, true, -1},
        {"no room for a Play voice either", kMax, 0, false, -1},
    };
    const auto clip = Second();
    for (const FullCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMixer mixer;
        std::vector<VoiceId> started;
        // Every other Play voice loops, so both looping and non-looping ones must be passed over.
        for (int i = 0; i < c.plays; ++i) started.push_back(mixer.Start(clip, 1, i % 2 == 0));
        // Each one-shot gets a fresh clip; sharing one could reach the cap for a single sound
        // before the mixer is full.
        for (int i = 0; i < c.oneShots; ++i) started.push_back(mixer.StartOneShot(Second(), 1));
        ASSERT_EQ(mixer.VoiceCount(), kMax);
        mixer.told.clear();

        const VoiceId added = c.newIsOneShot ? mixer.StartOneShot(Second(), 1) : mixer.Start(clip, 1, false);
        EXPECT_EQ(mixer.VoiceCount(), kMax);
        // Exactly the voice at the taken index may have ended, or none when it is -1.
        for (int i = 0; i < kMax; ++i)
            EXPECT_EQ(mixer.IsPlaying(started[static_cast<size_t>(i)]), i != c.taken) << "voice " << i;
        if (c.taken < 0) {
            // Id 0 means that no voice was started; the device must then hear of nothing.
            EXPECT_EQ(added, 0u);
            EXPECT_TRUE(mixer.told.empty());
        } else {
            EXPECT_TRUE(mixer.IsPlaying(added));
            const std::vector<std::string> expected{
                "stop " + std::to_string(started[static_cast<size_t>(c.taken)]),
                "start " + std::to_string(added)};
            EXPECT_EQ(mixer.told, expected) << "the device frees the place before it is taken";
        }
    }
}

TEST(AudioMixerTest, EachNewOneShotTakesTheNextOldestAndEndedVoicesFreeTheirPlace) {
    AudioMixer mixer;
    const auto clip = Second();
    const VoiceId music = mixer.Start(clip, 1, true);
    std::vector<VoiceId> shots;
    // The music holds one place, leaving kMax - 1 for one-shots. Of the kMax + 10 started, the
    // oldest 11 must therefore have ended, and index 11 is the first still playing.
    for (int i = 0; i < kMax + 10; ++i) shots.push_back(mixer.StartOneShot(Second(), 1));
    EXPECT_TRUE(mixer.IsPlaying(music));
    for (size_t i = 0; i < shots.size(); ++i)
        EXPECT_EQ(mixer.IsPlaying(shots[i]), i >= 11) << "one-shot " << i;

    mixer.Advance(1.0f);  // every one-shot has played out; the music loops on
    ASSERT_EQ(mixer.VoiceCount(), 1);
    shots.clear();
    // With the music these fill the mixer exactly, so none may end another. An ended voice that
    // still held its place would show here.
    for (int i = 0; i < kMax - 1; ++i) shots.push_back(mixer.StartOneShot(Second(), 1));
    for (size_t i = 0; i < shots.size(); ++i) EXPECT_TRUE(mixer.IsPlaying(shots[i])) << "refill " << i;
    EXPECT_TRUE(mixer.IsPlaying(music));
}

// A cry played on every hit, its takes among them, stacks up to the cap; the next one ends the
// oldest. Other sounds, and the same clip played as a Start voice, do not count.
TEST(AudioMixerTest, OneShotsOfOneSoundStackUpToTheCapTheNewestEndingTheOldest) {
    RecordingMixer mixer;
    const auto cry = Second(), take = Second(), other = Second();
    const VoiceId held = mixer.Start(cry, 1, true);
    const VoiceId otherShot = mixer.StartOneShot(other, 1);
    std::vector<VoiceId> cries;
    // Even turns play the cry itself; odd ones play the take and name the cry as the sound it
    // counts towards.
    for (int i = 0; i < AudioMixer::kMaxTakesOfOneSound; ++i)
        cries.push_back(i % 2 ? mixer.StartOneShot(take, 1, cry) : mixer.StartOneShot(cry, 1));
    for (const VoiceId id : cries) EXPECT_TRUE(mixer.IsPlaying(id)) << "up to the cap";
    mixer.told.clear();

    // Two rounds show that the order of starting decides, not the clip: the first ends the cry
    // itself, the second the take started after it.
    for (size_t extra = 0; extra < 2; ++extra) {
        SCOPED_TRACE("extra cry " + std::to_string(extra));
        const VoiceId newest = mixer.StartOneShot(take, 1, cry);
        EXPECT_TRUE(mixer.IsPlaying(newest));
        EXPECT_FALSE(mixer.IsPlaying(cries[extra])) << "the oldest gives way";
        for (size_t i = extra + 1; i < cries.size(); ++i) EXPECT_TRUE(mixer.IsPlaying(cries[i]));
        cries.push_back(newest);
    }
    EXPECT_TRUE(mixer.IsPlaying(held));
    EXPECT_TRUE(mixer.IsPlaying(otherShot));
    EXPECT_EQ(mixer.VoiceCount(), 2 + AudioMixer::kMaxTakesOfOneSound);
    const size_t cap = AudioMixer::kMaxTakesOfOneSound;
    // The extra cries were appended at cap and cap + 1, and each start must follow the stop that
    // made room for it.
    const std::vector<std::string> told{
        "stop " + std::to_string(cries[0]), "start " + std::to_string(cries[cap]),
        "stop " + std::to_string(cries[1]), "start " + std::to_string(cries[cap + 1])};
    EXPECT_EQ(mixer.told, told) << "the device frees the place before it is taken";
}

class AudioSourceVoiceLimitTest : public testing_support::EngineFixture {};

TEST_F(AudioSourceVoiceLimitTest, ASourceWhoseOneShotWasTakenNoLongerPlaysIt) {
    AudioMixer& mixer = World().AddSystem<engine::AudioSystem>().Mixer();
    const auto clip = Second();
    auto& early = World().CreateObject("early").AddComponent<engine::AudioSource>();
    auto& music = World().CreateObject("music").AddComponent<engine::AudioSource>();
    music.SetClip(clip);
    music.SetLoop(true);
    // Started before the crowd's, so this is the oldest one-shot when the mixer fills up.
    early.PlayOneShot(clip);
    music.Play();
    auto& crowd = World().CreateObject("crowd").AddComponent<engine::AudioSource>();
    // One shot from the early source, the music and these kMax - 2 make a full mixer.
    for (int i = 0; i < kMax - 2; ++i) crowd.PlayOneShot(Second());
    ASSERT_TRUE(early.IsPlaying());

    crowd.PlayOneShot(Second());
    EXPECT_FALSE(early.IsPlaying());
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(crowd.IsPlaying());
    EXPECT_EQ(mixer.VoiceCount(), kMax);
}

using AudioPauseTest = testing_support::EngineFixture;

TEST_F(AudioPauseTest, AVoiceHoldsWhereItWasThroughTheApplicationsPauseAndPlaysOutItsRestAfter) {
    AudioMixer& mixer = World().AddSystem<engine::AudioSystem>().Mixer();
    auto& source = World().CreateObject("cry").AddComponent<engine::AudioSource>();
    source.PlayOneShot(Second());
    // 25 frames are half of the one-second clip, so a frame lasts 0.02 s and the whole clip takes
    // 50.
    RunFrames(25);  // half of it
    World().SetApplicationPaused(true);
    EXPECT_TRUE(mixer.Paused());
    // Two seconds, twice the clip's length: a voice that moved on during the pause would have
    // ended by now.
    RunFrames(100);
    EXPECT_TRUE(source.IsPlaying());
    World().SetApplicationPaused(false);
    EXPECT_FALSE(mixer.Paused());
    // 25 + 24 = 49 frames played, one short of the end. The next frame must finish the voice, so
    // the pause may neither add nor lose a frame.
    RunFrames(24);
    EXPECT_TRUE(source.IsPlaying());
    RunFrames(1);
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
