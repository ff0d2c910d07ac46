#include "ui/game_over_panel.hpp"

void GameOverPanel::SetInfo(bool _isWin) {
    isWin = _isWin;
    Show();
}

// The next level's load starts first, so its reset is under way while the panel plays out. A press
// once the panel is on its way out (the second of a double tap) is no second Continue. The level
// reached is saved as soon as it is, not only at the next pause.
void GameOverPanel::OnContinue() {
    if (!IsVisible()) return;
    nextLevel();
    profile->Save();
    Hide();
}
