/*
 * Keeps one program-wide instance of each common wait, so a routine can name a duration instead of
 * building a wait object at each suspension. All but one are WaitForSeconds built from a float in
 * seconds; the other is a WaitForEndOfFrame. The objects are shared and not const, so a change to
 * one would reach every routine that names it.
 */
#pragma once

#include "engine/routine/routine.hpp"

namespace Tallfern::Core::Runtime::Utils {

// Ready-made waits shared by every routine that suspends on them. Three read differently from
// their names: Wait0p66Sec is 0.667 s, Wait1p3Sec is 1.333 s and Text is 0.08 s.
struct WaitUtils {
    // The one wait here built without a duration, so its length cannot be read as a number of
    // seconds.
    static inline engine::WaitForEndOfFrame WaitForFrame{};
    static inline engine::WaitForSeconds Wait0Sec{0.0f};
    // Shorter than one frame at 60 Hz (about 0.0167 s), as are the waits of 0.005, 0.01 and 0.015
    // s.
    static inline engine::WaitForSeconds Wait0p001Sec{0.001f};
    static inline engine::WaitForSeconds Wait0p005Sec{0.005f};
    static inline engine::WaitForSeconds Wait0p01Sec{0.01f};
    static inline engine::WaitForSeconds Wait0p02Sec{0.02f};
    static inline engine::WaitForSeconds Wait0p015Sec{0.015f};
    static inline engine::WaitForSeconds Wait0p03Sec{0.03f};
    static inline engine::WaitForSeconds Wait0p05Sec{0.05f};
    static inline engine::WaitForSeconds Wait0p1Sec{0.1f};
    static inline engine::WaitForSeconds Wait0p12Sec{0.12f};
    static inline engine::WaitForSeconds Wait0p15Sec{0.15f};
    static inline engine::WaitForSeconds Wait0p2Sec{0.2f};
    static inline engine::WaitForSeconds Wait0p25Secs{0.25f};
    static inline engine::WaitForSeconds Wait0p3Sec{0.3f};
    static inline engine::WaitForSeconds Wait0p35Sec{0.35f};
    static inline engine::WaitForSeconds Wait0p4Sec{0.4f};
    static inline engine::WaitForSeconds Wait0p5Sec{0.5f};
    static inline engine::WaitForSeconds Wait0p55Sec{0.55f};
    static inline engine::WaitForSeconds Wait0p6Sec{0.6f};
    // About 40 frames at 60 a second, since 0.667 * 60 = 40.02; 0.66 would give 39.6.
    static inline engine::WaitForSeconds Wait0p66Sec{0.667f};
    static inline engine::WaitForSeconds Wait0p7Sec{0.7f};
    static inline engine::WaitForSeconds Wait0p8Sec{0.8f};
    static inline engine::WaitForSeconds Wait0p9Sec{0.9f};
    static inline engine::WaitForSeconds Wait1Sec{1.0f};
    static inline engine::WaitForSeconds Wait1p1Sec{1.1f};
    static inline engine::WaitForSeconds Wait1p2Sec{1.2f};
    // About 80 frames at 60 a second, since 1.333 * 60 = 79.98.
    static inline engine::WaitForSeconds Wait1p3Sec{1.333f};
    static inline engine::WaitForSeconds Wait1p4Sec{1.4f};
    static inline engine::WaitForSeconds Wait1p5Sec{1.5f};
    static inline engine::WaitForSeconds Wait1p533Sec{1.533f};
    static inline engine::WaitForSeconds Wait1p6Sec{1.6f};
    static inline engine::WaitForSeconds Wait1p7Sec{1.7f};
    static inline engine::WaitForSeconds Wait1p8Sec{1.8f};
    static inline engine::WaitForSeconds Wait1p9Sec{1.9f};
    static inline engine::WaitForSeconds Wait2Secs{2.0f};
    static inline engine::WaitForSeconds Wait3Secs{3.0f};
    static inline engine::WaitForSeconds Wait3p5Secs{3.5f};
    static inline engine::WaitForSeconds Wait4Secs{4.0f};
    static inline engine::WaitForSeconds Wait4p1Sec{4.1f};
    static inline engine::WaitForSeconds Wait4p65Secs{4.65f};
    static inline engine::WaitForSeconds Wait5Secs{5.0f};
    static inline engine::WaitForSeconds Wait8Secs{8.0f};
    // A routine that suspends on this once for each of 50 steps spends about 4 s waiting.
    static inline engine::WaitForSeconds Text{0.08f};
};

}  // namespace Tallfern::Core::Runtime::Utils
