/*
 * Decides when the wheel may be spun, turns the disc, and pays and announces the prize.
 * UpdateTimer compares the stored date of the last spin with the clock and sets up the spin button
 * as free, paid by an ad or disabled; Spin reads that state back and hands over to StartWheel. The
 * stop angle is drawn before the disc moves, so the prize is settled and stored at the start of
 * the turn, and OnWheelStopped only reveals it. The widget references, `angles` and `giftData`
 * must be filled in before Awake runs, because it binds and checks them once.
 */
#include "daily/spinwheel/WheelController.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "ads/TavlinSDKManager.h"
#include "daily/spinwheel/WheelGift.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/services/Localization.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/LevelSaveData.h"
#include "game/PlayerPrefKeys.h"
#include "game/StoreTransaction.h"
#include "meta/BigNumberConverter.h"
#include "meta/CurrencyController.h"
#include "meta/RewardAmountText.h"
#include "meta/TimeFormatter.h"
#include "ui/menus/MainMenu.h"

namespace Daily {
MM_JSON_VIA_REFLECTION(WheelController::GiftData)
}  // namespace Daily

MM_REFLECT(Daily::WheelController::GiftData, "WheelGiftData") {
    using G = Daily::WheelController::GiftData;
    type.Field("wheelGift", &G::wheelGift)
        .Field("giftType", &G::giftType)
        .Field("amount", &G::amount)
        .Field("currentAmount", &G::currentAmount);
}

// `giftData` is registered but marked as not saved. The two tweens and `_prize` are not registered
// at all.
MM_REFLECT(Daily::WheelController, "WheelController") {
    using T = Daily::WheelController;
    type.Base<UI::UIPanel>()
        .Field("mainMenu", &T::mainMenu)
        .Field("spinButton", &T::spinButton)
        .Field("gemIcon", &T::gemIcon)
        .Field("goldIcon", &T::goldIcon)
        .Field("spinButtonText", &T::spinButtonText)
        .Field("wheelButtonText", &T::wheelButtonText)
        .Field("rwIcon", &T::rwIcon)
        .Field("freeText", &T::freeText)
        .Field("quitButton", &T::quitButton)
        .Field("wheelButton", &T::wheelButton)
        .Field("pin", &T::pin)
        .Field("nextSpinTime", &T::nextSpinTime)
        .Field("nextSpinTimeParent", &T::nextSpinTimeParent)
        .Field("freeSpinTime", &T::freeSpinTime)
        .Field("angles", &T::angles)
        .Field("rotateDuration", &T::rotateDuration)
        .Field("rotateRange", &T::rotateRange)
        .Field("giftData", &T::giftData, Engine::FieldNotSaved)
        .Field("resultAngle", &T::resultAngle)
        .Field("isFreeSpinReady", &T::isFreeSpinReady)
        .Field("time", &T::time)
        .Field("card", &T::card)
        .Field("prizeBanner", &T::prizeBanner)
        .Field("prizeText", &T::prizeText)
        .Field("prizeBannerSeconds", &T::prizeBannerSeconds);
}

namespace Daily {

std::function<Game::DateTime()> WheelController::clock;
MM_STATIC_RESET(WheelController::clock);

namespace {

using Game::PlayerPrefKeys;

// The widgets are optional: a controller without a menu button, for example, has no
// `wheelButtonText`. These three setters skip an empty reference so that callers need no checks.
void SetShown(Engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void SetText(const Engine::Ref<Engine::UI::Text>& text, std::string value) {
    if (Engine::UI::Text* t = text.Get()) t->text = std::move(value);
}

void SetInteractable(const Engine::Ref<Engine::UI::Button>& button, bool interactable) {
    if (Engine::UI::Button* b = button.Get()) b->interactable = interactable;
}

// Gives `to` the look of `from` (a procedural icon: colour, shape, turn and glyph), kept at its aspect.
void CopyIconLook(const Engine::UI::Image& from, Engine::UI::Image& to) {
    to.sprite = from.sprite;
    to.uvRect = from.uvRect;
    to.color = from.color;
    to.shape = from.shape;
    to.cornerRadius = from.cornerRadius;
    to.preserveAspect = true;
    to.transform->SetLocalRotation(from.transform->LocalRotation());
    Engine::Transform* fromGlyph = from.transform->Find("Glyph");
    Engine::Transform* toGlyph = to.transform->Find("Glyph");
    // The picture, colour and shape have already been copied here; a missing glyph on either side
    // only skips the glyph's text and colour.
    if (!fromGlyph || !toGlyph) return;
    auto* source = fromGlyph->gameObject->GetComponent<Engine::UI::Text>();
    auto* target = toGlyph->gameObject->GetComponent<Engine::UI::Text>();
    if (!source || !target) return;
    // An empty source text is copied too, which clears a glyph left from an earlier look.
    target->text = source->text;
    target->color = source->color;
}

}  // namespace

Game::DateTime WheelController::Now() {
    return clock ? clock() : Game::Dates::Now();
}

double WheelController::FreeSpinSeconds() const {
    return static_cast<double>(freeSpinTime.x) * 3600.0 + static_cast<double>(freeSpinTime.y) * 60.0 +
           static_cast<double>(freeSpinTime.z);
}

double WheelController::SecondsUntilFreeSpin() const {
    const Game::DateTime now = Now();
    // No spin yet reads as one three days ago (not stored), so a new player's first spin is free.
    const Game::DateTime fallback = now - std::chrono::duration_cast<Game::Ticks>(
                                              std::chrono::hours(24 * PlayerPrefKeys::Defaults::DateDaysAgo));
    // The fallback makes the first spin free only as long as the configured wait is shorter than
    // the fallback's age.
    const Game::DateTime last =
        PlayerPrefKeys::GetTicksDate(PlayerPrefKeys::Keys::LastWheelRewardDate, fallback, false);
    // With a wait of 8 hours (28800 s) and a last spin 3 hours ago (10800 s), 18000 s are left.
    // The result goes negative once the wait is over, and exceeds the full wait if the clock was
    // set back behind the last spin.
    return FreeSpinSeconds() - Game::Dates::SecondsBetween(last, now);
}

float WheelController::CurrentAngle() const {
    const Engine::GameObject* disc = pin.Get();
    if (!disc) return 0.0f;
    // fmod keeps the sign of its input, so a turn of -90 stays -90 here and becomes 270 on the
    // next line.
    const float z = std::fmod(disc->transform->LocalEulerAngles().z, 360.0f);
    return z < 0.0f ? z + 360.0f : z;
}

int WheelController::AmountForLevel(int amount, int level) {
    // Levels below 1 count as 1. At level 5 the factor is trunc(10^1.7) = 50, so a base amount of
    // 25 gives 1250, which is rounded down to 1200.
    const double factor = std::trunc(std::pow(2.0 * std::max(level, 1), 1.7));
    double a = factor * static_cast<double>(amount);
    // The higher threshold has to be tested first, since an amount above 10000 also passes the
    // second test. 12750 becomes 12000; exactly 1000 stays as it is.
    if (a > 10000.0)
        a = std::floor(a / 1000.0) * 1000.0;
    else if (a > 1000.0)
        a = std::floor(a / 100.0) * 100.0;
    // Clamped while still a double, because converting a value outside the int range is undefined
    // behaviour.
    return static_cast<int>(std::clamp(a, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

int WheelController::GiftIndexAt(const std::vector<int>& angles, float angle) {
    float x = std::fmod(angle, 360.0f);
    if (x < 0.0f) x += 360.0f;
    // The comparison is strict, so a boundary belongs to the segment before it. With angles 0, 90,
    // 180, 270, a turn of 450 reduces to 90 and gives gift 0, while 90.5 gives gift 1. A turn of
    // exactly 0 passes no boundary and falls through to gift 0.
    for (int i = static_cast<int>(angles.size()) - 1; i >= 0; --i)
        if (static_cast<float>(angles[static_cast<size_t>(i)]) < x) return i;
    return 0;
}

int WheelController::IconCount(int amount) {
    // Integer division: 9 gives 3, raised to 5; 20 gives 6; 250 gives 83, capped at 30.
    return std::clamp(amount / 3, MinIcons, MaxIcons);
}

Game::CurrencyType WheelController::CurrencyOf(GiftType type) {
    return type == GiftType::Gem ? Game::CurrencyType::Gem : Game::CurrencyType::Gold;
}

void WheelController::Awake() {
    if (Engine::UI::Button* b = wheelButton.Get())
        b->onClick.Subscribe(this, &WheelController::ActivatePanel);
    if (Engine::UI::Button* b = spinButton.Get()) b->onClick.Subscribe(this, &WheelController::Spin);
    if (Engine::UI::Button* b = quitButton.Get()) b->onClick.Subscribe([this] { HidePanel(false); }, this);
    // A mismatch is logged but does not stop the setup; PayPrize checks the index again before it
    // reads a gift.
    if (angles.size() != giftData.size())
        Engine::Log::Error("WheelController on '", gameObject->Path(), "': ", angles.size(), " angles for ",
                           giftData.size(), " gifts; a stop past the last gift pays nothing");
    RefreshAmounts();
    // The menu button shows its state from the start rather than after the first tick.
    UpdateTimer();
    HidePanel(false);
    if (UI::MainMenu* menu = mainMenu.Get())
        menu->onMainMenuUpdatePerSecond.Subscribe(this, &WheelController::OnTick);
    else
        Engine::Log::Error("WheelController on '", gameObject->Path(),
                           "': no main menu; the timer moves only when the panel opens");
}

void WheelController::OnEnable() {
    time = 1.0f;
}

void WheelController::OnShowPanel() {
    UIPanel::OnShowPanel();
    if (Engine::GameObject* c = card.Get()) {
        // Reopening the panel within the quarter second of the last pop-in would otherwise leave
        // two tweens writing the same scale.
        _popIn.Kill();
        c->transform->SetLocalScale(glm::vec3(0.85f));
        _popIn = Engine::DOScale(c->transform, 1.0f, 0.25f).SetEase(Engine::Ease::OutBack);
    }
}

void WheelController::ActivatePanel() {
    RefreshAmounts();
    ShowPanel();
    // If the panel is reopened during a turn, OnWheelStopped brings the timer up to date at its
    // end.
    if (!IsSpinning()) UpdateTimer();
}

void WheelController::RefreshAmounts() {
    const int level = Save::LevelSaveData::GetLevel();
    for (GiftData& gift : giftData) {
        // Computed even for a gift without a display, because PayPrize pays this value and not the
        // base amount.
        gift.currentAmount = AmountForLevel(gift.amount, level);
        WheelGift* display = gift.wheelGift.Get();
        if (!display) continue;
        const Engine::UI::Image* look = (gift.giftType == GiftType::Gem ? gemIcon : goldIcon).Get();
        if (Engine::UI::Image* icon = display->icon.Get(); icon && look) CopyIconLook(*look, *icon);
        SetText(display->amountText, Tools::RewardAmountText(gift.currentAmount));
    }
}

void WheelController::OnTick() {
    // Once the free spin is due there is nothing left to count down; StartWheel clears the flag,
    // and the ticks update the timer again.
    if (isFreeSpinReady) return;
    time += 1.0f;
    if (time >= 1.0f) UpdateTimer();
}

void WheelController::UpdateTimer() {
    const Engine::Localization& words = GetWorld().Get<Engine::Localization>();
    const double left = SecondsUntilFreeSpin();
    // The last second already counts as due, so the countdown never shows zero: 1.9 s left is cut
    // to 1, and 1.0 s turns into the free state.
    if (left <= 1.0) {
        const std::string freeWord = words.Text("Free");
        SetText(spinButtonText, freeWord);
        SetText(wheelButtonText, freeWord);
        // The ad mark is more than decoration: Spin takes the free path only while this object is
        // inactive.
        SetShown(rwIcon.Get(), false);
        SetShown(freeText.Get(), true);
        SetInteractable(spinButton, true);
        isFreeSpinReady = true;
        SetShown(nextSpinTimeParent.Get(), false);
        return;
    }
    const std::string text = Tools::TimeFormatter::FormatTime(std::trunc(left));
    SetText(nextSpinTime, text);
    SetText(wheelButtonText, text);
    SetText(spinButtonText, words.TextOr("SpinWheelSpin", "SPIN"));
    // The ad's state is read afresh on each update, so the button follows an ad that becomes ready
    // or stops being ready during the wait.
    const bool adReady =
        TavlinSDK::TavlinSDKManager::rewardedState == TavlinSDK::TavlinSDKManager::RewardedState::Ready;
    SetShown(rwIcon.Get(), adReady);
    SetShown(freeText.Get(), false);
    SetInteractable(spinButton, adReady);
}

void WheelController::Spin() {
    if (IsSpinning()) return;
    const Engine::GameObject* adMark = rwIcon.Get();
    if (!adMark || !adMark->ActiveSelf()) {
        // Without the ad mark the spin is free; a spin neither free nor paid by an ad is refused.
        if (isFreeSpinReady) StartWheel();
        return;
    }
    TavlinSDK::TavlinSDKManager* ads = TavlinSDK::TavlinSDKManager::Current();
    if (!ads) {
        Engine::Log::Error("WheelController on '", gameObject->Path(),
                           "': no ad facade; the rewarded spin is refused");
        return;
    }
    // The callback can come after this controller is destroyed, so it holds a Ref and checks it
    // instead of capturing `this`.
    ads->ShowRewarded({}, [self = Engine::Ref<WheelController>(this)] {
        if (!self) return;  // the wheel is gone: nothing to turn
        self->GetWorld().Get<Engine::Analytics>().DesignEvent(RewardedEvent);
        self->StartWheel();
    });
}

void WheelController::StartWheel() {
    // Checked again although Spin has checked it, because a rewarded spin arrives here from a
    // later callback.
    if (IsSpinning()) return;
    const float from = CurrentAngle();
    const float range = GetWorld().random.Range(rotateRange.x, rotateRange.y);
    // Not reduced to 360, so the tween makes the full turns. From 90 with a range of 1300 the disc
    // ends at 1390, which GiftIndexAt reads as 310. PayPrize depends on this value, so it must be
    // set first.
    resultAngle = from + range;
    _spin = Engine::DOVirtual::Float(
                from, resultAngle, rotateDuration, [this](float angle) { SetPinAngle(angle); }, this)
                .SetEase(Engine::Ease::InOutCubic)
                .OnComplete([this] { OnWheelStopped(); });
    isFreeSpinReady = false;
    SetInteractable(spinButton, false);
    {
        // The spin and its prize are stored together now; the prize is shown when the wheel stops.
        Game::StoreTransaction spin;
        // Uses the same clock as SecondsUntilFreeSpin, so a replaced clock shifts both sides of
        // the comparison. The date is committed even if PayPrize finds no gift for the stop angle.
        PlayerPrefKeys::SetTicksDate(PlayerPrefKeys::Keys::LastWheelRewardDate, Now());
        // The turn's duration is passed as the delay, so the new balance appears as the disc comes
        // to rest.
        PayPrize(rotateDuration);
        spin.Commit();
    }
    Game::EventManager::OnFreeSpinReadyWhen(freeSpinTime);
    // A menu tick during the turn can make the button interactable again through UpdateTimer, so
    // it is hidden as well until OnWheelStopped.
    if (Engine::UI::Button* b = spinButton.Get()) b->gameObject->SetActive(false);
}

void WheelController::OnWheelStopped() {
    AnnouncePrize();
    // A free spin starts with this frame hidden, and UpdateTimer never shows it. It must come
    // before UpdateTimer, which hides it again if the next free spin is already due.
    SetShown(nextSpinTimeParent.Get(), true);
    if (Engine::UI::Button* b = spinButton.Get()) b->gameObject->SetActive(true);
    UpdateTimer();
}

void WheelController::PayPrize(float showAfter) {
    const int index = GiftIndexAt(angles, resultAngle);
    if (index >= static_cast<int>(giftData.size())) {
        Engine::Log::Error("WheelController on '", gameObject->Path(), "': the wheel stopped on gift ", index,
                           " of ", giftData.size(), "; nothing is paid");
        return;
    }
    const GiftData& gift = giftData[static_cast<size_t>(index)];
    // Worded now, so opening the panel at a new level during the turn changes the segments but not
    // the announced prize.
    _prize = "YOU WON " +
             Tools::BigNumberConverter::ConvertBigNumber(static_cast<float>(gift.currentAmount), "", "") +
             (gift.giftType == GiftType::Gem ? " GEMS!" : " GOLD!");
    // Created before the event is raised and kept in scope through it, so that the earning is
    // shown only after `showAfter` seconds.
    Casual::Scripts::CurrencyController::RevealDelay reveal(showAfter);
    // The icon count affects only how many icons fly; the full amount is passed separately.
    Game::EventManager::OnGameCurrencyEarned(CurrencyOf(gift.giftType), {IconOriginX, IconOriginY},
                                             IconCount(gift.currentAmount), gift.currentAmount);
}

void WheelController::AnnouncePrize() {
    Engine::GameObject* banner = prizeBanner.Get();
    if (!banner || _prize.empty()) return;
    if (Engine::UI::Text* text = prizeText.Get()) text->text = _prize;
    Engine::Transform* t = banner->transform;
    Engine::DOKill(t);
    banner->SetActive(true);
    // Set in the same call that activates the banner, so it does not flash at full size before
    // growing.
    t->SetLocalScale(glm::vec3(0.0f));
    // The steps run one after another: 0.35 s to grow, 2.2 s of rest by default and 0.2 s to
    // shrink, 2.75 s in all.
    Engine::Sequence show = Engine::DOTween::Sequence(banner);
    show.Append(Engine::DOScale(t, 1.0f, 0.35f).SetEase(Engine::Ease::OutBack));
    show.AppendInterval(prizeBannerSeconds);
    show.Append(Engine::DOScale(t, 0.0f, 0.2f).SetEase(Engine::Ease::InBack));
    // The banner may be destroyed before the sequence ends, so the callback looks it up through a
    // Ref.
    show.AppendCallback([ref = Engine::Ref<Engine::GameObject>(banner)] {
        if (Engine::GameObject* b = ref.Get()) b->SetActive(false);
    });
}

void WheelController::SetPinAngle(float degrees) {
    // Positive degrees turn the disc counter-clockwise, so 310 brings the segment drawn 310
    // degrees clockwise from the top under the pointer, matching GiftIndexAt.
    if (Engine::GameObject* disc = pin.Get()) disc->transform->SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

}  // namespace Daily
