/*
 * Gives animator parameters in two forms: 32-bit identifiers made by Id, and three plain names.
 * The identifiers are inline variables, so the files that include this header share one copy of
 * each.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/animation/animator.hpp"

// The animator parameters the game drives, as the animation system's identifiers, each computed once
// from the parameter's name.
struct AnimatorParamater {
    // The animator's identifier of a parameter name.
    static constexpr std::int32_t Id(std::string_view name) {
        // The cast gives a signed result whatever integer type ParameterId returns. A 32-bit value
        // above 2147483647 wraps to a negative number, and two different values stay different.
        return static_cast<std::int32_t>(engine::Animator::ParameterId(name));
    }

    // The string decides the identifier, not the member's name. A member can be renamed without
    // effect on the animation, but its string has to stay exactly as the animator spells it, so
    // correcting "Dacing" here alone would ask for another parameter.
    static inline const std::int32_t Dacing = Id("Dacing");
    static inline const std::int32_t ShieldAk = Id("ShieldAk");
    static inline const std::int32_t ShieldAkOut = Id("ShieldAkOut");
    static inline const std::int32_t ShieldAkOutEnd = Id("ShieldAkOutEnd");
    static inline const std::int32_t ShieldPistol = Id("ShieldPistol");
    static inline const std::int32_t ShieldPistolOut = Id("ShieldPistolOut");
    static inline const std::int32_t ShieldPistolOutEnd = Id("ShieldPistolOutEnd");
    static inline const std::int32_t ShieldUZI = Id("ShieldUZI");
    static inline const std::int32_t ShieldUZIOut = Id("ShieldUZIOut");
    static inline const std::int32_t ShieldUZIOutEnd = Id("ShieldUZIOutEnd");
    static inline const std::int32_t MoveAk = Id("MoveAk");
    static inline const std::int32_t MovePistol = Id("MovePistol");
    static inline const std::int32_t MoveUZI = Id("MoveUZI");
    static inline const std::int32_t ShotAk = Id("ShotAk");
    static inline const std::int32_t Talk = Id("Talk");
    static inline const std::int32_t Electric = Id("Electric");
    static inline const std::int32_t Die = Id("Die");
    static inline const std::int32_t Run = Id("Run");
    static inline const std::int32_t Idle = Id("Idle");
    static inline const std::int32_t Atk = Id("Atk");
    static inline const std::int32_t AtkEnd = Id("Atk_End");  // the authored name has the underscore
    static inline const std::int32_t Win = Id("Win");
    static inline const std::int32_t Laugh = Id("Laugh");
    static inline const std::int32_t Stand = Id("Stand");

    // These stay names, so they can't be passed where an identifier is expected; Id(Blend) would
    // give the matching number.
    static constexpr const char* FightBig = "FightBig";
    static constexpr const char* Attack = "Attack";
    static constexpr const char* Blend = "Blend";
};
