/*
 * Builds the daily reward pop-up in code and wires it to its controller. The card, the tile grid,
 * the countdown and the buttons are made first, then handed to LoginRewardsController together
 * with the reward data and a hidden tile to copy. Only after that is the root activated, since
 * waking the controller makes it build its tiles from those fields. The menu button is optional,
 * but the menu panel and main menu must already exist. The finished objects go to the settings
 * handler and back to the caller.
 */
#include "daily/loginrewards/LoginRewardObjects.h"

#include <memory>

#include "daily/loginrewards/LoginRewardItem.h"
#include "daily/loginrewards/LoginRewardsCommands.h"
#include "daily/loginrewards/LoginRewardsController.h"
#include "daily/loginrewards/TileGridLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameSettingsHandler.h"
#include "ui/MainSceneUi.h"
#include "ui/UiFactory.h"
#include "ui/menus/MainMenu.h"
#include "ui/menus/MenuObjects.h"
#include "ui/panels/CasualMenuPanel.h"

namespace Daily {
namespace {

using Engine::GameObject;
using Engine::UI::Text;
using UI::Factory::Placement;
namespace Style = UI::Style;

// The sizes depend on each other: four tiles and three gaps of 20 take 4 * 200 + 60 = 860 of the
// grid's 880 width, and two rows with a gap of 30 take 2 * 290 + 30 = 610 of its 620 height. A
// larger tile needs a larger content area, and perhaps a larger card.
constexpr glm::vec2 kCardSize{960.0f, 1280.0f};
constexpr glm::vec2 kTileSize{200.0f, 290.0f};
constexpr glm::vec4 kClaimedGreen{0.30f, 0.72f, 0.36f, 1.0f};
constexpr const char* kCheckMark = "\xE2\x9C\x93";

// The tile every day is copied from: a glow behind a face with the day, the icon, the amount and a mark.
LoginRewardItem* MakeTileTemplate(Engine::World& world, Engine::Transform* parent) {
    GameObject* root =
        UI::Factory::MakeRect(world, "TileTemplate", parent, Placement::Centered({0, 0}, kTileSize));
    Engine::Transform* t = root->transform;
    auto* item = root->AddComponent<LoginRewardItem>();
    // Made before the face so that it lies behind it. It is 228 by 318, so a rim of 14 units shows
    // on each side of the tile.
    Engine::UI::Image* glow = UI::Factory::MakeImage(
        world, "Glow", t, Placement::Centered({0, 0}, kTileSize + glm::vec2(28.0f)), Style::Gold, 44.0f);
    item->backgroundImage =
        UI::Factory::MakeImage(world, "Face", t, Placement::Stretch(), Style::Teal, 32.0f);
    UI::Factory::MakeLocalizedText(world, "Caption", t, Placement::Top(34.0f, {180.0f, 40.0f}),
                                   "LoginRewardsDay", "DAY",
                                   {.fontSize = 32.0f, .color = Style::LightTeal, .bold = true});
    item->dayText = UI::Factory::MakeText(world, "Day", t, Placement::Top(82.0f, {180.0f, 62.0f}), "1",
                                          {.fontSize = 60.0f, .color = Style::White, .bold = true});
    Engine::UI::Image* icon = UI::Factory::MakeImage(
        world, "Icon", t, Placement::Centered({0.0f, -18.0f}, {92.0f, 92.0f}), Style::Gold);
    // The name matters: ApplyRewardIcon finds this text as the icon's child "Glyph" and leaves the
    // glyph out without any message when it is missing. The empty text and the icon's gold colour
    // are only starting values that it overwrites.
    UI::Factory::MakeText(world, "Glyph", icon->transform, Placement::Stretch(), "",
                          {.fontSize = 56.0f, .color = Style::White, .bold = true});
    item->iconImage = icon;
    item->amountText =
        UI::Factory::MakeText(world, "Amount", t, Placement::Bottom(38.0f, {188.0f, 56.0f}), "",
                              {.fontSize = 44.0f, .color = Style::White, .bold = true, .outlineWidth = 2.0f});
    // Anchored to the tile's top right corner with its centre 22 units inside both edges; with a
    // radius of 34 the circle reaches 12 units past the tile.
    Engine::UI::Image* claimed = UI::Factory::MakeCircle(
        world, "Claimed", t, {{1.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-22.0f, -22.0f}, {68.0f, 68.0f}},
        kClaimedGreen);
    // Shares the name "Glyph" with the icon's text but has another parent, so a search from the
    // icon does not reach this check mark.
    UI::Factory::MakeText(world, "Glyph", claimed->transform, Placement::Stretch(), kCheckMark,
                          {.fontSize = 48.0f, .color = Style::White, .bold = true});
    item->claimedIconImage = claimed;
    item->nextRewardGlow = glow->gameObject;
    // The template itself is never meant to be seen; it only serves as the source of the copies.
    root->SetActive(false);
    return item;
}

}  // namespace

LoginRewardObjects BuildLoginRewardObjects(Engine::World& world, UI::UiObjects& ui, UI::MenuObjects& menus,
                                           Game::GameSettingsHandler& settingsHandler) {
    LoginRewardObjects objects;
    // The panel needs menuPanel as its parent and mainMenu for its controller. Without either,
    // nothing is created, the settings handler is left untouched, no commands are registered, and
    // the caller gets the objects as they were constructed.
    if (!ui.menuPanel || !menus.mainMenu) {
        Engine::Log::Error("BuildLoginRewardObjects: the menus are not built; no login rewards");
        return objects;
    }

    const UI::Factory::PopUp popUp =
        UI::Factory::MakePopUp(world, "LoginRewardsPanel", ui.menuPanel->transform, kCardSize, 20.0f,
                               "LoginRewardsTitle", "DAILY REWARDS");
    GameObject* root = popUp.root;
    auto* controller = root->AddComponent<LoginRewardsController>();
    Engine::Transform* r = root->transform;
    Engine::UI::Image* card = popUp.card;
    Engine::Transform* c = card->transform;
    UI::Factory::MakeLocalizedText(world, "Subtitle", c, Placement::Top(186.0f, {840.0f, 60.0f}),
                                   "LoginRewardsSubtitle", "Come back every day for a new reward!",
                                   {.fontSize = 40.0f, .color = Style::Ink});
    Engine::UI::Button* close = popUp.close;

    GameObject* content =
        UI::Factory::MakeRect(world, "Content", c, Placement::Top(560.0f, {880.0f, 620.0f}));
    // The grid places its children itself, so tiles put under content need no positions of their
    // own. The column count is fixed, and further tiles add rows downwards.
    auto* grid = content->AddComponent<TileGridLayout>();
    grid->cellSize = kTileSize;
    grid->spacing = {20.0f, 30.0f};
    grid->constraint = Engine::UI::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 4;
    grid->childAlignment = Engine::UI::TextAnchor::UpperCenter;

    // The countdown, the claim button and the all-claimed text are all placed 230 units from the
    // card's bottom and would cover each other if shown together. Each is handed to the controller
    // so that it can be switched separately.
    const UI::Factory::Countdown countdown =
        UI::Factory::MakeCountdown(world, "TimeRemaining", c, Placement::Bottom(230.0f, {620.0f, 170.0f}),
                                   "LoginRewardsNextIn", "Next reward in", 40.0f, 72.0f);
    Engine::UI::Image* timer = countdown.box;
    Text* time = countdown.time;
    Engine::UI::Button* claim = UI::Factory::MakeButton(world, "ClaimButton", c,
                                                        Placement::Bottom(230.0f, {520.0f, 160.0f}), "Claim");
    UI::Factory::LocalizeLabel(*claim, "Claim", "Claim");
    Text* allClaimed = UI::Factory::MakeLocalizedText(
        world, "AllClaimed", c, Placement::Bottom(230.0f, {860.0f, 170.0f}), "LoginRewardsAllClaimed",
        "All rewards claimed!", {.fontSize = 60.0f, .color = Style::Teal, .bold = true});

    // These fields must be set before the root is activated below, because the controller builds
    // its tiles as it wakes.
    controller->mainMenu = menus.mainMenu;
    controller->loginRewardsData = LoginRewardsData::Load(world);
    controller->closeButton = close;
    controller->claimButton = claim;
    // Parented to the panel's root rather than to content, so the template does not take a cell in
    // the grid.
    controller->loginRewardItem = MakeTileTemplate(world, r);
    controller->contentParent = content;
    controller->allRewardsClaimedText = allClaimed;
    controller->timeRemainingText = time;
    // The whole box, caption included, while timeRemainingText is only the changing time inside
    // it.
    controller->timeRemainingRect = timer->gameObject;
    controller->card = card->gameObject;

    // May be null. The panel is then still built and woken, only without a menu button, and the
    // settings handler and the returned objects carry a null button.
    Engine::UI::Button* button = menus.FeatureButton("LoginRewards", "BuildLoginRewardObjects", "the panel");
    if (button) {
        controller->loginRewardsButton = button;
        controller->loginRewardsButtonText =
            UI::PrepareFeatureButton(world, *button, "LoginRewardsButton", "DAILY");
    }
    // The copied tiles carry the old words until they are built again.
    world.Get<Engine::Localization>().languageChanged.Subscribe([controller] { controller->BuildTiles(); },
                                                                controller);

    root->SetActive(true);  // wakes the controller, which builds the tiles and hides the panel again
    settingsHandler.loginReward = root;
    settingsHandler.loginRewardButton = button ? button->gameObject : nullptr;
    RegisterLoginRewardsCommands(world);
    objects.controller = controller;
    objects.menuButton = button;
    return objects;
}

}  // namespace Daily
