#pragma once
// The panel of the ShopRestoration state: offers the looks of the item on its visit (ItemDisplayed),
// previews the tapped look (ItemShown), takes the selected one (ItemSold), free or for a rewarded ad,
// and returns to the menu 2 s of real time later (after an interstitial for a free look). The look
// button toggles between the item's close view and the shop's overview, hiding the content in the
// overview.
//
// The content shows only on a visit that displayed an item, so a visit after the last item shows
// nothing while its interstitial runs. The continue button, hidden when the panel shows, appears
// ContinueButtonDelay real seconds later, so a visit whose rewarded look cannot be paid never traps the
// player.
//
// A look that is not rewarded costs its price in gold: taking it spends the gold and stores the sale
// (index and look) in one transaction. A look the player cannot afford shows as locked; taking it
// buys nothing and raises PlayerNeedGold (the free-gold offer).

#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "meta/renovation/RenovationCameras.h"
#include "meta/renovation/ShopRenovationController.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Button;
}

namespace Meta {

class ShopRenovationButton;

class ShopRenovationPanel : public ::UI::UIPanel {
public:
    /// Real seconds between taking a look and the return to the menu.
    static constexpr float ReturnDelay = 2.0f;
    /// Real seconds the continue button stays hidden after the panel shows.
    static constexpr float ContinueButtonDelay = 3.0f;
    /// The prefix of the analytics event of a look paid by a rewarded ad (the icon's name follows).
    static constexpr const char* RewardedEventPrefix = "Rewarded:Renovation:";

    /// The option buttons; button i shows look i of the displayed level.
    std::vector<Engine::Ref<ShopRenovationButton>> buttons;
    /// Returns to the menu without taking a look.
    Engine::Ref<Engine::UI::Button> continueButton;
    /// Takes the selected look.
    Engine::Ref<Engine::UI::Button> selectButton;
    /// Toggles the overview camera.
    Engine::Ref<Engine::UI::Button> lookButton;
    /// The panel's content.
    Engine::Ref<Engine::GameObject> panel;
    /// The option whose look is previewed and taken by selectButton.
    Engine::Ref<ShopRenovationButton> selectedButton;
    /// The overview camera is active.
    bool isMainCam = false;
    /// The runner camera operations (set by the scene wiring).
    RenovationCameras cameras;

    /// Selects `button` and previews its look.
    void Preview(ShopRenovationButton& button);
    /// Takes the selected look (for a rewarded ad when its button says so).
    void TakeSelected();
    /// Toggles between the overview and the close view.
    void SwitchCamera();

    /// Wires the option buttons and the look button, subscribes to ItemDisplayed, hides the panel.
    void Awake() override;
    /// Wires the continue and select buttons.
    void Start() override;
    /// Shows the content (when an item is displayed), hides continue, unmarks every option.
    void OnShowPanel() override;
    /// Forgets the displayed item.
    void OnHidePanel(bool faded) override;

private:
    void OnItemDisplayed(const Game::RenovationItemLevel& level);
    void SetContentActive(bool active);
    void RefreshLocks();
    static bool CanAfford(const ShopRenovationButton& button);

    bool _hasContent = false;
    Engine::Tween _continueTween;
};

}  // namespace Meta
