#pragma once

#include "ui/base_ui.hpp"

// The weapon selection bar.
class BottomPanel : public BaseUI {
  public:
    // Builds the bar and raises the start-up selection: group Bullet, weapon Ak.
    void SetInfo();
};
