/*
 * Two routines decide when the object goes back to its pool: Despawn waits out a delay, while
 * CheckAlive polls and hands over to Despawn(0). OnFirstFrame looks up what is polled and sets
 * needCheck, which OnFastInstantiate relies on to restart polling on later uses.
 */
#include "core/pool/fp_universal_despawner.hpp"

#include <string>

#include "core/pool/fast_pool_manager.hpp"
#include "core/utils/wait_utils.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/messages.hpp"
#include "engine/scene/scene_object.hpp"

namespace Tallfern::Core::Runtime::Pool {
namespace {

// Pools that notify by name reach the despawner through this.
[[maybe_unused]] const bool answersOnFastDestroy =
    (engine::RegisterMessage<FPUniversalDespawner>("OnFastDestroy", &FPUniversalDespawner::OnFastDestroy),
     true);

}  // namespace

void FPUniversalDespawner::OnFirstFrame() {
    if (despawnDelayed) StartRoutine(Despawn(delay));
    // The source is looked up just this once, so switching the option on after the first frame has
    // no effect.
    if (despawnOnAudioSourceStop) {
        aSource = engine::Ref<engine::AudioSource>(Owner().GetComponentInChildren<engine::AudioSource>());
        needCheck = true;
    }
    if (despawnOnParticlesDead) {
        pSystem =
            engine::Ref<engine::ParticleEffect>(Owner().GetComponentInChildren<engine::ParticleEffect>());
        needCheck = true;
    }
    if (needCheck) StartRoutine(CheckAlive());
}

void FPUniversalDespawner::OnFastInstantiate() {
    if (despawnDelayed) StartRoutine(Despawn(delay));
    if (needCheck) StartRoutine(CheckAlive());
    if (ResetsParticles()) pSystem->Play(true);
}

void FPUniversalDespawner::OnFastDestroy() {
    StopAllRoutines();
    if (ResetsParticles()) pSystem->Clear(true);
}

// Whichever Despawn wakes first cancels the rest: a sound found stopped after 3 s ends a pending 5
// s delay, giving one release.
engine::Routine FPUniversalDespawner::Despawn(float despawn_delay) {
    co_await engine::WaitForSeconds{despawn_delay};
    // Stops this routine too; it runs on to its end from here.
    StopAllRoutines();
    // With no manager the object stays out, and since its routines are already stopped nothing
    // retries.
    if (!FastPoolManager::Instance()) {
        engine::Log::Error(
            "FastPoolManager is not present in the scene or being disabled! AutoDespawn will not working on "
            "GameObject " +
            Owner().Name());
        co_return;
    }
    FastPoolManager::GetPool(targetPoolID, &Owner(), false)->FastDestroy(&Owner());
}

engine::Routine FPUniversalDespawner::CheckAlive() {
    for (;;) {
        co_await Utils::WaitUtils::Wait1Sec;
        // A missing component never counts as finished. Either condition is enough, even if the
        // other is still running.
        const bool soundStopped = despawnOnAudioSourceStop && aSource && !aSource->IsPlaying();
        const bool particlesDead = despawnOnParticlesDead && pSystem && !pSystem->IsAlive(true);
        if (soundStopped || particlesDead) {
            StartRoutine(Despawn(0));
            co_return;
        }
    }
}

}  // namespace Tallfern::Core::Runtime::Pool
