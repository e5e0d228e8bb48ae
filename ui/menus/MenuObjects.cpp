/*
 * Builds the menus in code under the shell's casual menu panel: the main menu, its side panels,
 * the bottom bar, the top layer and the settings; the gameplay panel goes beside it on the canvas.
 * BuildMenuObjects makes each panel inactive, fills its references, activates it and then sets
 * whether it starts shown or hidden. The result is a MenuObjects whose feature buttons start
 * disabled; a later builder fetches one with FeatureButton and turns it on with
 * PrepareFeatureButton.
 */
#include "ui/menus/MenuObjects.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "ui/UIManager.h"
#include "ui/UiFactory.h"
#include "ui/components/LocalizedText.h"
#include "ui/menus/BottomMenuButton.h"
#include "ui/menus/BottomMenuController.h"
#include "ui/menus/GameplayPanel.h"
#include "ui/menus/MainMenu.h"
#include "ui/menus/MenuPanel.h"
#include "ui/panels/CasualMenuPanel.h"
#include "ui/panels/SettingsPanel.h"

namespace {
// The game's own settings file: the privacy-policy address the settings panel opens.
struct GameSettingsRecord {
    std::string privacyPolicyUrl;
};
}  // namespace

MM_REFLECT(GameSettingsRecord, "GameSettingsRecord") {
    type.Field("privacyPolicyUrl", &GameSettingsRecord::privacyPolicyUrl);
}

namespace UI {

namespace {

using Factory::Placement;

// The reference width of the layout. Side and the tab widths are worked out from it, so the sizes
// in these builders are in its units and not in pixels of the device.
constexpr float kCanvasWidth = 1080.0f;
constexpr float kBarHeight = MenuLayout::BarHeight;
constexpr float kSelectedTabWidth = 300.0f;
constexpr const char* kSettingsResource = "Data/Settings";

// A panel object filling `parent`, inactive while it is built so that its Awake sees its fields.
template <class P>
P* MakePanel(Engine::World& world, const char* name, Engine::Transform* parent, int order = 0) {
    Engine::GameObject* go = Factory::MakeRect(world, name, parent, Placement::Stretch());
    // The object is still inactive on return. The caller has to fill the panel's fields and then
    // activate it, as BuildMenuObjects does for the menu panels in one loop and for the gameplay
    // panel on its own.
    go->SetActive(false);
    go->AddComponent<Engine::UI::CanvasGroup>();
    P* panel = go->AddComponent<P>();
    panel->order = order;
    return panel;
}

// Places a box against one side of the reference width, measured from the top centre and not from
// the screen's edge, so on a wider canvas it keeps its distance from the middle. The box's outer
// edge ends ColumnMargin inside the width: a 140 wide box on the right gets x = 540 - 70 -
// ColumnMargin, on the left the same value negated. The pivot is the middle, so `fromTop` reaches
// to the box's centre.
Placement Side(bool left, float fromTop, glm::vec2 size) {
    const float x = (kCanvasWidth * 0.5f - size.x * 0.5f - MenuLayout::ColumnMargin) * (left ? -1.0f : 1.0f);
    return {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {x, -fromTop}, size};
}

// A column of buttons hanging from `fromTop` at one side of the reference width: its shown children
// stack from the top, `spacing` apart, each keeping its own size.
Engine::Transform* MakeColumn(Engine::World& world, const char* name, Engine::Transform* parent, bool left,
                              float fromTop, float width, float spacing) {
    // Side measures to the centre, so half the height is added to make `fromTop` the column's top
    // edge: with 400 the centre lies at 800 and the column spans 400 to 1200. The height is only
    // room for the stack; it does not stretch the children.
    const float height = 800.0f;
    Placement place = Side(left, fromTop + height * 0.5f, {width, height});
    Engine::GameObject* column = Factory::MakeRect(world, name, parent, place);
    auto* group = column->AddComponent<Engine::UI::VerticalLayoutGroup>();
    group->spacing = spacing;
    group->childAlignment = Engine::UI::TextAnchor::UpperCenter;
    // With control and expansion both off, the group only positions the buttons. Turning either on
    // would let it override the sizes the callers give in their placements.
    group->childControlWidth = false;
    group->childControlHeight = false;
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    return column->transform;
}

// A rewarded offer: a coloured button with its name and a small "AD" badge standing on its top-right
// corner (clear of the name, within the button's width).
Engine::UI::Button* MakeOffer(Engine::World& world, const char* name, Engine::Transform* parent,
                              const Placement& placement, const char* label, glm::vec4 color) {
    Engine::UI::Button* button = Factory::MakeButton(world, name, parent, placement, label, color);
    // The badge's bottom right corner is pinned near the button's top right one: 8 units in from
    // the side and 16 below the top edge. Of its 60 units of height, 44 therefore stand above the
    // button. On a 240 wide button it covers 136 to 232 across.
    Engine::UI::Image* badge = Factory::MakeImage(
        world, "AdBadge", button->transform,
        {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {-8.0f, -16.0f}, {96.0f, 60.0f}}, Style::DeepTeal, 24.0f);
    Factory::MakeText(world, "Text", badge->transform, Placement::Stretch(), "AD",
                      {.fontSize = 40.0f, .color = Style::White, .bold = true});
    return button;
}

// Blocks clicks and dims the face. Only the alpha changes, so the button keeps its colour and
// PrepareFeatureButton can bring the look back by setting the alpha to 1.
void Disable(Engine::UI::Button* button) {
    button->interactable = false;
    if (auto* image = button->gameObject->GetComponent<Engine::UI::Image>()) image->color.a = 0.45f;
}

// Builds one tab of the bottom bar and hands its parts to a BottomMenuButton. The tab and its mask
// start at the same `startWidth`; the component also receives the wider width of a selected tab.
// No click action is attached here.
BottomMenuButton* MakeTab(Engine::World& world, Engine::Transform* bar, const char* name, Icons::Icon glyph,
                          const char* label, float startWidth) {
    Engine::GameObject* tab =
        Factory::MakeRect(world, name, bar, Placement::Centered({0, 0}, {startWidth, kBarHeight}));
    auto* element = tab->AddComponent<Engine::UI::LayoutElement>();
    // The bar's layout group controls the width of its children, so the tab's width comes from
    // this preferred width and not from the rect made above. The tab has to carry a LayoutElement
    // for that reason.
    element->preferredWidth = startWidth;
    Engine::GameObject* maskObject = Factory::MakeRect(world, "Mask", tab->transform, Placement::Stretch());
    auto* mask = maskObject->AddComponent<Engine::UI::LayoutElement>();
    mask->preferredWidth = startWidth;
    // The whole tab is the touch area.
    Engine::UI::Image* hit =
        Factory::MakeImage(world, "Button", tab->transform, Placement::Stretch(), Style::Clear, 0.0f, true);
    auto* button = hit->gameObject->AddComponent<Engine::UI::Button>();
    Engine::UI::Image* icon = Factory::MakeCircle(
        world, "Icon", tab->transform, Placement::Centered({0.0f, 0.0f}, {120.0f, 120.0f}), Style::LightTeal);
    Factory::MakeIcon(world, "Glyph", icon->transform, Placement::Centered({0.0f, 0.0f}, {84.0f, 84.0f}),
                      glyph, Style::DeepTeal);
    Engine::UI::Text* text =
        Factory::MakeText(world, "Label", tab->transform, Placement::Bottom(40.0f, {280.0f, 60.0f}), label,
                          {.fontSize = 44.0f, .color = Style::White, .bold = true});
    // Switched off only while the component is added and filled, so that it wakes with all its
    // references set. Unlike MakePanel, this function switches the object on again itself.
    tab->SetActive(false);
    auto* component = tab->AddComponent<BottomMenuButton>();
    component->button = button;
    component->mask = mask;
    component->layoutElement = element;
    component->rectTransform = Engine::UI::RectTransform::Of(*tab);
    component->infoText = text;
    component->icon = Engine::UI::RectTransform::Of(*icon->gameObject);
    component->preferredWidth = kSelectedTabWidth;
    tab->SetActive(true);
    return component;
}

// Builds the settings panel from back to front: the dimmed background, the card, then the controls
// on the card. It only creates the controls and hands them to the panel's fields; what they do is
// left to SettingsPanel. The panel comes back inactive, and BuildMenuObjects wakes it together
// with the others.
Panels::SettingsPanel* MakeSettings(Engine::World& world, Engine::Transform* parent) {
    auto* panel = MakePanel<Panels::SettingsPanel>(world, "SettingsPanel", parent);
    Engine::Transform* root = panel->transform;
    Factory::MakeImage(world, "Background", root, Placement::Stretch(), Style::Dim, 0.0f, true);
    Engine::UI::Image* card = Factory::MakeImage(
        world, "Card", root, Placement::Centered({0.0f, 60.0f}, {880.0f, 1300.0f}), Style::White, 64.0f);
    Engine::Transform* c = card->transform;
    Factory::MakeText(world, "Title", c, Placement::Top(110.0f, {800.0f, 120.0f}), "SETTINGS",
                      {.fontSize = Style::HeadingSize, .color = Style::Teal, .bold = true});
    // The switches stand in a column anchored to the card, below its title.
    Engine::GameObject* column = Factory::MakeRect(
        world, "Switches", c, {{0.0f, 0.46f}, {1.0f, 0.86f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-240.0f, 0.0f}});
    // The column is 880 - 240 = 640 wide and 0.4 * 1300 = 520 high. Four switches of 115 with
    // three gaps of 20 fill that height exactly: 460 + 60. A fifth would not fit even at the
    // minimum height of 90, since 450 + 80 = 530, so adding one means changing the column's
    // anchors too.
    auto* layout = column->AddComponent<Engine::UI::VerticalLayoutGroup>();
    layout->spacing = 20.0f;
    layout->childAlignment = Engine::UI::TextAnchor::UpperCenter;
    layout->childControlWidth = true;
    layout->childControlHeight = true;
    layout->childForceExpandWidth = true;
    layout->childForceExpandHeight = false;
    struct Switch {
        const char* name;
        const char* label;
    };
    // Sizes the table and both arrays. The panel's fields are assigned from these arrays by index
    // further down, so a switch that is added or moved in the table needs the same change in those
    // assignments.
    constexpr int kSwitches = 4;
    Engine::UI::Button* buttons[kSwitches] = {};
    Engine::UI::Image* icons[kSwitches] = {};
    const Switch switches[kSwitches] = {{"VibrationButton", "VIBRATION"},
                                        {"SoundButton", "SOUND"},
                                        {"LargeTextButton", "LARGER TEXT"},
                                        {"ReducedShakeButton", "LESS SHAKE"}};
    for (int i = 0; i < kSwitches; ++i) {
        buttons[i] = Factory::MakeButton(world, switches[i].name, column->transform,
                                         Placement::Centered({0.0f, 0.0f}, {640.0f, 115.0f}), "");
        auto* element = buttons[i]->gameObject->AddComponent<Engine::UI::LayoutElement>();
        element->preferredHeight = 115.0f;
        element->minHeight = 90.0f;
        element->flexibleHeight = 0.0f;
        // The name must stay clear of the track. On a 640 wide button it spans 35 to 425 (390
        // wide, its centre 90 left of the middle), while the track spans 445 to 605, which leaves
        // 20 units between them.
        Factory::MakeText(world, "Name", buttons[i]->transform,
                          {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-90.0f, 0.0f}, {-250.0f, 0.0f}},
                          switches[i].label, {.fontSize = 52.0f, .color = Style::White, .bold = true});
        // A switch: the knob slides along its track to the side of the state (right is on).
        Engine::UI::Image* track =
            Factory::MakeImage(world, "Track", buttons[i]->transform,
                               {{1.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {-115.0f, 0.0f}, {160.0f, 80.0f}},
                               {0.0f, 0.0f, 0.0f, 0.25f}, 40.0f);
        // The knob is 68 across in a track 80 high, so 6 units of the track show above and below
        // it. It is built in the middle of the track and goes to the panel as the image of its
        // button.
        icons[i] = Factory::MakeCircle(world, "Icon", track->transform,
                                       Placement::Centered({0.0f, 0.0f}, {68.0f, 68.0f}), Style::White);
    }
    // The graphics level: a label and a drop-down of the three levels (the option index is the level).
    Factory::MakeText(world, "GraphicsLabel", c, Placement::Centered({-170.0f, -130.0f}, {300.0f, 120.0f}),
                      "GRAPHICS", {.fontSize = 56.0f, .color = Style::Teal, .bold = true});
    Engine::UI::Image* dropImage = Factory::MakeImage(
        world, "GraphicsDropdown", c, Placement::Centered({150.0f, -130.0f}, {340.0f, 120.0f}), Style::Teal,
        40.0f, true);
    auto* dropdown = dropImage->gameObject->AddComponent<Engine::UI::Dropdown>();
    dropdown->targetGraphic = dropImage;
    dropdown->captionText = Factory::MakeText(world, "Label", dropImage->transform, Placement::Stretch(), "",
                                              {.fontSize = 52.0f, .color = Style::White, .bold = true});
    dropdown->itemHeight = 110.0f;
    dropdown->itemFontSize = 48.0f;
    dropdown->listColor = Style::White;
    dropdown->listFrameWidth = 6.0f;
    dropdown->listFrameColor = Style::Teal;
    // The caption leaves room for the arrow that says the button opens a list.
    if (auto* caption = dropdown->captionText.Get())
        Factory::Place(*Engine::UI::RectTransform::Of(*caption->gameObject),
                       {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-30.0f, 0.0f}, {-60.0f, 0.0f}});
    Engine::UI::Image* arrow = Factory::MakeIcon(
        world, "Arrow", dropImage->transform,
        {{1.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {-42.0f, 0.0f}, {44.0f, 44.0f}}, Icons::Icon::Upgrade);
    // Half a turn lets the Upgrade glyph serve as the list's arrow, so no icon of its own is
    // needed.
    arrow->transform->SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    dropdown->itemSelectedColor = Style::LightTeal;
    dropdown->itemTextColor = Style::Ink;
    dropdown->AddOptions({"LOW", "MEDIUM", "HIGH"});
    // Set after the options are added, because the value is an index into them: 1 is MEDIUM.
    // Setting it without notice keeps listeners of the drop-down from taking this for a choice of
    // the player.
    dropdown->SetValueWithoutNotify(1);
    panel->graphicsDropdown = dropdown;
    Engine::UI::Button* privacy = Factory::MakeButton(world, "PrivacyPolicyButton", c,
                                                      Placement::Centered({0.0f, -300.0f}, {640.0f, 130.0f}),
                                                      "PRIVACY POLICY", Style::Teal);
    Engine::UI::Button* back =
        Factory::MakeButton(world, "BackButton", c, Placement::Bottom(110.0f, {420.0f, 140.0f}), "BACK");
    panel->vibrationButton = buttons[0];
    panel->vibrationButtonImage = icons[0];
    panel->audioButton = buttons[1];
    panel->audioButtonImage = icons[1];
    panel->largeTextButton = buttons[2];
    panel->largeTextButtonImage = icons[2];
    panel->reducedShakeButton = buttons[3];
    panel->reducedShakeButtonImage = icons[3];
    panel->privacyPolicyButton = privacy;
    panel->backButton = back;
    panel->activeColor = Style::Gold;
    GameSettingsRecord record;
    // The panel is built whether or not the address is found. If the load fails, the panel's
    // address stays as it was; if the file loads without one, an error is logged and the empty
    // text is assigned.
    if (world.Get<Engine::Assets>().LoadData(kSettingsResource, record)) {
        if (record.privacyPolicyUrl.empty())
            Engine::Log::Error(kSettingsResource, ": \"privacyPolicyUrl\" missing or not text");
        panel->privacyPolicyUrl = record.privacyPolicyUrl;
    }
    return panel;
}

}  // namespace

// Builds all menus once the UI shell exists, and returns an empty MenuObjects when the shell has
// no menu panel. Call it after the GameManager has its settings, since the feature switches are
// read only here. Besides filling the result it changes what it is given: the shell's title and
// start button move under the main menu, the casual menu learns of the bar and the main menu, and
// `ui.gameplayPanel` may be exchanged.
MenuObjects BuildMenuObjects(Engine::World& world, UiObjects& ui) {
    MenuObjects menus;
    Panels::CasualMenuPanel* casual = ui.menuPanel;
    if (!casual) {
        Engine::Log::Error("BuildMenuObjects: the UI shell has no menu panel; no menus built");
        return menus;
    }
    Engine::Transform* root = casual->transform;
    // May be null, when there is no GameManager or it holds no settings. The tests below then
    // count each feature and the bottom menu as switched on.
    std::shared_ptr<const Game::GameSettings> settings =
        Game::GameManager::Instance ? Game::GameManager::Instance->gameSettings : nullptr;

    // ---------------------------------------------------------------- main menu and its side panels
    auto* mainMenu = MakePanel<MainMenu>(world, "MainMenu", root, 2);
    Engine::Transform* menuRoot = mainMenu->transform;
    // The menu's own title and start button slide with the main menu.
    for (const char* name : {"Title", "StartButton"})
        if (Engine::Transform* child = root->Find(name)) child->SetParent(menuRoot, false);
    // The level strip shares the top row with the settings button, clear of it.
    Engine::GameObject* strip = Factory::MakeRect(
        world, "ProgressStrip", menuRoot, Placement::Top(MenuLayout::TopRowFromTop, {720.0f, 190.0f}));
    // Only the place for the strip is made here. The strip itself comes from above the UI layer,
    // so the main menu's `bossUI` is still empty when this function returns.
    menus.progressStripParent = strip->transform;
    // Left of the upgrade grid: the factory (a plain button: it opens without an ad) and the two
    // rewarded offers, stacked as they are shown.
    Engine::Transform* offers = MakeColumn(world, "OfferColumn", menuRoot, true, MenuLayout::ColumnsFromTop,
                                           MenuLayout::SideColumnWidth, 30.0f);
    const glm::vec2 offerSize{MenuLayout::SideColumnWidth, 150.0f};
    mainMenu->arcadeButton = Factory::MakeButton(
        world, "ArcadeButton", offers, Placement::Centered({0, 0}, offerSize), "FACTORY", Style::Teal);
    // MainMenu::Start subscribes the two offers but not this button, so its click is wired here.
    // The handler holds a Ref and tests it before the call instead of keeping a bare pointer to
    // the menu.
    mainMenu->arcadeButton->onClick.Subscribe([m = Engine::Ref<MainMenu>(mainMenu)] {
        if (m) m->OpenArcade();
    });
    mainMenu->doubleFire =
        MakeOffer(world, "DoubleFireButton", offers, Placement::Centered({0, 0}, offerSize), "2X FIRE",
                  {0.93f, 0.38f, 0.16f, 1.0f});
    mainMenu->goldenFire = MakeOffer(world, "GoldenFireButton", offers,
                                     Placement::Centered({0, 0}, offerSize), "GOLD FIRE", Style::GoldDark);

    // Buttons of the features later work brings, in the right-hand column under the settings button.
    struct Feature {
        const char* name;
        const char* label;
        bool on;
    };
    // The first text is the key under which FeatureButton finds the button; the object's own name
    // gets "Button" appended. "SpinWheel" is thus the key of the object "SpinWheelButton".
    // Renaming an entry breaks the lookup of the builder that asks for it.
    const Feature features[] = {
        {"DailyMissions", "TASKS", !settings || settings->isDailyRewardActive},
        {"LoginRewards", "DAILY", !settings || settings->isLoginRewardActive},
        {"SpinWheel", "SPIN", !settings || settings->isWheelOfFortuneActive},
        {"Leaderboard", "RANK", !settings || settings->isLeaderboardActive},
    };
    // Right of the upgrade grid, stacked as they are switched on.
    Engine::Transform* featureColumn =
        MakeColumn(world, "FeatureColumn", menuRoot, false, MenuLayout::ColumnsFromTop,
                   MenuLayout::FeatureColumnWidth, 20.0f);
    for (const Feature& f : features) {
        Engine::UI::Button* b = Factory::MakeButton(
            world, std::string(f.name) + "Button", featureColumn,
            Placement::Centered({0, 0}, {MenuLayout::FeatureColumnWidth, 120.0f}), f.label, Style::Teal);
        // Each button waits dimmed and without a click action until its feature is built. One that
        // is switched off in the settings is hidden but still entered in the map, so a builder can
        // fetch and prepare it without an error; PrepareFeatureButton does not show it.
        Disable(b);
        b->gameObject->SetActive(f.on);
        menus.featureButtons[f.name] = b;
    }

    // The panels' orders match the places of their tabs in the bar, counted from zero: inventory
    // 1, main menu 2, upgrades 3.
    auto* upgradePanel = MakePanel<UIPanel>(world, "UpgradePanel", root, 3);
    auto* inventoryPanel = MakePanel<UIPanel>(world, "InventoryPanel", root, 1);
    for (UIPanel* side : {upgradePanel, inventoryPanel}) {
        Factory::MakeImage(world, "Background", side->transform, Placement::Stretch(), Style::Teal, 0.0f,
                           true);
        Factory::MakeText(
            world, "Title", side->transform, Placement::Top(330.0f, {960.0f, 140.0f}),
            side == upgradePanel ? "UPGRADES" : "INVENTORY",
            {.fontSize = Style::TitleSize, .color = Style::White, .bold = true, .outlineWidth = 4.0f});
    }
    // The skins live in the inventory; their button, under what the player holds, waits there for the
    // skin selection.
    Engine::UI::Button* skins =
        Factory::MakeButton(world, "SkinsButton", inventoryPanel->transform,
                            Placement::Bottom(kBarHeight + 130.0f, {560.0f, 170.0f}), "SKINS");
    Disable(skins);
    // Kept in the same map as the column's buttons, so the skin selection finds it by key although
    // it stands in another panel.
    menus.featureButtons["Skins"] = skins;

    // ---------------------------------------------------------------- bottom menu
    Engine::UI::Image* bar =
        Factory::MakeImage(world, "BottomMenu", root,
                           {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, kBarHeight}},
                           Style::DeepTeal, 0.0f, true);
    // Widths come from each tab's preferred width and are not stretched, so a tab can widen when
    // it is selected. Heights are controlled and expanded, so each tab fills the bar from top to
    // bottom.
    auto* layout = bar->gameObject->AddComponent<Engine::UI::HorizontalLayoutGroup>();
    layout->childControlWidth = true;
    layout->childControlHeight = true;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = true;
    // On a screen wider than the reference the tabs keep their widths, centred in the bar.
    layout->childAlignment = Engine::UI::TextAnchor::MiddleCenter;
    // Four tabs share what the selected one leaves: (1080 - 300) / 4 = 195, and 4 * 195 + 300
    // fills the width again. All five are built at 195, so the row is only 975 wide until one is
    // selected.
    const float startWidth = (kCanvasWidth - kSelectedTabWidth) / 4.0f;
    Engine::UI::Image* pivot =
        Factory::MakeImage(world, "Pivot", bar->transform, Placement::Stretch(), Style::Teal, 36.0f);
    // Without this the layout group would treat the pivot as a sixth tab and give it a slot of its
    // own. It is made before the tabs so that it lies behind them.
    pivot->gameObject->AddComponent<Engine::UI::LayoutElement>()->ignoreLayout = true;
    BottomMenuButton* shopTab =
        MakeTab(world, bar->transform, "ShopTab", Icons::Icon::Shop, "SHOP", startWidth);
    BottomMenuButton* inventoryTab =
        MakeTab(world, bar->transform, "InventoryTab", Icons::Icon::Inventory, "INVENTORY", startWidth);
    // The menu's tab is the way home; PLAY is the start button's word alone.
    BottomMenuButton* menuTab =
        MakeTab(world, bar->transform, "MenuTab", Icons::Icon::Home, "HOME", startWidth);
    BottomMenuButton* upgradeTab =
        MakeTab(world, bar->transform, "UpgradeTab", Icons::Icon::Upgrade, "UPGRADE", startWidth);
    BottomMenuButton* eventTab =
        MakeTab(world, bar->transform, "EventTab", Icons::Icon::Event, "EVENT", startWidth);
    // The shop and the events open screens that later work brings.
    Disable(shopTab->button.Get());
    Disable(eventTab->button.Get());
    // Inactive while the controller is added and filled, so that it wakes with its panels and tabs
    // set. The bar comes back on only after those panels have been woken and hidden.
    bar->gameObject->SetActive(false);
    auto* bottom = bar->gameObject->AddComponent<BottomMenuController>();
    bottom->mainMenu = mainMenu;
    bottom->inventoryPanel = inventoryPanel;
    bottom->upgradePanel = upgradePanel;
    bottom->shopButton = shopTab;
    bottom->inventoryButton = inventoryTab;
    bottom->menuButton = menuTab;
    bottom->upgradeButton = upgradeTab;
    bottom->eventButton = eventTab;
    bottom->pivot = Engine::UI::RectTransform::Of(*pivot->gameObject);
    casual->menuButtonLayout = bar->gameObject;
    casual->mainMenu = mainMenu;

    // ---------------------------------------------------------------- settings
    auto* topLayer = MakePanel<Panels::MenuPanel>(world, "TopLayer", root);
    Engine::UI::Button* settingsButton =
        Factory::MakeButton(world, "SettingsButton", topLayer->transform,
                            Side(false, MenuLayout::TopRowFromTop, {140.0f, 140.0f}), "", Style::Teal);
    Factory::MakeIcon(world, "Glyph", settingsButton->transform,
                      Placement::Centered({0.0f, 0.0f}, {96.0f, 96.0f}), Icons::Icon::Settings);
    // Made after the bar and the top layer under the same root, so that the open settings lie over
    // both.
    Panels::SettingsPanel* settingsPanel = MakeSettings(world, root);
    topLayer->settingsButton = settingsButton;
    topLayer->settingsPanel = settingsPanel;

    // Wakes the panels only now that the buttons and the references between them are in place; the
    // top layer, for instance, needs both its button and the settings panel. The calls that show
    // or hide them come afterwards, so they act on panels that have already had their Awake.
    for (Engine::GameObject* go : {mainMenu->gameObject, upgradePanel->gameObject, inventoryPanel->gameObject,
                                   topLayer->gameObject, settingsPanel->gameObject})
        go->SetActive(true);
    upgradePanel->HidePanel(false);
    inventoryPanel->HidePanel(false);
    topLayer->ShowPanel();
    // MainMenu wakes above; the casual menu shows it with itself.
    mainMenu->HidePanel(false);
    bar->gameObject->SetActive(true);
    // Follows the activation above, so the controller is awake when it is told to disable its
    // panel.
    if (settings && !settings->isBottomMenuActive) bottom->DisablePanel();

    // ---------------------------------------------------------------- gameplay panel
    Engine::Transform* canvas = casual->transform->Parent();
    auto* gameplay = MakePanel<Panels::GameplayPanel>(world, "GameplayPanel", canvas);
    Engine::UI::Image* value =
        Factory::MakeImage(world, "Value", gameplay->transform, Placement::Top(300.0f, {520.0f, 150.0f}),
                           {0.0f, 0.0f, 0.0f, 0.35f}, 60.0f);
    // "$0" stands only until SetStartValue writes the level's start value.
    gameplay->maskValueText =
        Factory::MakeText(world, "Text", value->transform, Placement::Stretch(), "$0",
                          {.fontSize = 96.0f, .color = Style::White, .bold = true, .outlineWidth = 4.0f});
    gameplay->valueParent = value->gameObject;
    // The level number above the value: a caption and the number, which a level text setter keeps; a
    // word's space (22 units) separates the two.
    Engine::UI::Image* levelBox =
        Factory::MakeImage(world, "Level", gameplay->transform, Placement::Top(178.0f, {380.0f, 76.0f}),
                           {0.0f, 0.0f, 0.0f, 0.35f}, 38.0f);
    const Factory::TextLook levelLook{.fontSize = 54.0f, .color = Style::White, .bold = true};
    Factory::TextLook captionLook = levelLook;
    captionLook.alignment = Engine::UI::TextAnchor::MiddleRight;
    Factory::MakeLocalizedText(world, "Caption", levelBox->transform,
                               {{0.0f, 0.0f}, {0.6f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}},
                               "Level", "LEVEL", captionLook);
    Factory::TextLook numberLook = levelLook;
    numberLook.alignment = Engine::UI::TextAnchor::MiddleLeft;
    // Gives the 22 units of space: the caption ends at 0.6 * 380 = 228, and the number's box is
    // 152 - 28 = 124 wide around 312, so it starts at 250. It ends at 374, 6 units inside the
    // frame. Changing the frame's width or the 0.6 split shifts these figures.
    gameplay->levelText = Factory::MakeText(
        world, "Number", levelBox->transform,
        {{0.6f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {8.0f, 0.0f}, {-28.0f, 0.0f}}, "", numberLook);
    // The two offers mirror each other at the sides of the run's view, their centres 540 - 120 -
    // ColumnMargin from the middle. Unlike those of the main menu they stand in no column, so
    // hiding one does not move the other.
    gameplay->doubleFire =
        MakeOffer(world, "DoubleFireButton", gameplay->transform, Side(true, 520.0f, {240.0f, 150.0f}),
                  "2X FIRE", {0.93f, 0.38f, 0.16f, 1.0f});
    gameplay->goldenFire = MakeOffer(world, "GoldenFireButton", gameplay->transform,
                                     Side(false, 520.0f, {240.0f, 150.0f}), "GOLD FIRE", Style::GoldDark);
    gameplay->gameObject->SetActive(true);
    gameplay->HidePanel(false);
    // When the shell already has a gameplay panel and a manager, the new panel has to take its
    // place through the manager. `ui` is changed only if that succeeds, so it never names a panel
    // the manager refused. With either one absent there is nothing to replace and the panel is
    // just recorded. `menus.gameplayPanel` names the new panel in each case.
    if (ui.gameplayPanel && ui.uiManager) {
        if (ui.uiManager->ReplacePanel(ui.gameplayPanel, gameplay)) ui.gameplayPanel = gameplay;
    } else {
        ui.gameplayPanel = gameplay;
    }

    menus.mainMenu = mainMenu;
    menus.upgradePanel = upgradePanel;
    menus.inventoryPanel = inventoryPanel;
    menus.bottomMenu = bottom;
    menus.menuPanel = topLayer;
    menus.settingsPanel = settingsPanel;
    menus.gameplayPanel = gameplay;
    return menus;
}

// Looks a button up by its map key, such as "Leaderboard", and not by its object's name. A key
// that is absent or holds null logs an error naming the builder and the feature, and gives null,
// so the caller has to test the result before preparing the button.
Engine::UI::Button* MenuObjects::FeatureButton(const std::string& name, const char* builder,
                                               const char* what) const {
    if (auto it = featureButtons.find(name); it != featureButtons.end() && it->second) return it->second;
    Engine::Log::Error(builder, ": the menu has no \"", name, "\" button; ", what, " cannot be opened");
    return nullptr;
}

// Turns a button left by Disable into a working one: it accepts clicks at full alpha, its label
// makes room and is localized, and a gold status line is added. The returned text is empty and is
// the caller's to fill; the click action is the caller's as well. Each call adds another status
// line, so call it once per button.
Engine::UI::Text* PrepareFeatureButton(Engine::World& world, Engine::UI::Button& button, std::string term,
                                       std::string fallback, const FeatureButtonLook& look) {
    button.interactable = true;
    if (auto* face = button.gameObject->GetComponent<Engine::UI::Image>()) face->color.a = 1.0f;
    if (Engine::Transform* label = button.transform->Find("Label")) {
        // The label takes the button from the share `labelBottom` up to the top, and the status
        // line below takes it from the bottom up to `statusTop`. With labelBottom 0.4 a button 120
        // high gives its label the upper 72 units. The -16 leaves 8 units free at each side.
        Factory::Place(
            *Engine::UI::RectTransform::Of(*label->gameObject),
            {{0.0f, look.labelBottom}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, look.labelOffset}, {-16.0f, 0.0f}});
        if (auto* text = label->gameObject->GetComponent<Engine::UI::Text>()) {
            text->fontSize = look.labelSize;
            // Zero or less means the look sets no minimum, and the text keeps the one it has.
            if (look.labelMinSize > 0.0f) text->minFontSize = look.labelMinSize;
            Localize(*text, std::move(term), std::move(fallback));
        }
    }
    // Made even when the button has no "Label" child, so the caller gets its status text in either
    // case.
    return Factory::MakeText(
        world, look.statusName, button.transform,
        {{0.0f, 0.0f}, {1.0f, look.statusTop}, {0.5f, 0.5f}, {0.0f, look.statusOffset}, {-16.0f, 0.0f}}, "",
        {.fontSize = look.statusSize, .color = Style::Gold, .bold = true});
}

}  // namespace UI
