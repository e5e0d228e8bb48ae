#pragma once
// The player-facing end of a level: the offer panel shown during the customer sequence, and the panels
// of the FinishSuccess and FinishFail states.

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace Game {
class FinishCustomerController;
}

namespace UI {
class PanelAnimator;
class RewardMultiplier;

namespace Panels {

/// The offer box with accept, decline and (for the last customer) the doubling button.
class FinishPanel : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> offerPanel;
    Engine::Ref<Engine::UI::Text> offerText;
    Engine::Ref<Engine::UI::Button> acceptButton;
    Engine::Ref<Engine::UI::Button> declineButton;
    /// Doubles the last offer for a rewarded ad.
    Engine::Ref<Engine::UI::Button> multiplyButton;
    glm::vec4 pricePositiveColor{0.35f, 0.9f, 0.35f, 1.0f};
    glm::vec4 priceNegativeColor{0.95f, 0.3f, 0.3f, 1.0f};

    void Awake() override;
    /// Bus handler: remembers the mask's price at the road end.
    void OnRoadFinished();
    /// Bus handler: shows `customer`'s offer.
    void OnCustomerMovedToOffer(Engine::Ref<Game::FinishCustomerController> customer);
    /// Shows or hides the offer objects; `last` swaps decline for doubling.
    void SetObjectsActive(bool active, bool last);
    void Accept();
    void Decline();
    void Multiply();
    /// The colour of an offer against the mask's price (white when equal).
    glm::vec4 OfferColor(float offer) const;
    /// The price remembered at the road end.
    float MaskPrice() const { return _maskPrice; }

private:
    float CurrentOffer() const;
    Engine::Ref<Game::FinishCustomerController> _customer;
    float _maskPrice = 0.0f;
};

/// The FinishSuccess state's panel: counts up the accepted offer and opens the reward multiplier.
class FinishSuccessPanel : public UIPanel {
public:
    Engine::Ref<Engine::GameObject> confettiLeft;
    Engine::Ref<Engine::GameObject> confettiRight;
    Engine::Ref<Engine::GameObject> emoji;
    /// Returns to the menu without the multiplier (nothing is paid).
    Engine::Ref<Engine::UI::Button> passButton;
    Engine::Ref<RewardMultiplier> rewardMultiplier;
    Engine::Ref<PanelAnimator> panelAnimator;
    Engine::Ref<Engine::UI::Text> goldEarned;

    void Awake() override;
    void OnShowPanel() override;
    /// Bus handler: keeps the accepted offer.
    void OnOfferActionTaken(bool accept, float offer);
    /// The accepted offer.
    float GoldEarned() const { return _goldEarned; }
    /// The pass button: stops the count-up and the multiplier and returns to the menu, paying nothing.
    void Pass();

private:
    void CountUp();
    void StopCounting();
    float _goldEarned = 0.0f;
};

/// The FinishFail state's panel: retry, or pass the level for a rewarded ad.
class FinishFailPanel : public UIPanel {
public:
    Engine::Ref<Engine::UI::Button> retryButton;
    Engine::Ref<Engine::UI::Button> passButton;
    Engine::Ref<Engine::UI::Text> youNeed;
    Engine::Ref<Engine::UI::Text> youHave;

    void Awake() override;
    void OnShowPanel() override;
    /// Passes the level after a rewarded ad; back to the menu either way. Ignored while one is pending.
    void PassLevel();
    /// Replays the level from the menu; ignored while a pass waits for its ad.
    void Retry();

private:
    bool _passing = false;
};

}  // namespace Panels
}  // namespace UI
