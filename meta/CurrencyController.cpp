/*
 * Applies earn and spend events to the amount a display keeps, and flies icons into that display.
 * Both kinds of event end in Store, which writes the new total before anything is drawn. An
 * animated earn also enters _inFlight, which ShownAmount subtracts until a delayed callback takes
 * it out and redraws. RevealDelay puts its delay in a static shared by the displays, and
 * AddGameCurrency reads it while handling an event.
 */
#include "meta/CurrencyController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/EventManager.h"
#include "meta/BigNumberConverter.h"
#include "meta/CurrencySaveController.h"
#include "util/ObjectPool.h"

MM_REFLECT(Casual::Scripts::CurrencyController, "Casual::Scripts::CurrencyController") {
    using T = Casual::Scripts::CurrencyController;
    type.Base<Engine::Component>()
        .Field("currencyText", &T::currencyText)
        .Field("moneyPool", &T::moneyPool)
        .Field("scaleEase", &T::scaleEase)
        .Field("currencyIcon", &T::currencyIcon)
        .Field("moveData", &T::moveData)
        .Field("currencyType", &T::currencyType)
        .Field("canvas", &T::canvas)
        .Field("camera", &T::camera)
        .Field("currencyAmount", &T::currencyAmount, Engine::FieldNotSaved)
        .Field("rectTransform", &T::rectTransform);
}

namespace Casual::Scripts {

using Game::EventManager;

namespace {
float s_revealDelay = 0.0f;
}  // namespace
MM_STATIC_RESET(s_revealDelay);

// Subscribing here and loading in Start leaves a gap in which an event can arrive; Store covers it
// through EnsureLoaded.
void CurrencyController::Awake() {
    EventManager::GameCurrencyEarned.Subscribe(this, &CurrencyController::AddGameCurrency);
    EventManager::GameCurrencySpent.Subscribe(this, &CurrencyController::SpendGameCurrency);
}

void CurrencyController::Start() {
    if (auto* found = gameObject->GetComponentInParent<Engine::UI::Canvas>()) canvas = found;
    if (auto* own = GetComponent<Engine::UI::RectTransform>()) rectTransform = own;
    Init();
}

void CurrencyController::OnDestroy() {
    EventManager::GameCurrencyEarned.Unsubscribe(this, &CurrencyController::AddGameCurrency);
    EventManager::GameCurrencySpent.Unsubscribe(this, &CurrencyController::SpendGameCurrency);
}

// Leaves _inFlight alone: the stored amount already holds the earns whose icons are flying, so a
// reload in mid-flight must still hide them from the text.
void CurrencyController::Init() {
    currencyAmount = CurrencySaveController::GetCurrentAmount(currencyType);
    _loaded = true;
    UpdateMoneyText();
}

void CurrencyController::EnsureLoaded() {
    if (!_loaded) Init();
}

void CurrencyController::UpdateMoneyText() {
    if (Engine::UI::Text* text = currencyText.Get())
        text->text = Tools::BigNumberConverter::ConvertBigNumber(ShownAmount(), "", "");
}

// Loading has to come before the addition. With 500 stored, an earn of 20 that arrives before
// Start loads 500 and writes 520; without the load it would write 20 over the 500. Nothing is
// clamped here, so an unchecked spend can take the amount below zero.
void CurrencyController::Store(double amount) {
    EnsureLoaded();
    currencyAmount += amount;
    CurrencySaveController::SetCurrencyAmount(currencyType, currencyAmount);
}

void CurrencyController::AddCurrencyNoAnim(double amount) {
    Store(amount);
    UpdateMoneyText();
    EventManager::OnGameCurrencyChanged();
}

void CurrencyController::SpendGameCurrency(CurrencyType type, double count) {
    if (type != currencyType) return;
    AddCurrencyNoAnim(-count);
}

void CurrencyController::AddGameCurrency(CurrencyType type, glm::vec2 viewportPosition, int count,
                                         int amount) {
    if (type != currencyType) return;
    EnsureLoaded();
    // For the other currencies (0, 0) is an ordinary start point and the icons fly from there.
    if (type == CurrencyType::ArcadeMoney && viewportPosition == glm::vec2(0.0f)) {
        AddCurrencyNoAnim(static_cast<float>(amount));
        return;
    }
    EarnShownLater(amount, s_revealDelay, viewportPosition, count);
}

void CurrencyController::EarnShownLater(double amount, float showAfter, glm::vec2 viewportPosition,
                                        int count) {
    // With 100 stored, an earn of 50 makes currencyAmount 150 and _inFlight 50, so a redraw during
    // the flight still shows 100; landing brings _inFlight back to 0 and the text to 150.
    Store(amount);
    _inFlight += amount;
    auto land = [this, amount] {
        _inFlight -= amount;
        UpdateMoneyText();
        EventManager::OnGameCurrencyChanged();
    };
    auto fly = [this, viewportPosition, count, land] {
        FlyIcons(viewportPosition, count);
        // One callback lands the whole amount, timed to the first icon's arrival. It is scheduled
        // even when FlyIcons returns early, so an earn with a count of 0 still reaches the text.
        Engine::DOVirtual::DelayedCall(moveData.spawnDuration + moveData.UIMoveDurtaion, land, this);
    };
    if (showAfter > 0.0f)
        Engine::DOVirtual::DelayedCall(showAfter, fly, this);
    else
        fly();
}

// Scopes may nest: inside a 3-second one, a 1-second one makes the delay 1, its end brings back 3
// and the outer end 0. This holds only if they end in reverse order of creation.
CurrencyController::RevealDelay::RevealDelay(float seconds) : _previous(s_revealDelay) {
    s_revealDelay = seconds;
}

CurrencyController::RevealDelay::~RevealDelay() {
    s_revealDelay = _previous;
}

void CurrencyController::FlyIcons(glm::vec2 viewportPosition, int count) {
    const int icons = std::min(count, MaxFlyingIcons);
    if (icons <= 0) return;
    Tools::ObjectPool* pool = moneyPool.Get();
    if (!pool) {
        Engine::Log::Error(TypeName(), " '", gameObject->Path(), "': no moneyPool for the flying icons");
        return;
    }
    Engine::World& world = GetWorld();
    // Root canvases are fitted to the screen at the UI pass; fit this one now so that the conversion
    // below sees the current screen even before the first pass.
    Engine::UI::Canvas* ownCanvas = canvas.Get();
    // This fallback and the one for the rectangle serve a flight requested before Start has filled
    // the fields.
    if (!ownCanvas) ownCanvas = gameObject->GetComponentInParent<Engine::UI::Canvas>();
    const glm::vec2 screenSize = world.Get<Engine::UI::UiSystem>().ScreenSize();
    if (ownCanvas) ownCanvas->RootCanvas()->FitToScreen(screenSize);
    Engine::UI::RectTransform* rect = rectTransform.Get();
    if (!rect) rect = GetComponent<Engine::UI::RectTransform>();
    Engine::Transform* target = rect ? rect->transform : transform;
    target->SetAsLastSibling();  // the icons fly over the neighbouring displays
    glm::vec2 start(0.0f);
    // Viewport fractions become pixels: (0.5, 0.5) on a 1080 x 1920 screen is (540, 960).
    const glm::vec2 screen = viewportPosition * screenSize;
    if (!rect || !Engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen, start))
        start = glm::vec2(0.0f);

    const Engine::Ref<Tools::ObjectPool> poolRef(pool);
    for (int i = 0; i < icons; ++i) {
        Engine::GameObject* icon = pool->GetObjectFromPool(target);
        if (!icon) break;
        Engine::Transform* t = icon->transform;
        // A reused icon may still carry tweens on its Transform, which would fight the new start
        // position.
        Engine::DOKill(t);
        // A rectangle takes over moves of its Transform only once it has been synced.
        if (auto* iconRect = icon->GetComponent<Engine::UI::RectTransform>()) iconRect->SyncHierarchy();
        t->SetLocalPosition(glm::vec3(start, 0.0f));
        t->SetLocalEulerAngles(glm::vec3(0.0f));

        const glm::vec2 spread = world.random.InsideUnitCircle() * moveData.spawnRange;
        const glm::vec3 endScale = t->LocalScale() * IconEndScale;
        const float arrival = moveData.spawnDuration + moveData.UIMoveDurtaion;
        const Engine::Ref<Engine::GameObject> iconRef(icon);

        Engine::Sequence flight = Engine::DOTween::Sequence(icon);
        // Icon 59, the last one possible, sets off 0.59 seconds after the first.
        flight.SetTarget(t).SetDelay(static_cast<float>(i) * IconStartInterval);
        flight.Append(Engine::DOLocalMove(t, glm::vec3(start + spread, 0.0f), moveData.spawnDuration)
                          .SetEase(Engine::Ease::InOutSine));
        flight.Append(
            Engine::DOLocalMove(t, glm::vec3(0.0f), moveData.UIMoveDurtaion).SetEase(Engine::Ease::InCubic));
        flight.Insert(0.0f, Engine::DOScale(t, endScale, moveData.scaleDuration).SetEase(scaleEase));
        // The coin turns about its upright axis as it flies, showing its face and its edge.
        flight.Insert(0.0f, Engine::DOLocalRotate(t, {0.0f, IconSpinTurns * 360.0f, 0.0f}, arrival,
                                                  Engine::RotateMode::FastBeyond360)
                                .SetEase(Engine::Ease::Linear));
        // Placed at the arrival time and not at the end of the sequence, which a scaleDuration
        // longer than both moves would push back.
        flight.InsertCallback(arrival, [poolRef, iconRef] {
            Engine::GameObject* arrived = iconRef.Get();
            if (!arrived) return;
            Engine::DOKill(arrived->transform);  // a shrink that outlasts the flight stops here
            if (Tools::ObjectPool* p = poolRef.Get()) p->SendToPool(arrived);
        });
    }
}

}  // namespace Casual::Scripts
