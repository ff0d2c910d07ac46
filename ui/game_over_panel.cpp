#include "ui/game_over_panel.hpp"

#include "game/game_controller.hpp"

void GameOverPanel::SetInfo(bool _isWin) {
    isWin = _isWin;
    Show();
}

// The next level's load starts first, so its reset is under way while the panel plays out.
void GameOverPanel::OnContinue() {
    GameController::Instance()->NextLevel();
    Hide();
}
