#pragma once

#include "core/pool/i_fast_pool_item.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace Tallfern::Core::Runtime::Pool {

// Sends its own object back to the pool `TargetPoolID` after a delay, or at the first
// once-a-second check that finds its sound stopped or its particle effect died out. Releasing
// stops its routines; it also answers the message "OnFastDestroy".
class FPUniversalDespawner : public engine::Component, public IFastPoolItem {
  public:
    void OnFirstFrame() override;
    // For the moment the object is taken out of a pool; nothing takes objects out yet.
    void OnFastInstantiate();
    void OnFastDestroy() override;

    int TargetPoolID() const { return targetPoolID; }
    void SetTargetPoolID(int value) { targetPoolID = value; }
    bool DespawnDelayed() const { return despawnDelayed; }
    void SetDespawnDelayed(bool value) { despawnDelayed = value; }
    float Delay() const { return delay; }
    void SetDelay(float seconds) { delay = seconds; }
    bool DespawnOnParticlesDead() const { return despawnOnParticlesDead; }
    void SetDespawnOnParticlesDead(bool value) { despawnOnParticlesDead = value; }
    // Restart the effect when the object is taken from a pool, clear it when it is released.
    bool ResetParticleSystem() const { return resetParticleSystem; }
    void SetResetParticleSystem(bool value) { resetParticleSystem = value; }
    bool DespawnOnAudioSourceStop() const { return despawnOnAudioSourceStop; }
    void SetDespawnOnAudioSourceStop(bool value) { despawnOnAudioSourceStop = value; }

  private:
    engine::Routine Despawn(float despawn_delay);
    engine::Routine CheckAlive();
    bool ResetsParticles() const { return despawnOnParticlesDead && pSystem && resetParticleSystem; }

    int targetPoolID = 0;
    bool despawnDelayed = false;
    float delay = 0;
    bool despawnOnParticlesDead = false;
    bool resetParticleSystem = false;
    bool despawnOnAudioSourceStop = false;
    bool needCheck = false;
    engine::Ref<engine::AudioSource> aSource;
    engine::Ref<engine::ParticleEffect> pSystem;
};

}  // namespace Tallfern::Core::Runtime::Pool
