/*
 * Add projects a hit onto the screen, sums it into the number last handed out or takes the next
 * slot of the ring, and lays out its digits. OnFrame ages the live numbers and calls Show, which
 * works out each place afresh, so a number gives way as the bars and bubble move. A slot's age is
 * its life flag: below kLife it is live, from there on it is skipped.
 */
#include "ui/damage_numbers.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/screen/screen.hpp"
#include "engine/time/time.hpp"
#include "vocab/game_options.hpp"

namespace {

// Quick at first, settling as it fades.
float Risen(float t) {
    // Halfway through its life a number has done 0.75 of its rise.
    return 1 - (1 - t) * (1 - t);
}

// Wholly opaque for the first part of its life, then fading out.
float Opacity(float t) {
    constexpr float kHold = 0.45f;
    // At t = 0.725 this gives 1 - 0.275 / 0.55 = 0.5.
    return t < kHold ? 1 : 1 - (t - kHold) / (1 - kHold);
}

}  // namespace

void DamageNumbers::Add(int damage, engine::Vector3 world) {
    if (numbers.empty() || !GameOptions::DamageNumbers()) return;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    // A point behind the camera would still project to some x and y, so its depth is tested.
    if (screen.z <= 0) return;
    const std::uint64_t frame = engine::Time::FrameCount();
    // The slot before next; adding the size first keeps the unsigned index from wrapping at next =
    // 0.
    Number& last = numbers[(next + numbers.size() - 1) % numbers.size()];
    Number* number = &last;
    // The age test keeps a never-used slot, whose frame is 0, from being taken for a hit of frame
    // 0. A summed number stays where its first hit put it.
    if (last.frame == frame && last.age < kLife) {
        last.damage = std::min(last.damage + damage, kLargest);
    } else {
        number = &numbers[next];
        // Spread evenly however many are in flight: the golden ratio's steps never line up.
        const float side = std::fmod(static_cast<float>(next) * 0.618034f, 1.0f) * 2 - 1;
        // Slot 0 starts 90 units left, slot 1 about 21 right (0.618 * 2 - 1 = 0.236), slot 2 about
        // 47 left.
        const engine::Vector2 from(screen.x + side * kSpread * GetTransform().LossyScale().x, screen.y);
        next = (next + 1) % numbers.size();
        *number = {number->rect, number->digits, from, std::min(damage, kLargest), 0, 0, frame};
    }
    int digits = 1;
    // For 120, rest goes 12, 1, 0, giving three digits; zero still gets one. The kLargest cap
    // keeps the count within kDigits.
    for (int rest = number->damage / 10; rest > 0; rest /= 10) ++digits;
    number->shownDigits = digits;
    for (int i = digits - 1, rest = number->damage; i >= 0; --i, rest /= 10) {
        engine::Image& image = *number->digits[static_cast<std::size_t>(i)];
        image.SetSprite(digitSprites[static_cast<std::size_t>(rest % 10)]);
        // Centred on the number's own position: three digits sit at -1, 0 and 1 widths, two at
        // -0.5 and 0.5.
        image.GetRectTransform().SetAnchoredPosition(
            {(static_cast<float>(i) - static_cast<float>(digits - 1) / 2) * digitSize.x, 0});
    }
    Show(*number, 1);
}

int DamageNumbers::Showing() const {
    return static_cast<int>(std::count_if(numbers.begin(), numbers.end(), [](const Number& n) {
        // A number left out for want of room has alpha 0, so age alone would count it.
        return n.age < kLife && n.digits[0]->GetColor().a > 0;
    }));
}

void DamageNumbers::OnFrame() {
    const float dt = engine::Time::DeltaTime();
    for (Number& number : numbers) {
        if (number.age >= kLife) continue;
        number.age += dt;
        // The frame that ends its life must set alpha 0, as later frames skip the slot.
        Show(number, number.age < kLife ? Opacity(number.age / kLife) : 0);
    }
}

void DamageNumbers::Show(Number& number, float alpha) {
    const float unit = GetTransform().LossyScale().x;  // screen pixels per canvas unit
    const engine::Vector2 half =
        engine::Vector2(digitSize.x * static_cast<float>(number.shownDigits), digitSize.y) * unit * 0.5f;
    const float gap = kGap * unit;
    const float ceiling =
        (below ? below->GetWorldCorners()[0].y : static_cast<float>(engine::Screen::height)) - gap - half.y;
    const float floor = (above ? above->GetWorldCorners()[1].y : 0) + gap + half.y;
    engine::Vector2 at =
        number.from + engine::Vector2(0, kRise * unit * Risen(std::min(number.age / kLife, 1.0f)));
    // std::clamp needs its upper bound no lower than its lower one, hence the max; when the bars
    // leave no room, clear is false and the number is hidden.
    at.y = std::clamp(at.y, floor, std::max(floor, ceiling));
    bool clear = floor <= ceiling;

    const engine::Camera* camera = engine::Camera::Main();
    if (clear && camera && bubble && bubble->mesh && bubble->Enabled() &&
        bubble->Owner().ActiveInHierarchy()) {
        const auto [lo, hi] = bubble->mesh->Bounds();
        const auto [near, far] = camera->ScreenBounds(bubble->GetTransform().LocalToWorldMatrix(), lo, hi);
        const bool overlaps = far.z > 0 && at.x + half.x > near.x - gap && at.x - half.x < far.x + gap &&
                              at.y + half.y > near.y - gap && at.y - half.y < far.y + gap;
        if (overlaps) {
            // Out under the bubble or over it, whichever is the shorter way and leaves it between the bars.
            const float under = near.y - gap - half.y, over = far.y + gap + half.y;
            const bool underFits = under >= floor, overFits = over <= ceiling;
            // With at.y 500, under 460 and over 580, it moves down 40 rather than up 80; a tie
            // goes under.
            if (underFits && (!overFits || at.y - under <= over - at.y))
                at.y = under;
            else if (overFits)
                at.y = over;
            else
                clear = false;
        }
    }

    engine::Transform& t = number.rect->GetTransform();
    t.SetPosition({at.x, at.y, t.Position().z});
    for (int i = 0; i < kDigits; ++i) {
        engine::Image& image = *number.digits[static_cast<std::size_t>(i)];
        engine::Color color = image.GetColor();
        color.a = clear && i < number.shownDigits ? alpha : 0;
        if (color != image.GetColor()) image.SetColor(color);
    }
}
