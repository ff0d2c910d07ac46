/*
 * Gives UI tests a known screen size and short ways to build canvases and rectangles. The screen
 * size is global state, so it is saved before the constructor changes it and restored by the
 * destructor. Rectangles belong to the fixture's world; the helpers hand out references to them.
 */
#pragma once

#include <string>

#include "engine/screen/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/engine_fixture.hpp"

namespace ui_testing {

// A world with a 1080 x 1920 screen (so a default canvas maps one unit to one pixel) that puts the
// screen size back afterwards.
class UiFixture : public testing_support::EngineFixture {
  protected:
    UiFixture() { SetScreen(1080, 1920); }
    ~UiFixture() override {
        engine::Screen::width = savedWidth;
        engine::Screen::height = savedHeight;
    }

    static void SetScreen(int width, int height) {
        engine::Screen::width = width;
        engine::Screen::height = height;
    }

    engine::Canvas& MakeCanvas(const std::string& name = "Canvas") {
        return World().CreateObject(name).AddComponent<engine::Canvas>();
    }

    // Where the two anchors coincide on an axis, sizeDelta is the size itself; where they differ,
    // it is added to the distance between them, so a negative value leaves a margin.
    engine::RectTransform& MakeRect(const std::string& name, engine::Transform& parent,
                                    engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                    engine::Vector2 pivot, engine::Vector2 anchoredPosition,
                                    engine::Vector2 sizeDelta) {
        engine::RectTransform& rect = engine::RectTransform::On(World().CreateObject(name, &parent));
        rect.SetAnchorMin(anchorMin);
        rect.SetAnchorMax(anchorMax);
        rect.SetPivot(pivot);
        rect.SetSizeDelta(sizeDelta);
        rect.SetAnchoredPosition(anchoredPosition);
        return rect;
    }
    // Anchored and pivoted at the parent's centre.
    engine::RectTransform& MakeCentred(const std::string& name, engine::Transform& parent,
                                       engine::Vector2 position, engine::Vector2 size) {
        return MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    }

  private:
    // Member initialisers run before the constructor's body, so these hold the size from before
    // SetScreen.
    int savedWidth = engine::Screen::width;
    int savedHeight = engine::Screen::height;
};

}  // namespace ui_testing
