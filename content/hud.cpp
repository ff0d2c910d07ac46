#include "content/hud.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/ui_sprites.hpp"
#include "engine/scene/bind_method.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/animated_element.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/shadow.hpp"
#include "ui/bottom_panel.hpp"
#include "ui/game_over_panel.hpp"
#include "ui/group_item.hpp"
#include "ui/pause_banner.hpp"
#include "ui/pixel_text.hpp"
#include "ui/settings_panel.hpp"
#include "ui/top_panel.hpp"
#include "ui/ui_main_manager.hpp"
#include "ui/weapon_bar.hpp"
#include "ui/weapon_item.hpp"
#include "vocab/game_config.hpp"

namespace content {
namespace {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;

// Layout of one rectangle relative to its parent. Anchors are shares of the parent's rectangle,
// from {0, 0} at the bottom left to {1, 1} at the top right. Where the two anchors coincide on an
// axis, `size` is the actual size; where they differ, it is added to the span between them, so 0
// fills that span and a negative value shrinks it.
struct Place {
    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    Vector2 pivot{0.5f};
    Vector2 position{0};
    Vector2 size{100};
};

// Creates the child object and applies the whole Place to it. Siblings are drawn in the order of
// creation, so the order of calls to this decides what covers what.
RectTransform& MakeRect(engine::World& world, std::string name, engine::Transform& parent, const Place& at) {
    RectTransform& rect = RectTransform::On(world.CreateObject(std::move(name), &parent));
    rect.SetAnchorMin(at.anchorMin);
    rect.SetAnchorMax(at.anchorMax);
    rect.SetPivot(at.pivot);
    rect.SetSizeDelta(at.size);
    rect.SetAnchoredPosition(at.position);
    return rect;
}

Place Centred(Vector2 position, Vector2 size) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
}

// The anchors sit at opposite corners and the size adds nothing, so the rectangle equals its
// parent's and follows it when the parent changes size.
Place Stretched() {
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
}

// Decoration only: touches pass through it to what lies below.
Image& Paint(RectTransform& rect, Color color, bool catchesTouches = false) {
    Image& image = rect.Owner().AddComponent<Image>();
    image.SetColor(color);
    image.raycastTarget = catchesTouches;
    return image;
}

// The offset is in canvas units with y upwards, so a negative y drops the shadow below the picture
// and a positive one casts it above, as the bottom strip needs.
void DropShadow(RectTransform& rect, Vector2 distance, float alpha = 0.45f) {
    engine::Shadow& shadow = rect.Owner().AddComponent<engine::Shadow>();
    shadow.SetEffectDistance(distance);
    shadow.SetEffectColor({0, 0, 0, alpha});
}

// A pixel-lettered label at its texture's size, its `pivot` at `position` from `parent`'s centre.
Image& Label(engine::World& world, std::string name, engine::Transform& parent, std::string_view text,
             Color fill, Color outline, int pixel, Vector2 position = {0, 0}, Vector2 pivot = {0.5f, 0.5f}) {
    // The sprite comes first because its pixel size becomes the rectangle's size. `name` is also
    // read here, so it may be moved from only afterwards, when the object is made.
    std::shared_ptr<engine::Sprite> sprite = ui::LabelSprite(name, text, fill, outline, pixel);
    const Vector2 size(sprite->rect.width, sprite->rect.height);
    Place at = Centred(position, size);
    // Centred gives a middle pivot; replacing it changes which point of the label lands on
    // `position`. With {0, 0.5} the left end stays put whatever the text's width, with {1, 0.5}
    // the right end does.
    at.pivot = pivot;
    RectTransform& rect = MakeRect(world, std::move(name), parent, at);
    Image& image = Paint(rect, Color::White());
    image.SetSprite(std::move(sprite));
    return image;
}

// A pressable picture at its rectangle, with `handler` bound to its press.
template <auto Handler, class Target>
engine::Button& MakeButton(engine::World& world, std::string name, engine::Transform& parent, const Place& at,
                           std::shared_ptr<engine::Sprite> sprite, Target& target) {
    // The handler is a template argument, so one function serves any panel class. The image has to
    // catch touches here, unlike Paint's default, for the button to receive the press.
    RectTransform& rect = MakeRect(world, std::move(name), parent, at);
    Paint(rect, Color::White(), true).SetSprite(std::move(sprite));
    engine::Button& button = rect.Owner().AddComponent<engine::Button>();
    button.onClick.AddListener(engine::BindMethod<Handler>(target));
    return button;
}

// The panel's own element goes on before the panel, which takes it when it is created.
template <class Panel>
Panel& AddPanel(SceneObject& object) {
    object.AddComponent<engine::AnimatedElement>();
    return object.AddComponent<Panel>();
}

// `fill` is an output: it receives the health bar's image, which the panel's own imgBossHp is set
// to as well, so the Hud and the panel refer to the same one.
TopPanel& BuildTopPanel(engine::World& world, engine::Transform& canvas, engine::Ref<Image>& fill) {
    // Anchored along the canvas's top edge with the pivot on its own top, so the strip is as wide
    // as the canvas and runs from 60 to 210 units below its top.
    RectTransform& panel =
        MakeRect(world, "TopPanel", canvas,
                 {{0, 1}, {1, 1}, {0.5f, 1}, {0, -Hud::kTopPanelTop}, {0, Hud::kTopPanelHeight}});
    TopPanel& top = AddPanel<TopPanel>(panel.Owner());

    // Three nested boxes: the well is the bar plus 4 on every side, the frame is the well plus 10
    // more. The bar therefore lies 14 inside the frame's outer edge, and changing TopPanel's bar
    // size resizes all three.
    constexpr float kRim = 10, kInset = 4;
    const Vector2 back(TopPanel::kFullWidth + 2 * kInset, TopPanel::kHeight + 2 * kInset);
    const Vector2 framePosition{Hud::kHpFrameX, Hud::kHpFrameY};
    RectTransform& frame =
        MakeRect(world, "HpFrame", panel.GetTransform(), Centred(framePosition, back + 2 * kRim));
    Paint(frame, {0.96f, 0.9f, 0.78f, 1});
    DropShadow(frame, {6, -6});
    RectTransform& well = MakeRect(world, "HpBack", frame.GetTransform(), Centred({0, 0}, back));
    Paint(well, {0.13f, 0.1f, 0.12f, 1});

    // Pinned by its left end, so a narrower bar gives way on the right.
    RectTransform& hp =
        MakeRect(world, "imgBossHp", well.GetTransform(),
                 {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kInset, 0}, {TopPanel::kFullWidth, TopPanel::kHeight}});
    fill = engine::Ref<Image>(&Paint(hp, TopPanel::BarColor(1)));
    // A child of the bar, anchored to shares of it: the full width, and from 60% to 85% of the
    // height. It narrows together with the bar without any code of its own; the shade below works
    // the same way over the lowest 22%.
    RectTransform& gloss = MakeRect(world, "imgBossHpGloss", hp.GetTransform(),
                                    {{0, 0.6f}, {1, 0.85f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Paint(gloss, {1, 1, 1, 0.28f});
    RectTransform& shade = MakeRect(world, "imgBossHpShade", hp.GetTransform(),
                                    {{0, 0}, {1, 0.22f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Paint(shade, {0, 0, 0, 0.18f});

    // The frame's left edge, measured from the strip's middle. For a bar W wide it is 20 - (W + 8)
    // / 2 - 10 = 6 - W / 2. The boss label ends 14 to the left of it, and the level label starts 4
    // to the right of it.
    const float frameLeft = framePosition.x - back.x / 2 - kRim;
    Label(world, "BossLabel", panel.GetTransform(), "BOSS", {1, 0.93f, 0.5f, 1}, {0.2f, 0.05f, 0.05f, 1}, 6,
          {frameLeft - 14, framePosition.y}, {1, 0.5f});
    // Under the bar's left end; it gets its text when the first level starts.
    const std::string blank(TopPanel::kLevelLetters, ' ');
    // The spaces are there for their width: Label sizes the rectangle from the texture, so
    // kLevelLetters of them reserve room for that many letters. Its middle lies 34 below the
    // frame's bottom edge.
    Image& level =
        Label(world, "LevelLabel", panel.GetTransform(), blank, Color::White(), Color::White(),
              TopPanel::kLevelPixel, {frameLeft + 4, framePosition.y - back.y / 2 - kRim - 34}, {0, 0.5f});
    // The blank texture has done its work once the rectangle has its size. An Image without a
    // sprite is a plain coloured rectangle, as the strips here are, so it is also switched off;
    // otherwise a white block would show.
    level.SetSprite(nullptr);
    level.SetEnabled(false);
    top.levelLabel = level;
    top.imgBossHp = fill;
    return top;
}

// A gear at the top right, level with the health bar and clear of it. It opens the settings panel,
// which is built later so that it is drawn over everything.
engine::Button& BuildSettingsButton(engine::World& world, engine::Transform& canvas) {
    // Measured from the canvas's top: the strip's middle is at -60 - 75 = -135, and the frame sits
    // 14 above that, so the gear's middle is at -121. Moving the strip or the frame moves the gear
    // with them.
    const float frameMiddle = -Hud::kTopPanelTop - Hud::kTopPanelHeight / 2 + Hud::kHpFrameY;
    // Anchored to the top right corner. The middle is 36 + 62 = 98 in from the right, which leaves
    // 36 between the button's edge and the canvas's.
    const Place at{{1, 1},
                   {1, 1},
                   {0.5f, 0.5f},
                   {-36 - Hud::kSettingsButtonSize / 2, frameMiddle},
                   Vector2(Hud::kSettingsButtonSize)};
    RectTransform& rect = MakeRect(world, "SettingsButton", canvas, at);
    Paint(rect, Color::White(), true).SetSprite(GearSprite());
    DropShadow(rect, {4, -4}, 0.35f);
    // Returned without a listener, since the panel it opens does not exist yet; BuildHud binds the
    // press.
    return rect.Owner().AddComponent<engine::Button>();
}

// Dims the arena under "PAUSED" while the application is paused; under the settings button, which
// still opens the settings then.
void BuildPauseBanner(engine::World& world, engine::Transform& canvas) {
    RectTransform& cover = MakeRect(world, "PauseBanner", canvas, Stretched());
    PauseBanner& banner = cover.Owner().AddComponent<PauseBanner>();
    banner.graphics.emplace_back(Paint(cover, {0.02f, 0.02f, 0.06f, 0.5f}));
    banner.graphics.emplace_back(Label(world, "PausedLabel", cover.GetTransform(), "PAUSED", {1, 1, 0.94f, 1},
                                       {0.1f, 0.12f, 0.2f, 1}, 16, {0, 420}));
    for (const engine::Ref<engine::Graphic>& graphic : banner.graphics) graphic->SetEnabled(false);
}

// Stretched over `parent` less `inset` all round.
Place Inset(float inset) {
    // The size is added to the parent's span, so it is negative and doubled, once for each side.
    // An inset of 25.2 in a 180 button leaves an icon 129.6 across.
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset}};
}

// A square button: its background (the button's bar image) and its icon over it. Both catch
// touches, so a finger that starts on a button belongs to the UI wherever it lands.
struct Tile {
    engine::Ref<Image> bar;
    engine::Ref<Image> icon;
    engine::Ref<engine::Button> button;
};

// Shared by the group buttons and the weapon template. `parent` is a pointer because the template
// is built with none. Only the size is set here; placing the tile is left to whoever lays out the
// row.
Tile MakeTile(engine::World& world, std::string name, engine::Transform* parent, float size,
              std::string iconName, std::shared_ptr<engine::Sprite> background) {
    SceneObject& object = world.CreateObject(std::move(name), parent);
    RectTransform& rect = RectTransform::On(object);
    rect.SetSizeDelta(Vector2(size));
    Tile tile;
    tile.bar = Paint(rect, Color::White(), true);
    tile.bar->SetSprite(std::move(background));
    // The shadow scales with the button: 7.2 units down for a 180 tile, 6.4 for a 160 one.
    DropShadow(rect, {0, -size * 0.04f}, 0.35f);
    RectTransform& icon =
        MakeRect(world, std::move(iconName), rect.GetTransform(), Inset(size * Hud::kIconInset));
    tile.icon = Paint(icon, Color::White(), true);
    // The press is left unbound because the receiving component, GroupItem or WeaponItem, is added
    // by the caller afterwards.
    tile.button = object.AddComponent<engine::Button>();
    return tile;
}

// The group's icon moved to the upper left of its button, and in the lower right corner a badge for
// the picture of the group's first weapon, which the button's item gets when it is set up.
Image& FirstWeaponBadge(engine::World& world, const Tile& tile, std::shared_ptr<engine::Sprite> ground) {
    constexpr float kIcon = 0.72f, kBadge = 0.46f, kMargin = 0.03f;
    const float size = Hud::kGroupItemSize;
    RectTransform& icon = RectTransform::On(tile.icon->Owner());
    icon.SetAnchorMin({0, 1});
    icon.SetAnchorMax({0, 1});
    icon.SetPivot({0, 1});
    icon.SetSizeDelta(Vector2(kIcon * size));
    icon.SetAnchoredPosition({kMargin * size, -kMargin * size});
    RectTransform& badge =
        MakeRect(world, "firstWeapon", tile.bar->GetTransform(),
                 {{1, 0}, {1, 0}, {1, 0}, {-kMargin * size, kMargin * size}, Vector2(kBadge * size)});
    Paint(badge, Color::White(), true).SetSprite(std::move(ground));
    RectTransform& picture =
        MakeRect(world, "firstWeaponImg", badge.GetTransform(), Inset(kBadge * size * Hud::kIconInset));
    return Paint(picture, Color::White(), true);
}

// Every weapon button is a copy of this: the unselected background, an icon to come, and a press
// that goes to the copy's own item.
void RegisterWeaponItemTemplate(engine::World& world, std::shared_ptr<engine::Sprite> gunNormal) {
    // The sprite's shared pointer is captured by value, so the builder keeps the picture alive for
    // as long as it is registered and does not depend on the config still being there.
    world.RegisterTemplate("WeaponItem", [gunNormal](engine::World& w) -> SceneObject& {
        const Tile tile = MakeTile(w, "WeaponItem", nullptr, Hud::kWeaponItemSize, "weaponImg", gunNormal);
        SceneObject& object = tile.bar->Owner();
        WeaponItem& item = object.AddComponent<WeaponItem>();
        item.barImg = tile.bar;
        item.weaponImg = tile.icon;
        tile.button->onClick.AddListener(engine::BindMethod<&WeaponItem::OnClick>(item));
        return object;
    });
}

BottomPanel& BuildBottomPanel(engine::World& world, engine::Transform& canvas, const GameConfig& config,
                              std::vector<std::shared_ptr<GroupData>> groupDatas, Hud& hud) {
    RectTransform& strip = MakeRect(world, "BottomPanel", canvas,
                                    {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, Hud::kBottomPanelHeight}});
    // The strip catches touches itself, so a finger put down between the buttons does not fire.
    Paint(strip, {0.08f, 0.1f, 0.14f, 0.9f}, true);
    DropShadow(strip, {0, 10}, 0.3f);
    RectTransform& edge =
        MakeRect(world, "BottomPanelEdge", strip.GetTransform(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 6}});
    Paint(edge, {0.46f, 0.52f, 0.64f, 1});
    BottomPanel& panel = AddPanel<BottomPanel>(strip.Owner());

    // Weapons above, groups below, where the thumb rests.
    constexpr float kMargin = 40;
    const Place groups{{0, 0}, {1, 0}, {0.5f, 0}, {0, Hud::kRowGap}, {-2 * kMargin, Hud::kGroupItemSize}};
    Place weapons = groups;
    weapons.position.y = 2 * Hud::kRowGap + Hud::kGroupItemSize;
    weapons.size.y = Hud::kWeaponItemSize;
    RectTransform& groupRow = MakeRect(world, "GroupItems", strip.GetTransform(), groups);
    RectTransform& weaponRow = MakeRect(world, "WeaponBar", strip.GetTransform(), weapons);
    WeaponBar& bar = weaponRow.Owner().AddComponent<WeaponBar>();
    const std::shared_ptr<engine::Sprite> badge = BadgeSprite();

    for (size_t i = 0; i < groupDatas.size(); ++i) {
        const std::string group(EnumName(static_cast<GroupType>(i + 1)));
        const Tile tile = MakeTile(world, "GroupItem_" + group, &groupRow.GetTransform(), Hud::kGroupItemSize,
                                   "groupImt", config.barNormal);
        GroupItem& item = tile.bar->Owner().AddComponent<GroupItem>();
        item.groupImt = tile.icon;
        item.barImg = tile.bar;
        if (!groupDatas[i]->WeaponIds.empty()) item.firstWeaponImg = FirstWeaponBadge(world, tile, badge);
        tile.button->onClick.AddListener(engine::BindMethod<&GroupItem::OnClick>(item));
        panel.groupItems.emplace_back(item);
        hud.groupItems.emplace_back(item);

        RectTransform& row = MakeRect(world, "WeaponParent_" + group, weaponRow.GetTransform(), Stretched());
        bar.weaponParent.emplace_back(row.GetTransform());
    }
    WeaponBar::ArrangeRow(groupRow.GetTransform());

    RegisterWeaponItemTemplate(world, config.gunNormal);
    SceneObject* prefab = world.LoadTemplate("WeaponItem");
    panel.groupDatas = std::move(groupDatas);
    panel.weaponBar = bar;
    panel.weaponItemPrefab = prefab->GetComponent<WeaponItem>();
    hud.weaponBar = bar;
    return panel;
}

// `button` is an output, through which the Hud gets the continue button.
GameOverPanel& BuildGameOverPanel(engine::World& world, engine::Transform& canvas,
                                  engine::Ref<engine::Button>& button) {
    RectTransform& cover = MakeRect(world, "GameOverPanel", canvas, Stretched());
    // Dims the arena and keeps touches off it while the panel is up.
    Paint(cover, {0.02f, 0.02f, 0.06f, 0.6f}, true);
    GameOverPanel& panel = AddPanel<GameOverPanel>(cover.Owner());
    panel.UiElement()->inAnimation.duration = 0.35f;
    panel.UiElement()->inAnimation.hiddenScale = 0.6f;

    const Vector2 bannerSize{1000, 280};
    // The banner spans 180 to 460 above the middle and the button 110 to 330 below it, so the
    // centre of the arena stays free of both.
    RectTransform& banner = MakeRect(world, "banner", cover.GetTransform(), Centred({0, 320}, bannerSize));
    Paint(banner, Color::White())
        .SetSprite(RibbonSprite(bannerSize, {0.86f, 0.14f, 0.16f, 1}, {0.6f, 0.07f, 0.1f, 1}));
    DropShadow(banner, {10, -10}, 0.35f);
    // On the ribbon's band, which sits above the tails.
    Label(world, "BannerText", banner.GetTransform(), "BOSS DOWN!", {1, 0.93f, 0.5f, 1},
          {0.3f, 0.04f, 0.05f, 1}, 11, {0, 22});
    panel.banner = banner;

    const Vector2 pressSize{680, 220};
    // Made after the panel, because the press is bound to that panel's OnContinue.
    engine::Button& continueButton = MakeButton<&GameOverPanel::OnContinue>(
        world, "ContinueButton", cover.GetTransform(), Centred({0, -220}, pressSize),
        PanelSprite("uiContinue", pressSize, 70, {0.1f, 0.42f, 0.16f, 1}, {0.26f, 0.78f, 0.32f, 1}), panel);
    RectTransform& press = RectTransform::On(continueButton.Owner());
    DropShadow(press, {8, -8}, 0.35f);
    // The lettering's image does not catch touches, so a press on the word still reaches the
    // button beneath.
    Label(world, "ContinueLabel", press.GetTransform(), "CONTINUE", {1, 1, 0.94f, 1}, {0.06f, 0.28f, 0.1f, 1},
          11, {0, 8});
    button = engine::Ref<engine::Button>(&continueButton);

    // Off screen until the boss is beaten.
    panel.UiElement()->Hide(true);
    return panel;
}

// A row of the settings: its caption on the left, the switch on the right; the whole row takes the
// press, so a thumb need not find the switch itself.
SettingsToggle& BuildToggle(engine::World& world, engine::Transform& card,
                            const SettingsPanel::Option& option, float y,
                            const std::shared_ptr<engine::Sprite>& track,
                            const std::shared_ptr<engine::Sprite>& knob) {
    RectTransform& row = MakeRect(world, option.name, card, Centred({0, y}, Hud::kToggleRowSize));
    Paint(row, {1, 1, 1, 0.06f}, true);
    SettingsToggle& toggle = row.Owner().AddComponent<SettingsToggle>();
    // The option brings its own way to read and write the setting, so the same component serves
    // each row without knowing which setting it shows.
    toggle.read = option.read;
    toggle.write = option.write;
    // Caption and track keep the same 36 margin. With a row 820 wide the caption starts at -374,
    // and the 168 track is centred at 410 - 36 - 84 = 290, ending at 374.
    const float halfRow = Hud::kToggleRowSize.x / 2;
    Label(world, std::string(option.name) + "Caption", row.GetTransform(), option.caption,
          {0.96f, 0.96f, 0.92f, 1}, {0.05f, 0.05f, 0.09f, 1}, 6, {-halfRow + 36, 0}, {0, 0.5f});

    const Vector2 trackSize = Hud::kToggleTrackSize;
    RectTransform& trackRect = MakeRect(world, std::string(option.name) + "Track", row.GetTransform(),
                                        Centred({halfRow - 36 - trackSize.x / 2, 0}, trackSize));
    // Built in the off colour with the knob in the middle; the option's current value is not read
    // in this function.
    toggle.track = Paint(trackRect, SettingsToggle::kOffColor);
    toggle.track->SetSprite(track);
    // An 84 high track gives a knob of 72, with 6 clear above and below.
    const float knobSize = trackSize.y - 12;
    RectTransform& knobRect = MakeRect(world, std::string(option.name) + "Knob", trackRect.GetTransform(),
                                       Centred({0, 0}, Vector2(knobSize)));
    toggle.knob = Paint(knobRect, Color::White());
    toggle.knob->SetSprite(knob);
    DropShadow(knobRect, {0, -4}, 0.3f);
    // How far the knob's middle may move from the track's: (168 - 84) / 2 = 42. There its edge is
    // at 42 + 36 = 78, which leaves the same 6 to the track's end at 84.
    toggle.knobTravel = (trackSize.x - trackSize.y) / 2;
    // The button sits on the row, whose image catches touches, while those of the caption, track
    // and knob let them through.
    row.Owner().AddComponent<engine::Button>().onClick.AddListener(
        engine::BindMethod<&SettingsToggle::OnClick>(toggle));
    return toggle;
}

SettingsPanel& BuildSettingsPanel(engine::World& world, engine::Transform& canvas) {
    RectTransform& cover = MakeRect(world, "SettingsPanel", canvas, Stretched());
    // Dims the arena and takes every touch while the panel is up: nothing fires behind it.
    Paint(cover, {0.02f, 0.02f, 0.06f, 0.62f}, true);
    SettingsPanel& panel = AddPanel<SettingsPanel>(cover.Owner());
    panel.UiElement()->inAnimation.duration = 0.2f;
    panel.UiElement()->outAnimation.duration = 0.15f;

    const std::vector<SettingsPanel::Option>& options = SettingsPanel::Options();
    // The title above the rows, the rows' spacing, the gap between their two groups, the margin below.
    constexpr float kTop = 180, kStep = 136, kGroupGap = 40, kBottom = 60;
    // The sound controller's switches, a gap, then the game's.
    constexpr size_t kSoundSwitches = 3;
    // The card grows with the number of options: six of them give 180 + 6 * 136 + 40 + 60 = 1096.
    // The group gap is included whatever the count.
    const Vector2 cardSize{Hud::kToggleRowSize.x + 80,
                           kTop + kStep * static_cast<float>(options.size()) + kGroupGap + kBottom};
    RectTransform& card = MakeRect(world, "SettingsCard", cover.GetTransform(), Centred({0, 60}, cardSize));
    Paint(card, Color::White(), true)
        .SetSprite(PanelSprite("uiCard", cardSize, 48, {0.46f, 0.52f, 0.64f, 1}, {0.14f, 0.16f, 0.23f, 1}));
    DropShadow(card, {10, -10}, 0.4f);
    Label(world, "SettingsTitle", card.GetTransform(), "SETTINGS", {1, 0.93f, 0.5f, 1},
          {0.3f, 0.04f, 0.05f, 1}, 10, {0, cardSize.y / 2 - 100});

    // A corner radius of half the height makes the track's ends full half circles. The track and
    // knob sprites are created once and shared by all the rows.
    const std::shared_ptr<engine::Sprite> track =
        PanelSprite("uiTrack", Hud::kToggleTrackSize, Hud::kToggleTrackSize.y / 2, {0.8f, 0.8f, 0.82f, 1},
                    Color::White());
    const std::shared_ptr<engine::Sprite> knob = KnobSprite();
    // The middle of the first row, from the card's middle. At a height of 1096 it is 548 - 180 -
    // 68 = 300. The first three rows fall at 300, 164 and 28, the next three at -148, -284 and
    // -420, and half a step below the last leaves exactly the 60 margin.
    float y = cardSize.y / 2 - kTop - kStep / 2;
    for (size_t i = 0; i < options.size(); ++i) {
        // The gap goes before the fourth row, which relies on the sound options being the first
        // three in SettingsPanel::Options(). Reordering that list or adding a sound switch means
        // changing kSoundSwitches too.
        if (i == kSoundSwitches) y -= kGroupGap;
        panel.toggles.emplace_back(BuildToggle(world, card.GetTransform(), options[i], y, track, knob));
        y -= kStep;
    }

    const float closeSize = 130;
    // Centred 40 in from the card's top right corner; half of 130 is 65, so the button juts 25
    // beyond the card on both sides.
    MakeButton<&SettingsPanel::Close>(world, "SettingsClose", card.GetTransform(),
                                      Centred(cardSize / 2.0f - Vector2(40), Vector2(closeSize)),
                                      CloseSprite(), panel);

    // Hidden until the settings button opens it.
    panel.UiElement()->Hide(true);
    return panel;
}

}  // namespace

Hud BuildHud(engine::World& world, const GameConfig& config,
             std::vector<std::shared_ptr<GroupData>> groupDatas) {
    Hud hud;
    SceneObject& root = world.CreateObject("Canvas");
    engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
    canvas.referenceResolution = {Hud::kReferenceWidth, Hud::kReferenceHeight};
    canvas.matchWidthOrHeight = 0;
    canvas.FitScreen();
    hud.canvas = canvas;
    engine::Transform& parent = root.GetTransform();

    // The pop-ups' backdrop; the registry stretches and hides it at start-up.
    RectTransform& backdrop = MakeRect(world, "Background", parent, Stretched());
    Paint(backdrop, {0, 0, 0, 0.5f}, true);
    hud.background = backdrop.Owner().AddComponent<engine::AnimatedElement>();

    hud.topPanel = BuildTopPanel(world, parent, hud.imgBossHp);
    hud.bottomPanel = BuildBottomPanel(world, parent, config, std::move(groupDatas), hud);
    BuildPauseBanner(world, parent);
    // The game-over panel covers the settings button while it is up; the settings cover everything.
    engine::Button& settingsButton = BuildSettingsButton(world, parent);
    hud.gameOverPanel = BuildGameOverPanel(world, parent, hud.continueButton);
    SettingsPanel& settings = BuildSettingsPanel(world, parent);
    settingsButton.onClick.AddListener(engine::BindMethod<&SettingsPanel::Open>(settings));
    hud.settingsButton = settingsButton;
    hud.settingsPanel = settings;

    UIMainManager& manager = root.AddComponent<UIMainManager>();
    manager.SetBackground(hud.background);
    manager.topPanel = hud.topPanel;
    manager.bottomPanel = hud.bottomPanel;
    manager.gameOverPanel = hud.gameOverPanel;
    hud.uiMainManager = manager;
    return hud;
}

}  // namespace content
