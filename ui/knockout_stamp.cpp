/*
 * Runs the stamp, flash and music ducking as one timed routine, with `playing` marking the wait.
 */
#include "ui/knockout_stamp.hpp"

#include "core/utils/wait_utils.hpp"
#include "sound/sound_controller.hpp"

using Tallfern::Core::Runtime::Utils::WaitUtils;

namespace {

void Duck(bool ducked) {
    if (SoundController* sound = SoundController::Instance()) sound->DuckMusic(ducked);
}

}  // namespace

void KnockoutStamp::Play() {
    // A second blow restarts the wait, so the older routine can't end it early.
    StopAllRoutines();
    playing = true;
    flash->Show(true);
    flash->Hide();
    Show();
    Duck(true);
    StartRoutine(IePlay());
}

void KnockoutStamp::Clear() {
    StopAllRoutines();
    // Without a running stamp, the music is left alone.
    if (!playing) return;
    playing = false;
    flash->Hide(true);
    uiElement->Hide(true);
    Duck(false);
}

engine::Routine KnockoutStamp::IePlay() {
    co_await WaitUtils::Wait3p5Secs;
    playing = false;
    Hide();
    Duck(false);
}
