/*
 * Forwards a panel's visibility calls to the animated element that OnCreate looks up on the same
 * object, so OnCreate must run first.
 */
#include "ui/base_ui.hpp"

#include "engine/scene/scene_object.hpp"

void BaseUI::OnCreate() { uiElement = Owner().GetComponent<engine::AnimatedElement>(); }

bool BaseUI::IsVisible() const { return uiElement->IsVisible(); }

void BaseUI::Show() { uiElement->Show(); }

void BaseUI::Hide() { uiElement->Hide(); }

void BaseUI::CloseUIElement() { Hide(); }

engine::Routine BaseUI::WaitToShow(float waitTime) {
    co_await engine::WaitForSeconds{waitTime};
    Show();
}
