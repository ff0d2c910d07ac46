#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "core/singleton/singleton.hpp"
#include "engine/input/touch_listener.hpp"
#include "engine/math/math.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/texture.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/shadow.hpp"

struct HandSprites;

// A picture of a hand over the game that mirrors the player's touches, for presentations and
// recordings: it jumps to a finger going down, presses, follows the finger and lifts when it goes
// up. It listens to the touch input beside the game and changes nothing in it. It sits on a
// rectangle of a screen-space canvas; see BuildHandOverlay.
class HandController : public Tallfern::Core::Runtime::Singleton::Singleton<HandController>,
                       public engine::TouchListener {
  public:
    // Shared by the whole program and never saved; with these values the hand stays hidden.
    // While false the finger handlers and the pointer-following do nothing.
    static inline bool isShowHand = false;
    static inline bool isHandShadow = false;
    // The hand stays visible and follows the mouse pointer while no finger is held.
    static inline bool isHandFollowMouse = false;
    // Added to every hand position, in the controller rectangle's local units.
    static inline engine::Vector2 handOffset{0, 0};
    // Degrees about the screen axis, applied at start-up.
    static inline float handRotation = 0;
    // Draws the edges of the portrait frame over the game.
    static inline bool isFrame16x9 = false;
    // The portrait frame's aspect, width units by height units.
    static inline glm::ivec2 frameSize{9, 16};
    // Before start-up the 1-based hand type to use; after SetHandType the 0-based index into the
    // sprite lists.
    static inline int handTypeIndex = 1;

    engine::Ref<engine::ParticleEffect> clickEff;

    void Init() override {}

    void HandDown(engine::Vector2 screenPoint);
    // Moves the hand without showing it.
    void UpdateHandPos(engine::Vector2 screenPoint);
    void HandUp(engine::Vector2 screenPoint);
    void SetHandFollowMouse(bool _isHandFollowMouse);
    void SetHandShadow(bool isShadow);
    void SetHandRotation(int rotation);
    // 1-based; types past the number of sprites wrap around. Throws for a type below 1 or when
    // there are no sprites.
    void SetHandType(int handType);
    // The widest `frameSize` frame as tall as the screen, centred, in screen pixels.
    void CalculateFrameRect();
    const engine::Rect& FrameRect() const { return frameRect; }

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnGui() override;
    void OnDestroyed() override;

  private:
    friend engine::SceneObject& BuildHandOverlay(engine::World& world, const HandSprites& sprites,
                                                 float tapTime);

    void OnFingerDown(const engine::Finger& finger) override;
    void OnFingerUpdate(const engine::Finger& finger) override;
    void OnFingerUp(const engine::Finger& finger) override;

    // None is stopped early, and a new one leaves those still running alone.
    engine::Routine CoHandDown();
    engine::Routine CoHandUp();
    // A whole scripted tap at a point of the controller's rectangle.
    engine::Routine CoHandTap(engine::Vector2 localPos);

    void ShowHand(bool show);
    void SetSprite(const std::vector<std::shared_ptr<engine::Sprite>>& sprites);
    // Screen pixels to the controller rectangle's local units, then onto the hand.
    bool MoveHandTo(engine::Vector2 screenPoint);

    engine::Ref<engine::RectTransform> handTrans;
    engine::Ref<engine::Image> handImg;
    engine::Ref<engine::Shadow> handShadow;
    std::vector<std::shared_ptr<engine::Sprite>> fingerUpSprites;
    std::vector<std::shared_ptr<engine::Sprite>> fingerDownSprites;
    // Seconds the pressed and lifted pictures are held at the end of each animation.
    float tapTime = 0;
    engine::Ref<engine::RectTransform> rectTrans;
    bool isHolding = false;
    engine::Ref<engine::Canvas> canvas;
    engine::Rect frameRect{};
};
