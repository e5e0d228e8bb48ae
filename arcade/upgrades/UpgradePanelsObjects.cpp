/*
 * Builds the object trees of two pop-ups and fills in the references their components work with;
 * prices, levels and purchases are handled by those components. Each panel receives a factory
 * function instead of finished rows, and calls it with the parent a new row should go under. A row
 * is put together while inactive and switched on once its references are set, so its components
 * never wake half wired. Both kinds of row start from the same card and place their parts by fixed
 * offsets, so sizes and positions have to change together.
 */
#include "arcade/upgrades/UpgradePanelsObjects.h"

#include <string>

#include "arcade/upgrades/ArcadeInfoPanelController.h"
#include "arcade/upgrades/ArcadeInfoPanelItem.h"
#include "arcade/upgrades/ArcadeUpgradePanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "ui/UiFactory.h"

namespace ArcadeIdle {

namespace {

using Engine::GameObject;
using Engine::UI::Image;
using Engine::UI::RectTransform;
using Engine::UI::Text;
using UI::Factory::Placement;
using UI::Factory::TextLook;
namespace Style = UI::Style;
namespace UPS = Upgrade::Scripts;
namespace ASU = Scripts::Upgrade;

constexpr glm::vec4 kRowColour{0.93f, 0.96f, 0.96f, 1.0f};
constexpr glm::vec4 kSubtle{0.38f, 0.45f, 0.48f, 1.0f};
constexpr glm::vec4 kGain{0.20f, 0.62f, 0.33f, 1.0f};
// The rows' offsets are laid out against these heights: the lowest text of an info row ends 180
// below the top of its 210 card.
constexpr float kInfoRowHeight = 210.0f;
constexpr float kTypedRowHeight = 200.0f;

// A rectangle hung from `anchor` of its parent by `pivot`.
Placement At(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    // Using one point for both anchors keeps the size fixed however wide the parent gets. With
    // anchor and pivot both at the right middle, a position of -24 puts the right edge 24 inside
    // the parent's.
    return {anchor, anchor, pivot, position, size};
}

TextLook Look(float size, glm::vec4 colour, bool bold = false) {
    return {.fontSize = size, .color = colour, .bold = bold, .alignment = Engine::UI::TextAnchor::MiddleLeft};
}

Text* LabelOf(Engine::UI::Button& button) {
    // Gives null when the button has no child called "Label", so callers test the result before
    // styling it.
    Engine::Transform* label = button.transform->Find("Label");
    return label ? label->gameObject->GetComponent<Text>() : nullptr;
}

// A row of a list: a rounded pale card of `height` that the list's layout stretches across.
GameObject* MakeRowCard(Engine::World& world, Engine::Transform& parent, const std::string& name,
                        float height) {
    // The width of 880 is only a starting value, because the list's layout sets the real one.
    GameObject* row =
        UI::Factory::MakeRect(world, name, &parent, Placement::Centered({0.0f, 0.0f}, {880.0f, height}));
    // Left inactive on return: the caller adds its components, fills their references and then
    // activates the row.
    row->SetActive(false);
    Image* bg = row->AddComponent<Image>();
    bg->shape = Image::Shape::RoundedRectangle;
    bg->cornerRadius = 36.0f;
    bg->color = kRowColour;
    bg->raycastTarget = false;
    auto* element = row->AddComponent<Engine::UI::LayoutElement>();
    // The minimum equals the preferred height, so a crowded layout cannot squash the row under its
    // fixed offsets.
    element->preferredHeight = height;
    element->minHeight = height;
    return row;
}

// A vertical scroll list filling `area` less its margins; returns the rows' container.
Engine::UI::ScrollRect* MakeList(Engine::World& world, Engine::Transform* area, float top, float bottom) {
    return UI::Factory::MakeScrollList(world, area, top, bottom, 20.0f);
}

// One info panel row: icon, group and kind names, level, value and increase, and the price button.
UPS::ArcadeInfoPanelItem* MakeInfoRow(Engine::World& world, Engine::Transform& parent, int index) {
    GameObject* row = MakeRowCard(world, parent, "Row" + std::to_string(index), kInfoRowHeight);
    Engine::Transform* t = row->transform;
    auto* item = row->AddComponent<UPS::ArcadeInfoPanelItem>();
    const glm::vec2 left{0.0f, 0.5f}, topLeft{0.0f, 1.0f}, right{1.0f, 0.5f};
    // A corner radius of 75 is half the 150 side, which makes the badge a circle.
    Image* badge = UI::Factory::MakeImage(
        world, "IconBadge", t, At(left, left, {24.0f, 0.0f}, {150.0f, 150.0f}), Style::Teal, 75.0f);
    item->icon = UI::Factory::MakeImage(world, "Icon", badge->transform,
                                        Placement::Centered({0.0f, 0.0f}, {110.0f, 110.0f}), Style::White);
    item->icon->preserveAspect = true;
    // The texts hang from the card's top edge by their left middle, so y is the distance down to a
    // line's centre. The centres at 42, 96 and 158 with heights 54, 48 and 44 cover 15 to 69, 72
    // to 120 and 136 to 180, with no overlap. They start at x 200, clear of the badge, which ends
    // at 174.
    item->parentNameText =
        UI::Factory::MakeText(world, "GroupName", t, At(topLeft, left, {200.0f, -42.0f}, {400.0f, 54.0f}), "",
                              Look(44.0f, Style::Ink, true));
    item->upgradeNameText =
        UI::Factory::MakeText(world, "KindName", t, At(topLeft, left, {200.0f, -96.0f}, {400.0f, 48.0f}), "",
                              Look(40.0f, Style::Teal, true));
    item->levelText = UI::Factory::MakeText(
        world, "Level", t, At(topLeft, left, {200.0f, -158.0f}, {190.0f, 44.0f}), "", Look(36.0f, kSubtle));
    // Level, value and increase share one line: 200 to 390, 400 to 510 and 510 to 620. On an 880
    // wide row the button begins at 880 - 24 - 230 = 626, so there is almost no room left to widen
    // them.
    item->oldValueText =
        UI::Factory::MakeText(world, "Value", t, At(topLeft, left, {400.0f, -158.0f}, {110.0f, 44.0f}), "",
                              Look(38.0f, Style::Ink, true));
    item->increasedText =
        UI::Factory::MakeText(world, "Increase", t, At(topLeft, left, {510.0f, -158.0f}, {110.0f, 44.0f}), "",
                              Look(38.0f, kGain, true));
    Engine::UI::Button* buy = UI::Factory::MakeButton(world, "PriceButton", t,
                                                      At(right, right, {-24.0f, 0.0f}, {230.0f, 130.0f}), "");
    item->upgradeButton = buy;
    item->priceText = LabelOf(*buy);
    // Keeps a long price on a single line instead of breaking it inside the button.
    if (Text* price = item->priceText.Get()) price->wrap = false;
    row->SetActive(true);
    return item;
}

// One typed panel row: icon, name, and the button with the price or the rewarded-ad badge.
ASU::ArcadeUpgradePanelItem* MakeTypedRow(Engine::World& world, Engine::Transform& parent, int index) {
    GameObject* row = MakeRowCard(world, parent, "Row" + std::to_string(index), kTypedRowHeight);
    Engine::Transform* t = row->transform;
    auto* item = row->AddComponent<ASU::ArcadeUpgradePanelItem>();
    const glm::vec2 left{0.0f, 0.5f}, right{1.0f, 0.5f};
    Image* badge = UI::Factory::MakeImage(
        world, "IconBadge", t, At(left, left, {24.0f, 0.0f}, {150.0f, 150.0f}), Style::Teal, 75.0f);
    item->icon = UI::Factory::MakeImage(world, "Icon", badge->transform,
                                        Placement::Centered({0.0f, 0.0f}, {110.0f, 110.0f}), Style::White);
    item->icon->preserveAspect = true;
    // Raised 22 above the row's middle to leave room beneath for the "UPGRADED!" text of the
    // flash, centred 45 below the middle.
    item->infoText = UI::Factory::MakeText(world, "Info", t, At(left, left, {200.0f, 22.0f}, {400.0f, 80.0f}),
                                           "", Look(46.0f, Style::Ink, true));
    Engine::UI::Button* buy =
        UI::Factory::MakeButton(world, "Button", t, At(right, right, {-24.0f, 0.0f}, {250.0f, 130.0f}), "");
    item->button = buy;
    item->priceText = LabelOf(*buy);
    if (Text* price = item->priceText.Get()) price->wrap = false;
    // The rewarded-ad badge: a play sign and "AD", shown instead of the price.
    GameObject* ad = UI::Factory::MakeRect(world, "RWIcon", buy->transform, Placement::Stretch());
    UI::Factory::MakeIcon(world, "Play", ad->transform, At(left, left, {28.0f, 0.0f}, {80.0f, 80.0f}),
                          UI::Icons::Icon::Play);
    UI::Factory::MakeText(world, "Ad", ad->transform, At(right, right, {-28.0f, 0.0f}, {120.0f, 80.0f}),
                          "FREE", {.fontSize = 46.0f, .color = Style::White, .bold = true});
    // Starts hidden so that a new row shows its price; the row component swaps the two when an ad
    // can pay.
    ad->SetActive(false);
    item->RWIcon = ad;
    // The flash after a purchase.
    GameObject* flash = UI::Factory::MakeRect(world, "Upgraded", t, Placement::Stretch());
    // The flash covers the whole row and comes after the button among its children, so without
    // this it would catch the clicks meant for the button until it has faded.
    flash->AddComponent<Engine::UI::CanvasGroup>()->blocksRaycasts = false;
    UI::Factory::MakeImage(world, "Glow", flash->transform, Placement::Stretch(),
                           {0.55f, 0.90f, 0.55f, 0.55f}, 36.0f);
    UI::Factory::MakeText(world, "Text", flash->transform, At(left, left, {200.0f, -45.0f}, {400.0f, 60.0f}),
                          "UPGRADED!", Look(44.0f, kGain, true));
    flash->SetActive(false);
    item->upgradeAnimator = flash;
    row->SetActive(true);
    return item;
}

// Builds the pop-up with three tabs, each a button plus its own scroll list, and hands them to the
// controller. The root is activated here, but nothing wakes yet because the HUD above it is still
// inactive; the references set after AddComponent are therefore in place before Awake.
UPS::ArcadeInfoPanelController* MakeInfoPanel(Engine::World& world, Engine::Transform* hud) {
    UI::Factory::PopUp popUp = UI::Factory::MakePopUp(world, "ArcadeInfoPanel", hud, {980.0f, 1500.0f},
                                                      -40.0f, "ArcadeUpgrades", "UPGRADES");
    Engine::Transform* card = popUp.card->transform;
    popUp.root->SetActive(true);
    auto* controller = popUp.root->AddComponent<UPS::ArcadeInfoPanelController>();
    controller->canvasGroup = popUp.root->GetComponent<Engine::UI::CanvasGroup>();
    controller->quitButton = popUp.close;

    const Placement tabCell = Placement::Top(250.0f, {280.0f, 110.0f});
    // The dx values are the tab buttons' shifts from the card's centre. At 280 wide and 300 apart
    // they cover -440 to -160, -140 to 140 and 160 to 440, leaving gaps of 20.
    const struct {
        const char* name;
        const char* label;
        UPS::ArcadeInfoPanelController::UpgradeSubPanelType type;
        float dx;
    } tabs[] = {{"Player", "PLAYER", UPS::ArcadeInfoPanelController::UpgradeSubPanelType::Player, -300.0f},
                {"Producer", "PRODUCER", UPS::ArcadeInfoPanelController::UpgradeSubPanelType::Producer, 0.0f},
                {"Worker", "WORKER", UPS::ArcadeInfoPanelController::UpgradeSubPanelType::Worker, 300.0f}};
    for (const auto& tab : tabs) {
        Engine::UI::Button* button = UI::Factory::MakeButton(
            world, std::string(tab.name) + "Button", card, tabCell.ShiftedX(tab.dx), tab.label, Style::Teal);
        if (Text* label = LabelOf(*button)) {
            label->wrap = false;
            label->fontSize = 44.0f;
        }
        // All three areas fill the same card and lie on top of each other, so they are meant to be
        // shown one at a time.
        GameObject* area =
            UI::Factory::MakeRect(world, std::string(tab.name) + "Tab", card, Placement::Stretch());
        auto* sub = area->AddComponent<UPS::ArcadeUpgradeSubPanel>();
        sub->panelType = tab.type;
        // The top margin of 340 keeps the list below the title and the row of tab buttons.
        Engine::UI::ScrollRect* scroll = MakeList(world, area->transform, 340.0f, 40.0f);
        sub->scrollRect = scroll;
        sub->parent = Engine::Ref<Engine::Transform>(scroll->content.Get()->transform);
        // The counter lives inside the function object, so each tab numbers its own rows from
        // Row0. The world is captured by reference and has to outlive the panel, since rows are
        // made after this function has returned.
        sub->arcadeInfoPanelItem = [&world, index = 0](Engine::Transform& into) mutable {
            return MakeInfoRow(world, into, index++);
        };
        // The player slots are the default and the two tests below redirect them. A new tab type
        // needs its own test, or it would overwrite the player's references.
        Engine::Ref<UPS::ArcadeUpgradeSubPanel>* slot = &controller->playerPanel;
        Engine::Ref<Engine::UI::Button>* tabButton = &controller->playerPanelButton;
        if (tab.type == UPS::ArcadeInfoPanelController::UpgradeSubPanelType::Producer)
            slot = &controller->producerPanel, tabButton = &controller->producerPanelButton;
        if (tab.type == UPS::ArcadeInfoPanelController::UpgradeSubPanelType::Worker)
            slot = &controller->workerPanel, tabButton = &controller->workerPanelButton;
        *slot = sub;
        *tabButton = button;
    }
    // The close button above the tabs.
    popUp.close->transform->SetAsLastSibling();
    return controller;
}

// Builds the pop-up for the machine upgrades, with a plain column of rows in place of tabs and
// scroll lists.
ASU::ArcadeUpgradePanel* MakeTypedPanel(Engine::World& world, Engine::Transform* hud) {
    UI::Factory::PopUp popUp = UI::Factory::MakePopUp(world, "ArcadeUpgradePanel", hud, {980.0f, 1100.0f},
                                                      -40.0f, "ArcadeMachineUpgrades", "MACHINES");
    Engine::Transform* card = popUp.card->transform;
    UI::Factory::MakeText(world, "Hint", card, Placement::Top(200.0f, {860.0f, 60.0f}),
                          "Faster machines: every level adds 1% to the pace", Look(38.0f, kSubtle));
    GameObject* rows = UI::Factory::MakeRect(world, "Rows", card, Placement::Stretch());
    RectTransform* rect = RectTransform::Of(*rows);
    // Insets the column by 40 at the sides, 60 at the bottom and 270 at the top, below the title
    // and hint. In the 1100 high pop-up that leaves 770. Three rows take 3 × 200 + 2 × 30 = 660,
    // while a fourth would need 890 and overflow, as nothing scrolls here.
    rect->SetOffsetMin({40.0f, 60.0f});
    rect->SetOffsetMax({-40.0f, -270.0f});
    auto* layout = rows->AddComponent<Engine::UI::VerticalLayoutGroup>();
    layout->spacing = 30.0f;
    // The layout takes each row's height from its LayoutElement. With the height expansion off,
    // spare space stays empty instead of stretching the rows beyond 200.
    layout->childControlWidth = layout->childControlHeight = true;
    layout->childForceExpandWidth = true;
    layout->childForceExpandHeight = false;
    popUp.root->SetActive(true);  // it wakes with the HUD (and listens from then on), then hides
    auto* panel = popUp.root->AddComponent<ASU::ArcadeUpgradePanel>();
    panel->close = popUp.close;
    panel->buttonParent = Engine::Ref<Engine::Transform>(card);
    panel->itemParent = Engine::Ref<Engine::Transform>(rows->transform);
    // The order here is the order of the rows on screen. The hint above speaks of machines only,
    // so another kind of upgrade would need a different text.
    panel->displayedUpgradeItems = {ASU::UpgradeType::PressMachineSpeed,
                                    ASU::UpgradeType::PainterMachineSpeed,
                                    ASU::UpgradeType::AssemblerMachineSpeed};
    panel->arcadeUpgradePanelItem = [&world, index = 0](Engine::Transform& into) mutable {
        return MakeTypedRow(world, into, index++);
    };
    return panel;
}

}  // namespace

// The returned pointers refer to components living under `hud`, so they are valid only as long as
// those objects are.
UpgradePanelsObjects BuildUpgradePanels(Engine::World& world, Engine::Transform* hud) {
    UpgradePanelsObjects objects;
    objects.infoPanel = MakeInfoPanel(world, hud);
    objects.upgradePanel = MakeTypedPanel(world, hud);
    return objects;
}

}  // namespace ArcadeIdle
