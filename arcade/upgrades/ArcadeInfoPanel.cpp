// The upgrade info panel: the controller, its tabs and its rows.

#include <algorithm>
#include <cctype>

#include "arcade/TutorialEventManager.h"
#include "arcade/upgrades/ArcadeInfoPanelController.h"
#include "arcade/upgrades/ArcadeInfoPanelItem.h"
#include "arcade/upgrades/ArcadeUpgradeData.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/StoreTransaction.h"
#include "meta/BigNumberConverter.h"
#include "meta/CurrencySaveController.h"
#include "ui/Icons.h"

namespace UPS = ArcadeIdle::Upgrade::Scripts;

// Sells arcade upgrades through a three-tab shop that is shown and hidden by a canvas group rather
// than by deactivating it. A group announced on the event bus is kept by the tab whose type
// matches, which makes one row per kind through its row factory. SetData fills a row before Init
// wires it, so it holds a kind and a price before its first event. A click spends the money and
// raises the level in one store transaction, then the static `upgraded` event makes wired rows
// reread their groups. Currency events only recheck whether the price is covered.
MM_REFLECT(UPS::ArcadeInfoPanelController, "ArcadeInfoPanelController") {
    using T = UPS::ArcadeInfoPanelController;
    type.Base<Engine::Component>()
        .Field("canvasGroup", &T::canvasGroup)
        .Field("quitButton", &T::quitButton)
        .Field("playerPanelButton", &T::playerPanelButton)
        .Field("producerPanelButton", &T::producerPanelButton)
        .Field("workerPanelButton", &T::workerPanelButton)
        .Field("playerPanel", &T::playerPanel)
        .Field("producerPanel", &T::producerPanel)
        .Field("workerPanel", &T::workerPanel);
}

// The row factory `arcadeInfoPanelItem` is a std::function and is not among these fields, so it
// has to be assigned from code.
MM_REFLECT(UPS::ArcadeUpgradeSubPanel, "ArcadeUpgradeSubPanel") {
    using T = UPS::ArcadeUpgradeSubPanel;
    type.Base<Engine::Component>()
        .Field("parent", &T::parent)
        .Field("panelType", &T::panelType)
        .Field("scrollRect", &T::scrollRect);
}

// Despite their names, the two button sprite fields hold colours that tint the button's image.
MM_REFLECT(UPS::ArcadeInfoPanelItem, "ArcadeInfoPanelItem") {
    using T = UPS::ArcadeInfoPanelItem;
    type.Base<Engine::Component>()
        .Field("upgradeButton", &T::upgradeButton)
        .Field("levelText", &T::levelText)
        .Field("parentNameText", &T::parentNameText)
        .Field("upgradeNameText", &T::upgradeNameText)
        .Field("oldValueText", &T::oldValueText)
        .Field("increasedText", &T::increasedText)
        .Field("priceText", &T::priceText)
        .Field("icon", &T::icon)
        .Field("defaultButtonSprite", &T::defaultButtonSprite)
        .Field("freeButtonSprite", &T::freeButtonSprite);
}

namespace ArcadeIdle::Upgrade::Scripts {

Engine::Event<> ArcadeInfoPanelItem::upgraded;
Engine::Event<Upgradeable::ArcadeUpgradeType> ArcadeInfoPanelItem::upgradedType;
MM_STATIC_RESET(ArcadeInfoPanelItem::upgraded);
MM_STATIC_RESET(ArcadeInfoPanelItem::upgradedType);

namespace {

using Tutorial = ::ArcadeIdle::Scripts::Managers::TutorialEventManager;

float Balance() {
    return Casual::Scripts::CurrencySaveController::GetCurrentAmount(Game::CurrencyType::ArcadeMoney);
}

// Skips a label that is not set, so a row layout may leave out labels it does not need.
void SetText(const Engine::Ref<Engine::UI::Text>& ref, const std::string& text) {
    if (Engine::UI::Text* t = ref.Get()) t->text = text;
}

}  // namespace

// ---------------------------------------------------------------- controller

void ArcadeInfoPanelController::Awake() {
    // An assigned group wins; otherwise the one on this object is used. With neither, ShowPanel
    // and HidePanel still change `_isShown` but nothing on screen.
    if (!canvasGroup) canvasGroup = GetComponent<Engine::UI::CanvasGroup>();
    if (!canvasGroup)
        Engine::Log::Error("ArcadeInfoPanelController '", gameObject->Path(),
                           "': no canvas group; the panel cannot hide");
    const std::pair<Engine::Ref<Engine::UI::Button>*, Engine::Ref<ArcadeUpgradeSubPanel>*> tabs[] = {
        {&playerPanelButton, &playerPanel},
        {&producerPanelButton, &producerPanel},
        {&workerPanelButton, &workerPanel}};
    for (const auto& [button, tab] : tabs)
        if (Engine::UI::Button* b = button->Get()) {
            // Copied into the handler because the loop's bindings are gone when a click arrives. A
            // tab destroyed by then gives null, which ShowTab ignores.
            Engine::Ref<ArcadeUpgradeSubPanel> target = *tab;
            b->onClick.Subscribe([this, target] { ShowTab(target.Get()); }, this);
        }
    if (Engine::UI::Button* quit = quitButton.Get())
        quit->onClick.Subscribe([this] { HidePanel(); }, this);
    else
        Engine::Log::Error("ArcadeInfoPanelController '", gameObject->Path(), "': quitButton is not set");
    // Every tab stays active until the first show, so that each one wakes and hears the groups.
    _current = playerPanel;
    HidePanel();
}

// Leaves out tabs that are not set, so callers can use each pointer without a null check.
std::vector<ArcadeUpgradeSubPanel*> ArcadeInfoPanelController::Tabs() const {
    std::vector<ArcadeUpgradeSubPanel*> tabs;
    for (const auto* ref : {&playerPanel, &producerPanel, &workerPanel})
        if (ArcadeUpgradeSubPanel* tab = ref->Get()) tabs.push_back(tab);
    return tabs;
}

// Makes `tab` the only active one, builds its rows if needed and recolours the tab buttons. A null
// tab changes nothing, not even `_current`.
void ArcadeInfoPanelController::ShowTab(ArcadeUpgradeSubPanel* tab) {
    if (!tab) return;
    _current = tab;
    // The tab at the front alone is drawn and takes touches; the others keep listening for new groups.
    for (ArcadeUpgradeSubPanel* other : Tabs())
        if (other != tab) other->gameObject->SetActive(false);
    tab->gameObject->SetActive(true);
    tab->ShowPanel();
    const std::pair<const Engine::Ref<Engine::UI::Button>*, const Engine::Ref<ArcadeUpgradeSubPanel>*>
        buttons[] = {{&playerPanelButton, &playerPanel},
                     {&producerPanelButton, &producerPanel},
                     {&workerPanelButton, &workerPanel}};
    // Compares each button's panel with `tab`, so exactly the matching button turns amber and the
    // others go back to teal, whichever was lit before.
    for (const auto& [button, panel] : buttons)
        if (Engine::UI::Button* b = button->Get())
            if (auto* face = b->GetComponent<Engine::UI::Image>())
                face->color = panel->Get() == tab ? glm::vec4(0.96f, 0.72f, 0.18f, 1.0f)
                                                  : glm::vec4(0.06f, 0.36f, 0.42f, 1.0f);
}

void ArcadeInfoPanelController::ShowPanel() {
    _isShown = true;
    transform->SetAsLastSibling();  // over everything else of the HUD
    if (Engine::UI::CanvasGroup* group = canvasGroup.Get()) {
        group->interactable = true;
        group->alpha = 1.0f;
        group->blocksRaycasts = true;
    }
    // Resets the tabs that are not in front too, so switching later in the same showing also
    // starts at the top.
    for (ArcadeUpgradeSubPanel* tab : Tabs())
        tab->ResetPanel();
    // Reopens the tab that was in front when the panel was hidden, and falls back to the player
    // tab if that one no longer exists.
    ShowTab(_current.Get() ? _current.Get() : playerPanel.Get());
}

// Leaves the active state of the tabs alone, so rows keep their subscriptions while hidden, and
// leaves `_current` alone, so the next ShowPanel returns to the same tab.
void ArcadeInfoPanelController::HidePanel() {
    _isShown = false;
    if (Engine::UI::CanvasGroup* group = canvasGroup.Get()) {
        group->interactable = false;
        group->alpha = 0.0f;
        group->blocksRaycasts = false;
    }
}

// ---------------------------------------------------------------- tab

void ArcadeUpgradeSubPanel::Awake() {
    // Subscribes before building: groups already in `_data` get their rows from Init, and those
    // announced afterwards get them straight from AddUpgrade.
    Game::EventManager::ArcadeUpgradeUnlocked.Subscribe(this, &ArcadeUpgradeSubPanel::AddUpgrade);
    Init();
}

void ArcadeUpgradeSubPanel::OnDestroy() {
    Game::EventManager::ArcadeUpgradeUnlocked.Unsubscribe(this, &ArcadeUpgradeSubPanel::AddUpgrade);
}

// Runs its body once; a second pass over `_data` would make every row twice. The flag is set even
// when the factory is missing, so those groups are not tried again.
void ArcadeUpgradeSubPanel::Init() {
    if (_isInit) return;
    CreatePanelItems(_data);
    _isInit = true;
}

// Keeps the raw pointer and hands it on to the rows, so a group must outlive the tab that lists
// it.
void ArcadeUpgradeSubPanel::AddUpgrade(const ArcadeUpgradeData* group) {
    if (!group || group->subPanelType != panelType) return;
    if (std::find(_data.begin(), _data.end(), group) != _data.end()) return;
    _data.push_back(group);
    // Passes only the new group, since the earlier ones already have rows. Before Init the group
    // just waits in `_data`.
    if (_isInit) CreatePanelItems({group});
}

void ArcadeUpgradeSubPanel::CreatePanelItems(const std::vector<const ArcadeUpgradeData*>& groups) {
    // Without a container the rows go directly under the tab itself.
    Engine::Transform* into = parent.Get() ? parent.Get() : transform;
    if (!arcadeInfoPanelItem) {
        if (!groups.empty())
            Engine::Log::Error("ArcadeUpgradeSubPanel '", gameObject->Path(),
                               "': no row template; rows not made");
        return;
    }
    for (const ArcadeUpgradeData* group : groups)
        for (int i = 0; i < static_cast<int>(group->upgradeTypes.size()); ++i) {
            // A group with three kinds gives three rows, with indices 0, 1 and 2. A factory that
            // returns null costs only that row.
            ArcadeInfoPanelItem* row = arcadeInfoPanelItem(*into);
            if (!row) continue;
            row->SetData(group, i);
            row->Init();
            _rows.emplace_back(row);
        }
}

void ArcadeUpgradeSubPanel::ShowPanel() {
    transform->SetAsLastSibling();
    Init();
}

void ArcadeUpgradeSubPanel::ResetPanel() {
    if (Engine::UI::ScrollRect* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(1.0f);
}

// ---------------------------------------------------------------- row

std::string ArcadeInfoPanelItem::GetPrefix(ArcadeUpgradeType type) {
    switch (type) {
        case ArcadeUpgradeType::MoveSpeed:
        case ArcadeUpgradeType::ProductionSpeed:
            return "%";
        case ArcadeUpgradeType::StackSize:
            return "";
        case ArcadeUpgradeType::Value:
            return "$";
    }
    // Reached only by a value outside the cases above, which gets no prefix.
    return "";
}

std::string ArcadeInfoPanelItem::GetPostfix(ArcadeUpgradeType) {
    return "";
}

// Puts the sign before the kind's own prefix: "+%" for MoveSpeed, "+$" for Value and a plain "+"
// for StackSize.
std::string ArcadeInfoPanelItem::GetIncreasePrefix(ArcadeUpgradeType type) {
    return "+" + GetPrefix(type);
}

std::string ArcadeInfoPanelItem::DisplayName(ArcadeUpgradeType type) {
    const std::string_view name = ToString(type);
    std::string spaced;
    for (size_t i = 0; i < name.size(); ++i) {
        // The cast is needed because std::isupper is undefined for negative char values. A name
        // "StackSize" gets its space at index 5 and becomes "Stack Size"; capitals in a row are
        // each split off.
        if (i > 0 && std::isupper(static_cast<unsigned char>(name[i]))) spaced += ' ';
        spaced += name[i];
    }
    return spaced;
}

// Rebuilds the whole row from the group's present state, so it serves both the first fill and each
// refresh. It also ends a free offer, which callers that want to keep one must apply again.
void ArcadeInfoPanelItem::SetData(const ArcadeUpgradeData* group, int index) {
    _data = group;
    _index = index;
    _isFree = false;
    // A null group or an index outside the kinds stops here, with the kind, price and labels left
    // as they were.
    if (!group || index < 0 || index >= static_cast<int>(group->upgradeTypes.size())) return;
    _upgradeType = group->upgradeTypes[index];
    const ArcadeUpgradeType t = _upgradeType;
    if (Engine::UI::Image* picture = icon.Get()) {
        const UI::Icons::Icon painted = UI::Icons::FromName(group->icon);
        // `Count` stands for an unknown icon name; the picture then keeps the sprite it has.
        if (painted != UI::Icons::Icon::Count) picture->sprite = UI::Icons::Get(GetWorld(), painted);
    }
    SetText(parentNameText, group->parentUpgradeName);
    SetText(upgradeNameText, DisplayName(t));
    const std::string value =
        Tools::BigNumberConverter::ConvertBigNumber(group->GetCurrentValue(t), GetPrefix(t), GetPostfix(t));
    Engine::UI::Button* button = upgradeButton.Get();
    if (group->IsMax(t)) {
        // Zero here does not make a purchase possible, because Check and Upgrade both test IsMax
        // as well as the price.
        _price = 0.0f;
        if (button) button->interactable = false;
        SetText(levelText, "Level MAX");
        SetText(priceText, "MAX");
        SetText(oldValueText, value);
        if (Engine::UI::Text* increase = increasedText.Get()) increase->gameObject->SetActive(false);
        return;
    }
    _price = group->GetCurrentPrice(t);
    // An exact match is enough: with a price of 50, a balance of 50 enables the button and 49 does
    // not.
    if (button) button->interactable = Balance() >= _price;
    SetText(priceText, Tools::BigNumberConverter::ConvertBigNumber(_price, "$"));
    SetText(levelText, "Level " + std::to_string(group->GetCurrentLevel(t)));
    SetText(oldValueText, value);
    if (Engine::UI::Text* increase = increasedText.Get()) {
        increase->gameObject->SetActive(true);
        increase->text = Tools::BigNumberConverter::ConvertBigNumber(group->GetIncrease(t),
                                                                     GetIncreasePrefix(t), GetPostfix(t));
    }
}

void ArcadeInfoPanelItem::Init() {
    // A second wiring would subscribe the click handler again, and one click would then buy two
    // levels.
    if (_wired) return;
    _wired = true;
    if (Engine::UI::Button* button = upgradeButton.Get())
        button->onClick.Subscribe([this] { Upgrade(); }, this);
    // A changed balance affects only whether the price is covered, so the cheap Check is enough;
    // `upgraded` changes levels and needs the full UpdateData.
    Game::EventManager::GameCurrencySpent.Subscribe([this](Game::CurrencyType, double) { Check(); }, this);
    Game::EventManager::GameCurrencyChanged.Subscribe([this] { Check(); }, this);
    upgraded.Subscribe(this, &ArcadeInfoPanelItem::UpdateData);
    Tutorial::UpgradeTutorialStarted.Subscribe(this, &ArcadeInfoPanelItem::CheckForTutorial);
    Tutorial::UpgradeTutorialStopped.Subscribe(this, &ArcadeInfoPanelItem::StopTutorial);
}

void ArcadeInfoPanelItem::OnDestroy() {
    // These events outlive the row, and a handler left behind would be called on a destroyed
    // object.
    upgraded.Unsubscribe(this, &ArcadeInfoPanelItem::UpdateData);
    Tutorial::UpgradeTutorialStarted.Unsubscribe(this, &ArcadeInfoPanelItem::CheckForTutorial);
    Tutorial::UpgradeTutorialStopped.Unsubscribe(this, &ArcadeInfoPanelItem::StopTutorial);
}

void ArcadeInfoPanelItem::Check() {
    // A free row stays enabled through currency events, because its `_price` is 0.
    if (Engine::UI::Button* button = upgradeButton.Get())
        button->interactable = _data && !_data->IsMax(_upgradeType) && Balance() >= _price;
}

void ArcadeInfoPanelItem::UpdateData() {
    // Read before SetData, which clears `_isFree` and puts the normal price back.
    const bool wasFree = _isFree;
    SetData(_data, _index);
    // A refresh while the tutorial's free offer runs keeps the offer.
    if (wasFree) CheckForTutorial(static_cast<int32_t>(_upgradeType));
}

void ArcadeInfoPanelItem::Upgrade() {
    const ArcadeUpgradeData* group = _data;
    // Tests the conditions again instead of relying on the button, whose state dates from the last
    // refresh.
    if (!group || group->IsMax(_upgradeType) || Balance() < _price) return;
    const ArcadeUpgradeType t = _upgradeType;
    {
        // The spend and the new level reach the store together.
        Game::StoreTransaction purchase;
        // A free purchase has a price of 0 and raises no spend event, but still gains its level.
        if (_price > 0.0f) Game::EventManager::OnGameCurrencySpent(Game::CurrencyType::ArcadeMoney, _price);
        group->Upgrade(t);
        purchase.Commit();
    }
    // Listeners of the two events may destroy this row, so its members are touched again only
    // after the reference is checked. `group` and `t` are locals for the same reason.
    const Engine::Ref<ArcadeInfoPanelItem> self(this);
    // Raised after the commit, so rows that refresh now read the new level.
    upgraded.Raise();
    upgradedType.Raise(t);
    if (!self.Get()) return;
    Pulse();
    const std::string name = parentNameText.Get() ? parentNameText.Get()->text : group->parentUpgradeName;
    GetWorld().Get<Engine::Analytics>().DesignEvent(name + ":" + std::string(ToString(t)) + ":" +
                                                    std::to_string(group->GetCurrentLevel(t)));
    // A wired row has already refreshed itself through `upgraded`, so `_price` is now the cost of
    // the next level. With 120 held, a price of 100 and a next price of 150, 20 remains and the
    // event is raised. A free offer still running keeps the price at 0 and raises nothing.
    if (!group->IsMax(t) && Balance() < _price) Game::EventManager::OnPlayerNeedGoldForUpgrade();
}

void ArcadeInfoPanelItem::Pulse() {
    _pulse.Kill();
    // A second purchase can cut the first pulse short, so the scale returns to 1 before the new
    // one starts. The two yoyo loops go up to 1.05 and back.
    transform->SetLocalScale(glm::vec3(1.0f));
    _pulse = Engine::DOScale(transform, 1.05f, 0.05f).SetLoops(2, Engine::LoopType::Yoyo);
}

// Changes only what the row shows and charges; the group keeps its own price, which is how SetData
// can restore it later.
void ArcadeInfoPanelItem::CheckForTutorial(int32_t type) {
    if (type != static_cast<int32_t>(_upgradeType) || !_data || _data->IsMax(_upgradeType)) return;
    _isFree = true;
    _price = 0.0f;
    SetText(priceText, "FREE!");
    Engine::UI::Button* button = upgradeButton.Get();
    if (!button) return;
    button->interactable = true;
    // UpdateData calls this again after each purchase during the offer, and the check keeps a
    // second endless tween from starting on the same button.
    if (!_freePulse.IsActive())
        _freePulse = Engine::DOScale(button->transform, 1.1f, 0.25f).SetLoops(-1, Engine::LoopType::Yoyo);
    if (auto* face = button->GetComponent<Engine::UI::Image>()) face->color = freeButtonSprite;
}

void ArcadeInfoPanelItem::StopTutorial(int32_t type) {
    if (type != static_cast<int32_t>(_upgradeType)) return;
    // Brings back the normal price and label and clears `_isFree`.
    SetData(_data, _index);
    _freePulse.Kill();
    if (Engine::UI::Button* button = upgradeButton.Get()) {
        Engine::DOKill(button->transform);
        // The endless pulse can be stopped at any size up to 1.1, so the scale is set back by
        // hand.
        button->transform->SetLocalScale(glm::vec3(1.0f));
        if (auto* face = button->GetComponent<Engine::UI::Image>()) face->color = defaultButtonSprite;
    }
}

}  // namespace ArcadeIdle::Upgrade::Scripts
