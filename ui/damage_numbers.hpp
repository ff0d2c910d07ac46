#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

// The damage of each hit, rising and fading from where it landed, drawn in the interface over the
// arena. The hits of one frame show as one number, their sum. The numbers are a fixed set built with
// the interface and taken in turn (the oldest when all are showing), so a hit allocates nothing.
// A number never covers the health bar, the weapon bar or the taunt bubble: one that would is moved
// clear of it, and is left out while it cannot be.
class DamageNumbers : public engine::Component {
  public:
    static constexpr int kDigits = 4;
    static constexpr int kLargest = 9999;
    static constexpr float kLife = 0.9f;  // seconds of game time
    static constexpr float kRise = 240;   // canvas units over its life
    // Numbers in turn start up to this far either side of their hit, so a stream of hits fans out.
    static constexpr float kSpread = 90;
    // Kept this far from what it keeps clear of, in canvas units.
    static constexpr float kGap = 8;

    struct Number {
        engine::Ref<engine::RectTransform> rect;
        std::array<engine::Ref<engine::Image>, kDigits> digits;
        engine::Vector2 from{0};  // screen pixels
        int damage = 0;
        int shownDigits = 0;
        float age = kLife;
        std::uint64_t frame = 0;
    };

    // Built with the interface, each with kDigits images of digitSize canvas units side by side.
    std::vector<Number> numbers;
    std::array<std::shared_ptr<engine::Sprite>, 10> digitSprites;
    engine::Vector2 digitSize{0};
    engine::Ref<engine::RectTransform> above;  // kept above its top edge (the weapon bar)
    engine::Ref<engine::RectTransform> below;  // kept below its bottom edge (the health bar)
    engine::Ref<engine::MeshRenderer> bubble;  // kept clear of while it is shown

    // A hit of `damage` at `world`, a point in the arena; nothing while the option is off.
    void Add(int damage, engine::Vector3 world);
    // Numbers showing now.
    int Showing() const;

    void OnFrame() override;

  private:
    void Show(Number& number, float alpha);
    std::size_t next = 0;
};
