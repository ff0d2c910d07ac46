/*
 * Names the scene's tags, layers, scene index and sorting layer as compile-time constants, so code
 * and scene data can agree on one spelling and one number. A layer appears both as a number and as
 * a mask derived from it, and the two are not interchangeable.
 */
#pragma once

#include "engine/physics/collision_matrix.hpp"

// The scene's tags. The game compares against BossRagdoll (the boss's ragdoll colliders) and Ground
// (the arena floor).
struct Tags {
    static constexpr const char* Untagged = "Untagged";
    static constexpr const char* Respawn = "Respawn";
    static constexpr const char* Finish = "Finish";
    static constexpr const char* EditorOnly = "EditorOnly";
    static constexpr const char* MainCamera = "MainCamera";
    static constexpr const char* Player = "Player";
    static constexpr const char* GameController = "GameController";
    static constexpr const char* BossRagdoll = "BossRagdoll";
    static constexpr const char* Ground = "Ground";
};

// The scene's physics layers and their one-bit masks.
struct Layers {
    // These numbers are also the shift counts for the masks below, so each has to stay under 32,
    // the width of 1u.
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int Ignore_Raycast = 2;
    static constexpr int Ground = 3;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int Boss = 6;
    static constexpr int BossRagdoll = 7;

    // Boss is 6, so its mask is 64; BossRagdoll is 7, so 128; or-ing the two gives 192 for both
    // layers. A plain number used as a mask selects the wrong layers: 6 is binary 110, which means
    // TransparentFX and Ignore_Raycast.
    static constexpr engine::LayerMask DefaultMask = 1u << Default;
    static constexpr engine::LayerMask TransparentFXMask = 1u << TransparentFX;
    static constexpr engine::LayerMask Ignore_RaycastMask = 1u << Ignore_Raycast;
    static constexpr engine::LayerMask GroundMask = 1u << Ground;
    static constexpr engine::LayerMask WaterMask = 1u << Water;
    static constexpr engine::LayerMask UIMask = 1u << UI;
    static constexpr engine::LayerMask BossMask = 1u << Boss;
    static constexpr engine::LayerMask BossRagdollMask = 1u << BossRagdoll;
};

// The game has one scene.
struct Scenes {
    static constexpr int Gameplay = 0;
};

struct SortingLayers {
    static constexpr int Default = 0;
};
