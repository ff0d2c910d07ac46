#pragma once

#include <memory>
#include <string>

#include "engine/render/font.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

// The point of the text block that sits at the transform's origin.
enum class TextPivot {
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    Center,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};
enum class TextAlign { Left, Center, Right };

// Text in the scene: UTF-8, lines split at '\n', laid out in its transform's x-y plane facing -z,
// unlit and alpha blended from the font's atlas. Material slot 0, when set, tints it.
// Letters the font lacks show as '?'.
class TextMesh : public Renderer {
  public:
    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    std::shared_ptr<Font> font;  // null: Font::Default()
    float lineHeight = 0.25f;    // height of one line, in local units
    float lineSpacing = 1;
    // 0: lines break only at '\n'. Otherwise a line that would grow wider than this (local units)
    // breaks at its last space, which is dropped; a word wider than this alone keeps a line of its own.
    float wrapWidth = 0;
    TextPivot pivot = TextPivot::Center;
    TextAlign align = TextAlign::Center;
    Color color = Color::White();

    const std::shared_ptr<Font>& UsedFont() const;
    // The laid-out letters in local space, rebuilt when the text or layout changed; an empty mesh
    // for empty text or when no font could be loaded.
    const std::shared_ptr<Mesh>& GetMesh() const;

  private:
    // What the built mesh was laid out from; the text itself is compared against builtText.
    struct Layout {
        const Font* font = nullptr;
        float lineHeight = 0, lineSpacing = 0, wrapWidth = 0;
        TextPivot pivot{};
        TextAlign align{};
        Color color;
        bool operator==(const Layout&) const = default;
    };
    Layout Current() const;

    std::string text;
    mutable std::shared_ptr<Mesh> mesh;
    mutable Layout built;
    mutable std::string builtText;
};

}  // namespace engine
