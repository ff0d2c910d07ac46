#pragma once

#include <functional>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/image.hpp"
#include "ui/base_ui.hpp"

// One switch of the settings panel: a row that flips its option when pressed, and shows the
// option's state with its track's colour and its knob at the track's right end (on) or left (off).
// Every write reaches the preference file at once, so a switch survives the game being killed.
class SettingsToggle : public engine::Component {
  public:
    static constexpr engine::Color kOnColor{0.3f, 0.78f, 0.34f, 1};
    static constexpr engine::Color kOffColor{0.42f, 0.44f, 0.5f, 1};

    bool (*read)() = nullptr;
    void (*write)(bool on) = nullptr;
    engine::Ref<engine::Image> track;
    engine::Ref<engine::Image> knob;
    // The knob's distance from the track's middle to either end, in canvas units.
    float knobTravel = 0;

    // The row's press handler: writes the other state, then shows what was saved.
    void OnClick();
    // Shows the option's state as it is now.
    void Refresh();
    bool IsShownOn() const { return shownOn; }

  private:
    bool shownOn = false;
};

// The settings, over everything and hidden until the settings button opens it. It covers the
// screen, so no touch reaches the arena while it is up, and a finger already down on the arena is
// let go of as it opens; the game itself runs on behind it.
class SettingsPanel : public BaseUI {
  public:
    // A switch as built: the row's object name, its caption and the option it flips.
    struct Option {
        const char* name;
        const char* caption;
        bool (*read)();
        void (*write)(bool on);
    };
    // Top to bottom: the sound controller's three switches, then the game's options.
    static const std::vector<Option>& Options();

    std::vector<engine::Ref<SettingsToggle>> toggles;
    // Lets go of the fingers on the arena (the touch handler's); handed over when the scene is built.
    std::function<void()> letGoFingers;

    // The settings button's handler: shows every switch as it is now, then the panel.
    void Open();
    // The close button's handler.
    void Close();
};
