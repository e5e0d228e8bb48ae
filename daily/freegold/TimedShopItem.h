#pragma once
// The common part of the shop's timed items (the free item and the rewarded chest): an item is
// claimable once more whole seconds than the cooldown have passed since its stored claim date, and
// cools down again after a claim (so with a cooldown of 0 it is claimable again a second later). While the
// item is enabled its cooldown is checked at once and then once per second of real time; while it cools down
// the time left is shown.
//
// Drawing: the button is interactable, the price text shown and the filter image and both time-left
// texts hidden exactly when the item is claimable (derived items may add conditions).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Routine.h"
#include "game/DateTime.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

namespace Daily {

class TimedShopItem : public Engine::Component {
public:
    /// Real seconds between two cooldown checks.
    static constexpr float CheckInterval = 1.0f;

    /// Claims the item.
    Engine::Ref<Engine::UI::Button> button;
    /// The price ("FREE", "OPEN"), shown while the item can be claimed.
    Engine::Ref<Engine::UI::Text> priceText;
    /// The caption of the time left ("Next in").
    Engine::Ref<Engine::UI::Text> timeLeftInfoText;
    /// The time left until the item can be claimed again.
    Engine::Ref<Engine::UI::Text> timeLeftText;
    /// The cover shown while the item cools down.
    Engine::Ref<Engine::UI::Image> filterImage;
    /// The cooldown has passed and the item has not been claimed since.
    bool isClaimable = false;

    /// Starts the once-per-second cooldown check.
    void OnEnable() override;
    /// Stops it.
    void OnDisable() override;

    /// Makes the item claimable (drawn, announced) when the cooldown has passed, else shows the time left.
    void CheckCooldown();
    /// Shows the item's state.
    virtual void Draw();
    /// Whole seconds since the stored claim date (local date and time), cut toward zero.
    double SecondsSinceClaim() const;
    /// The hours between claims when the remote tunable is 0 or less (a 0 would pay on every check).
    static constexpr int DefaultCooldownHours = 4;

    /// The cooldown in seconds, from the remote tunable; a tunable of 0 or less reads as
    /// DefaultCooldownHours (logged once per item).
    double Period() const;

protected:
    /// The stored date of the last claim.
    virtual Game::DateTime LastClaimDate() const = 0;
    /// The remote tunable's hours between claims.
    virtual int CooldownHours() const = 0;
    /// Raises the item's updated event.
    virtual void RaiseUpdated() = 0;
    /// Whether the button may take taps now (claimable, and whatever the item adds).
    virtual bool CanTap() const { return isClaimable; }
    /// Whether the price text shows now.
    virtual bool ShowsPrice() const { return isClaimable; }

private:
    Engine::Routine CheckEverySecond();
    Engine::RoutineHandle _routine;
    mutable bool _loggedBadCooldown = false;
};

}  // namespace Daily
