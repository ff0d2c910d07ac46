#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_mixer.hpp"
#include "engine/scene/world.hpp"

namespace engine {

enum class AudioBackend {
    Null,  // voices are timed, nothing is heard: headless runs and tests
    Sdl,   // the sound device, opened without holding up the first frame; silent after one warning
           // when none opens
};

// Owns the world's mixer and moves its voices on by game time each frame; the mixer is paused with
// the application. Audio sources find it through the world once and keep it; one made on demand has
// the null mixer, so the windowed runner adds the Sdl one before any scene is built.
class AudioSystem final : public WorldSystem {
  public:
    static constexpr SystemPlace kPlace = SystemPlace::Audio;
    AudioSystem() : AudioSystem(AudioBackend::Null) {}
    // `takeSeed` seeds the mixer's choice of takes (AudioMixer::ChooseTake): pass the run's seed.
    explicit AudioSystem(AudioBackend backend, uint64_t takeSeed = 0);
    explicit AudioSystem(std::unique_ptr<AudioMixer> mixer) : mixer(std::move(mixer)) {}

    AudioMixer& Mixer() { return *mixer; }
    // For those that keep the mixer without outliving the system's hold on it.
    std::weak_ptr<AudioMixer> MixerHandle() const { return mixer; }
    void Advance(World& world, float dt) override;
    void OnApplicationPause(World& world, bool paused) override;

  private:
    std::shared_ptr<AudioMixer> mixer;
};

}  // namespace engine
