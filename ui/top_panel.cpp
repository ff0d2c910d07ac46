#include "ui/top_panel.hpp"

void TopPanel::OnFirstFrame() {
    sizeProgress = {width, kHeight, 0};
}

void TopPanel::SetInfo() {
    sizeProgress = {kFullWidth, kHeight, 0};
    imgBossHp->GetRectTransform().SetSizeDelta({kFullWidth, kHeight});
}

void TopPanel::SetHp(float percent) {
    const float x = percent * kFullWidth;
    sizeProgress.x = x;
    width = x;
    imgBossHp->GetRectTransform().SetSizeDelta({x, sizeProgress.y});
}
