/*
 * Puts a boss section into the debug overlay: it adds an object to the boss's own world, whose
 * draw callback reads the live scene and offers a button that calls HitTheBoss.
 */
#include "app/debug_controls.hpp"

#include <imgui.h>

#include <algorithm>

#include "boss/boss_controller.hpp"
#include "boss/ragdoll_toggle.hpp"
#include "content/game_scene.hpp"
#include "engine/render/debug_section.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "game/game_manager.hpp"
#include "ui/ui_main_manager.hpp"

namespace app {

void HitTheBoss(const content::GameScene& scene) {
    BossController& boss = *scene.bossController;
    // Integer division rounds down: 95 hit points give 9, and 7 would give 0, which max lifts to
    // 1.
    boss.TakeDamage(std::max(1, boss.HpInit / 10), true, true);
    boss.ragdollToggle->AddForce(scene.gameManager->gameData->gameConfig->forceAk);
}

void AddDebugControls(const content::GameScene& scene) {
    engine::SceneObject& object = scene.bossController->Owner().GetWorld().CreateObject("DebugControls");
    auto& section = object.AddComponent<engine::DebugSection>();
    section.title = "Boss";
    // Captured by value because the callback runs after this call has returned, when a temporary
    // scene passed in is gone.
    section.draw = [scene] {
        const BossController& boss = *scene.bossController;
        ImGui::Text("level %d", scene.gameManager->PlayerProfile->GameLevel);
        ImGui::Text("hit points %d / %d", boss.Hp, boss.HpInit);
        const char* body = boss.CheckIsRagdolling() ? "animated" : "ragdoll";
        const bool panel = scene.uiMainManager->gameOverPanel->IsVisible();
        ImGui::Text("%s, %s%s", boss.Hp > 0 ? "alive" : "dead", body, panel ? ", game over shown" : "");
        if (ImGui::Button("Hit the boss")) HitTheBoss(scene);
    };
}

}  // namespace app
