/*
 * Runs the cooldown of a claimable shop item by comparing the stored claim date with the current
 * time, so no running countdown has to be kept. A routine tied to the enabled state calls
 * CheckCooldown, which either updates the time left or makes the item claimable, redraws it and
 * announces it. Derived items supply the date, the hours and the event, and clear isClaimable
 * themselves when claimed.
 */
#include "daily/freegold/TimedShopItem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/TimeFormatter.h"

MM_REFLECT(Daily::TimedShopItem, "TimedShopItem") {
    type.Base<Engine::Component>()
        .Field("button", &Daily::TimedShopItem::button)
        .Field("priceText", &Daily::TimedShopItem::priceText)
        .Field("timeLeftInfoText", &Daily::TimedShopItem::timeLeftInfoText)
        .Field("timeLeftText", &Daily::TimedShopItem::timeLeftText)
        .Field("filterImage", &Daily::TimedShopItem::filterImage)
        .Field("isClaimable", &Daily::TimedShopItem::isClaimable, Engine::FieldNotSaved);
}

namespace Daily {
namespace {

template <class T>
void SetShown(const Engine::Ref<T>& ref, bool shown) {
    if (T* c = ref.Get()) c->gameObject->SetActive(shown);
}

}  // namespace

void TimedShopItem::OnEnable() {
    // Stops an earlier routine first, so two checks never run side by side.
    _routine.Stop();
    _routine = Engine::StartRoutine(this, CheckEverySecond());
}

void TimedShopItem::OnDisable() {
    _routine.Stop();
}

Engine::Routine TimedShopItem::CheckEverySecond() {
    while (true) {
        CheckCooldown();
        co_await Engine::WaitForSecondsRealtime{CheckInterval};
    }
}

double TimedShopItem::SecondsSinceClaim() const {
    // Whole seconds, as the stored date has them: a claim is 0 s old until a second has passed.
    return std::floor(Game::Dates::SecondsBetween(LastClaimDate(), Game::Dates::Now()));
}

double TimedShopItem::Period() const {
    int hours = CooldownHours();
    if (hours <= 0) {
        // Period is read on every check, so without this flag the warning would repeat each
        // second.
        if (!_loggedBadCooldown)
            Engine::Log::Warning("TimedShopItem '", gameObject->Path(), "': a cooldown of ", hours,
                                 " h would let the item be claimed every second; using ",
                                 DefaultCooldownHours, " h");
        _loggedBadCooldown = true;
        hours = DefaultCooldownHours;
    }
    return static_cast<double>(hours) * 3600.0;
}

void TimedShopItem::CheckCooldown() {
    const double elapsed = SecondsSinceClaim();
    const double period = Period();
    // With 4 hours the period is 14400 s: at 14400 elapsed the text still gets 1 s, and at 14401
    // the item becomes claimable.
    if (elapsed > period) {
        // Already claimable: drawing and announcing happen only on the change.
        if (isClaimable) return;
        isClaimable = true;
        Draw();
        RaiseUpdated();
        return;
    }
    // Claimable once more whole seconds than the period have passed: one second after the period.
    if (Engine::UI::Text* t = timeLeftText.Get())
        t->text = Tools::TimeFormatter::FormatTime(period - elapsed + 1.0, false);
}

void TimedShopItem::Draw() {
    if (Engine::UI::Button* b = button.Get()) b->interactable = CanTap();
    // The price and the cover are not strict opposites: a derived item that is claimable but adds
    // an unmet condition shows neither.
    SetShown(priceText, ShowsPrice());
    SetShown(filterImage, !isClaimable);
    SetShown(timeLeftInfoText, !isClaimable);
    SetShown(timeLeftText, !isClaimable);
}

}  // namespace Daily
