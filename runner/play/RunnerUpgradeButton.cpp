/*
 * Runs one upgrade button from display to purchase. Set fills the widgets, then each change of
 * price or gold goes through SetActive, which picks the offer, and SetState, which applies it to
 * the widgets. A click enters Upgrade and, for gold or a watched ad, ends in FinishReward, which
 * raises `upgraded`; the controller answers by storing the new level and calling SetPrice or
 * SetPriceMax, and that takes the button out of its disabled state. The builder at the end has to
 * run before the controller's Init, which looks the buttons up.
 */
#include "runner/play/RunnerUpgradeButton.h"

#include "ads/TavlinSDKManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "meta/BigNumberConverter.h"
#include "meta/CurrencySaveController.h"
#include "runner/play/RunnerUpgradeController.h"
#include "ui/UiFactory.h"

namespace Game {

namespace {

UI::Icons::Icon IconFor(RunnerUpgradeType type) {
    switch (type) {
        case RunnerUpgradeType::GateValue:
            return UI::Icons::Icon::GateValue;
        case RunnerUpgradeType::StartValue:
            return UI::Icons::Icon::StartValue;
        case RunnerUpgradeType::BetterCustomer:
            return UI::Icons::Icon::BetterCustomer;
        case RunnerUpgradeType::Speed:
            return UI::Icons::Icon::Speed;
        case RunnerUpgradeType::Power:
            return UI::Icons::Icon::Power;
        case RunnerUpgradeType::Range:
            return UI::Icons::Icon::Range;
    }
    // Reached only by a value outside the six cases, which gets the general upgrade icon.
    return UI::Icons::Icon::Upgrade;
}

}  // namespace

namespace {
constexpr float kMaxPrice = 2147483648.0f;  // 2^31: never affordable
// Seconds between the gold offer ending and the ad offer appearing.
constexpr float kRewardedWait = 0.5f;

bool RewardedReady() {
    TavlinSDK::TavlinSDKManager* ads = TavlinSDK::TavlinSDKManager::Current();
    return ads && ads->HasRewarded();
}
}  // namespace

// The click is bound here or in CreateUpgradeButtons, whichever first has a `button`;
// `_clickBound` stops a second binding, which would make one tap run Upgrade twice.
void RunnerUpgradeButton::Awake() {
    if (button && !_clickBound) {
        _clickBound = true;
        button->onClick.Subscribe(this, &RunnerUpgradeButton::Upgrade);
    }
    EventManager::GameplayFinished.Subscribe(this, &RunnerUpgradeButton::ResetCount);
    if (upgradeAnimator) upgradeAnimator->SetActive(false);
}

// Clears a purchase flash that was still showing when the button was last hidden.
void RunnerUpgradeButton::OnEnable() {
    if (upgradeAnimator) upgradeAnimator->SetActive(false);
}

void RunnerUpgradeButton::Set(const std::string& dataDisplayName, float dataPrice,
                              RunnerUpgradeType upgradeType, int lvl, const std::string& icon,
                              const glm::vec4& color) {
    runnerUpgradeType = upgradeType;
    level = lvl;
    if (button)
        if (auto* image = button->GetComponent<Engine::UI::Image>()) image->color = color;
    // The kind's painted picture; the data's glyph shows only for a kind without one.
    Engine::Transform* picture = upgradeIcon ? upgradeIcon->transform->Find("Picture") : nullptr;
    auto* pictureImage = picture ? picture->gameObject->GetComponent<Engine::UI::Image>() : nullptr;
    if (pictureImage) pictureImage->sprite = UI::Icons::Get(GetWorld(), IconFor(upgradeType));
    if (upgradeIcon)
        if (auto* glyph = upgradeIcon->gameObject->GetComponentInChildren<Engine::UI::Text>(true))
            glyph->text = pictureImage ? std::string() : icon;
    if (displayText) displayText->text = dataDisplayName;
    SetLevel(lvl);
    // The price -1 means that no level is left to buy. The exact comparison works because Init
    // passes that literal, and the table loader drops negative prices.
    if (dataPrice != -1.0f) {
        price = dataPrice;
        _isMax = false;
        if (priceText) priceText->text = Tools::BigNumberConverter::ConvertBigNumber(price, "$", "");
        SetActive(Casual::Scripts::CurrencySaveController::HasCurrencyAmount(CurrencyType::Gold, price));
    } else {
        SetPriceMax();
    }
    // Set may run again with new data, but a second subscription would evaluate each gold change
    // twice.
    if (!_subscribed) {
        _subscribed = true;
        Casual::Scripts::CurrencySaveController::OnCurrencyChanged.Subscribe(this,
                                                                             &RunnerUpgradeButton::Check);
    }
}

// `_isMax` is cleared before SetActive, which would otherwise still treat the button as sold out.
// After a purchase this call is what makes it clickable again.
void RunnerUpgradeButton::SetPrice(float p) {
    price = p;
    _isMax = false;
    if (priceText) priceText->text = Tools::BigNumberConverter::ConvertBigNumber(p, "$", "");
    SetActive(Casual::Scripts::CurrencySaveController::HasCurrencyAmount(CurrencyType::Gold, p));
}

void RunnerUpgradeButton::SetPriceMax() {
    price = kMaxPrice;
    if (priceText) priceText->text = "MAX";
    // Must be set before SetActive(false): without it the button would count as merely short of
    // gold and go on to offer an ad or the free gold.
    _isMax = true;
    SetActive(false);
}

// Levels are stored from 0 but shown from 1, so level 0 reads "LV. 1".
void RunnerUpgradeButton::SetLevel(int l) {
    level = l;
    if (levelText) levelText->text = "LV. " + std::to_string(l + 1);
}

void RunnerUpgradeButton::SetState(ButtonState state) {
    _state = state;
    // Short stays clickable although it sells nothing, because its tap raises the request for
    // gold.
    const bool clickable =
        state == ButtonState::Gold || state == ButtonState::Rewarded || state == ButtonState::Short;
    if (button) button->interactable = clickable;
    if (clickable && upgradeAnimator) upgradeAnimator->SetActive(false);
    const bool badge = state == ButtonState::Rewarded;
    if (RWIcon) RWIcon->gameObject->SetActive(badge);
    if (priceText) {
        priceText->gameObject->SetActive(!badge);
        // A price the player cannot pay is drawn faded; a tap then offers free gold instead.
        if (state == ButtonState::Short) {
            // The original colour is saved only before the first fade. Saving it on a later Short
            // state could store the faded colour, and the restore below would then have nothing
            // better to return to.
            if (!_priceColorKept) _priceColor = priceText->color;
            _priceColorKept = true;
            priceText->color = kShortPriceColor;
        } else if (_priceColorKept) {
            priceText->color = _priceColor;
        }
    }
}

// Chooses the offer. Gold needs an affordable price, a level left and fewer than three gold
// purchases. Otherwise a ready ad leads to Waiting and then Rewarded; with no ad, an unaffordable
// price gives Short and a used-up allowance gives Disabled. For example, with 3 purchases made and
// enough gold, the button waits 0.5 s for the ad offer, or is disabled if no ad is ready.
void RunnerUpgradeButton::SetActive(bool isActive) {
    // A wait still pending from an earlier evaluation is cancelled, or it would switch the button
    // to Rewarded after gold had become the right offer. `_waitCall` is only a 0 or 1 flag; its
    // address identifies the delayed call to Kill.
    if (_waitCall) {
        Engine::DOTween::Kill(&_waitCall);
        _waitCall = 0;
    }
    if (RWIcon) RWIcon->gameObject->SetActive(false);
    if (priceText) priceText->gameObject->SetActive(true);
    if (upgradeCount < kMaxGoldPurchases && isActive && !_isMax) {
        SetState(ButtonState::Gold);
        return;
    }
    if (_isMax || !RewardedReady()) {
        SetState(!_isMax && !isActive ? ButtonState::Short : ButtonState::Disabled);
        return;
    }
    SetState(ButtonState::Waiting);
    if (RWIcon) RWIcon->gameObject->SetActive(false);
    if (priceText) priceText->gameObject->SetActive(true);
    _waitCall = 1;
    Engine::DOVirtual::DelayedCall(
        kRewardedWait,
        [this] {
            _waitCall = 0;
            SetState(ButtonState::Rewarded);
        },
        this)
        .SetTarget(&_waitCall);
}

// `amount` is the gold balance to test against the current price, so no second lookup is needed.
void RunnerUpgradeButton::Check(CurrencyType type, double amount) {
    if (type != CurrencyType::Gold) return;
    SetActive(amount >= price);
}

void RunnerUpgradeButton::CheckRW() {
    SetActive(Casual::Scripts::CurrencySaveController::HasCurrencyAmount(CurrencyType::Gold, price));
}

void RunnerUpgradeButton::Upgrade() {
    if (_state == ButtonState::Rewarded) {
        TavlinSDK::TavlinSDKManager* ads = TavlinSDK::TavlinSDKManager::Current();
        if (!ads) return;
        // The ad may end after the button is gone, so the callback holds a reference it can test
        // instead of `this`.
        Engine::Ref<RunnerUpgradeButton> self(this);
        ads->ShowRewarded({}, [self] {
            if (RunnerUpgradeButton* b = self.Get()) b->FinishReward(0.0f);
        });
        return;
    }
    if (_state == ButtonState::Short) {
        EventManager::OnPlayerNeedGoldForUpgrade();
        return;
    }
    if (_state != ButtonState::Gold) return;
    // Counted before FinishReward, because the listener's answer re-evaluates the button against
    // this count. The third purchase makes it 3 and ends the gold offer; counting afterwards would
    // leave a fourth on sale. Rewarded purchases are not counted.
    ++upgradeCount;
    FinishReward(price);
}

void RunnerUpgradeButton::FinishReward(float cost) {
    if (cost == 0.0f)
        if (auto* analytics = GetWorld().Find<Engine::Analytics>())
            analytics->DesignEvent("Rewarded:RunnerUpgrade");
    // Disabled is set before the event, since the listener sets the next price and state while it
    // is being raised; setting it afterwards would overwrite that result.
    SetState(ButtonState::Disabled);
    upgraded.Raise(runnerUpgradeType, cost);
    // The flash is shown after the event because SetState hides it whenever the button becomes
    // clickable again.
    if (upgradeAnimator) {
        upgradeAnimator->SetActive(true);
        Engine::Transform* t = upgradeAnimator->transform;
        // The last pulse ended at 1.25, so without this reset the next one would show no growth.
        t->SetLocalScale(glm::vec3(1.0f));
        Engine::DOScale(t, 1.25f, 0.3f).SetEase(Engine::Ease::OutQuad);
        Engine::DOVirtual::DelayedCall(
            0.3f,
            [anim = upgradeAnimator] {
                if (anim) anim->SetActive(false);
            },
            this);
    }
}

void RunnerUpgradeButton::ResetCount(bool /*success*/) {
    // Zeroed before the check, which reads the count. Won and lost runs both renew the allowance.
    upgradeCount = 0;
    CheckRW();
}

void RunnerUpgradeButton::CreateUpgradeButtons(Engine::World& world, Engine::Transform* parent,
                                               RunnerUpgradeController& controller) {
    using namespace UI::Factory;
    // The slot number must equal the numeric value of the upgrade type, because the controller
    // finds its button by that index.
    controller.runnerUpgradeButtons.assign(6, nullptr);
    const glm::vec2 size{300.0f, 330.0f};
    for (int i = 0; i < 6; ++i) {
        // Three columns by two rows with gaps of 30. Index 4 gives x = (1 - 1) * 330 = 0 and y =
        // -360, the middle of the lower row.
        const float x = (static_cast<float>(i % 3) - 1.0f) * (size.x + 30.0f);
        const float y = i < 3 ? 0.0f : -(size.y + 30.0f);
        Engine::UI::Button* b = MakeButton(world, "UpgradeButton" + std::to_string(i), parent,
                                           Placement::Centered({x, y}, size), "");
        Engine::Transform* bt = b->gameObject->transform;
        if (auto* label = b->gameObject->GetComponentInChildren<Engine::UI::Text>(true)) label->text.clear();
        TextLook small;
        small.fontSize = 40.0f;
        small.bold = true;
        auto* self = b->gameObject->AddComponent<RunnerUpgradeButton>();
        self->button = b;
        self->displayText =
            MakeText(world, "Caption", bt, Placement::Centered({0, 125}, {280, 60}), "", small);
        self->levelText = MakeText(world, "Level", bt, Placement::Centered({0, 70}, {280, 50}), "", small);
        Engine::UI::Image* iconBack =
            MakeCircle(world, "Icon", bt, Placement::Centered({0, -5}, {100, 100}), UI::Style::DeepTeal);
        TextLook glyph;
        glyph.fontSize = 64.0f;
        glyph.bold = true;
        glyph.color = UI::Style::Ink;
        MakeText(world, "Glyph", iconBack->gameObject->transform, Placement::Stretch(), "", glyph);
        // Set finds this child by the name "Picture" and replaces the icon with the one for the
        // type; under another name the text glyph would be shown instead.
        UI::Factory::MakeIcon(world, "Picture", iconBack->gameObject->transform,
                              Placement::Centered({0.0f, 0.0f}, {76.0f, 76.0f}), UI::Icons::Icon::Upgrade);
        self->upgradeIcon = iconBack;
        TextLook priceLook;
        priceLook.fontSize = 56.0f;
        priceLook.bold = true;
        self->priceText =
            MakeText(world, "Price", bt, Placement::Centered({0, -110}, {280, 70}), "", priceLook);
        // The badge occupies the same place as the price, so SetState shows one and hides the
        // other.
        self->RWIcon = MakeImage(world, "RewardedBadge", bt, Placement::Centered({0, -110}, {200, 70}),
                                 UI::Style::Teal, 30.0f);
        MakeText(world, "Label", self->RWIcon->gameObject->transform, Placement::Stretch(), "AD", priceLook);
        self->RWIcon->gameObject->SetActive(false);
        Engine::UI::Image* flash =
            MakeImage(world, "Purchased", bt, Placement::Stretch(), glm::vec4(1, 1, 1, 0.45f), 48.0f);
        self->upgradeAnimator = flash->gameObject;
        flash->gameObject->SetActive(false);
        // Awake may already have run inside AddComponent, before `button` was assigned, and then
        // it bound nothing.
        if (!self->_clickBound) {
            self->_clickBound = true;
            b->onClick.Subscribe(self, &RunnerUpgradeButton::Upgrade);
        }
        controller.runnerUpgradeButtons[i] = self;
    }
}

}  // namespace Game

// No fields are registered here; CreateUpgradeButtons wires the widget references in code.
MM_REFLECT(Game::RunnerUpgradeButton, "RunnerUpgradeButton") {
    type.Base<Engine::Component>();
}
