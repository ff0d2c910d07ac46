/*
 * Switches between the weapon rows on group events and lays out the buttons inside a row. The two
 * jobs are separate: ArrangeRow is static and works on whichever container it is given, while the
 * event callback only turns whole rows on and off.
 */
#include "ui/weapon_bar.hpp"

#include <algorithm>

#include "core/event_manager/event_manager.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"

using Tallfern::Core::Runtime::EventManager::EventDelegate;
using Tallfern::Core::Runtime::EventManager::EventManager;

void WeaponBar::OnEnabled() {
    EventManager::Instance().AddListener(
        EventDelegate<GroupItemClickEvent>::Bind<&WeaponBar::GroupItemClickCallback>(this));
}

void WeaponBar::OnDisabled() {
    EventManager::Instance().RemoveListener(
        EventDelegate<GroupItemClickEvent>::Bind<&WeaponBar::GroupItemClickCallback>(this));
}

void WeaponBar::GroupItemClickCallback(const GroupItemClickEvent& e) {
    // All off, then the chosen one on: exactly one row is up after every group event, the same
    // one switched off and on again when its group is pressed twice.
    for (const engine::Ref<engine::Transform>& parent : weaponParent) parent->Owner().SetActive(false);
    // Types count from 1. A type of 0 would wrap to a huge index and make at() throw, with the
    // rows already off.
    weaponParent.at(static_cast<size_t>(e.GroupType) - 1)->Owner().SetActive(true);
}

void WeaponBar::ArrangeRow(engine::Transform& container) {
    std::vector<engine::RectTransform*> buttons;
    for (engine::Transform* child : container.Children())
        if (auto* rect = child->Owner().GetComponent<engine::RectTransform>()) buttons.push_back(rect);
    if (buttons.empty()) return;

    // One gap fewer than buttons; the early return above keeps the subtraction from wrapping on an
    // empty row.
    float width = kGap * static_cast<float>(buttons.size() - 1);
    for (const engine::RectTransform* rect : buttons) width += rect->SizeDelta().x;
    const auto* own = container.Owner().GetComponent<engine::RectTransform>();
    // A container without a rectangle sets no limit, so its row keeps full size.
    const float room = own ? own->GetRect().width : width;
    // Three 100-unit buttons need 356 units; in a room of 178 the scale is 0.5.
    const float scale = width > room && width > 0 ? room / width : 1;

    // Starts at the left edge and steps by scaled widths and gaps. In that example it starts at
    // -89, and the centres fall at -64, 0 and 64.
    float x = -width * scale / 2;
    for (engine::RectTransform* rect : buttons) {
        const engine::Vector2 size = rect->SizeDelta() * scale;
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        // The scaled size replaces the old one, so another call on this row would measure the
        // narrowed buttons.
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition({x + size.x / 2, 0});
        x += size.x + kGap * scale;
    }
}
