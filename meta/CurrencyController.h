#pragma once
// A currency display, and the component that applies every earn and spend of its currency: it keeps
// its own copy of the amount (loaded when it first runs), stores it on every change and raises
// GameCurrencyChanged.
//
// Every earn is stored at once, inside the handler, so that the caller can store what the earn pays for
// (a claimed reward, a sold mask) in the same transaction (Game::StoreTransaction): a process killed at
// any later instant keeps both. An earn with a screen position then flies up to 60 icons from that
// point into the display, and the shown number takes the amount once spawnDuration + UIMoveDurtaion
// seconds of game time have passed (GameCurrencyChanged is raised then); an arcade-money earn without
// a position (viewport (0, 0)) is shown at once. Spends are applied at once and are not checked: callers
// ask CurrencySaveController::HasCurrencyAmount first.
//
// `currencyAmount` is the stored amount; the text shows it less the earns whose icons are still in
// flight, so landing icons never count an amount twice. Pending icons die with the display (the amount
// is stored already). An event that arrives before the display's first frame loads the stored amount
// first, so it is never applied to an unloaded zero.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "game/GameTypes.h"
#include "meta/MoveData.h"

namespace Engine {
class Camera;
}
namespace Engine::UI {
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace Engine::UI
namespace Tools {
class ObjectPool;
}

namespace Casual::Scripts {

class CurrencyController : public Engine::Component {
public:
    using CurrencyType = Game::CurrencyType;

    /// At most this many icons fly for one earn.
    static constexpr int MaxFlyingIcons = 60;
    /// Each icon starts this many seconds after the one before it.
    static constexpr float IconStartInterval = 0.01f;
    /// Icons shrink to this fraction of their size on the way.
    static constexpr float IconEndScale = 0.4f;
    /// Full turns a flying icon makes about its upright axis on the way.
    static constexpr float IconSpinTurns = 2.0f;

    // Serialised fields.
    /// Shows the amount in the short number form.
    Engine::Ref<Engine::UI::Text> currencyText;
    /// Hands out the flying icons and takes them back.
    Engine::Ref<Tools::ObjectPool> moneyPool;
    /// Ease of the icons' shrinking.
    Engine::Ease scaleEase = Engine::Ease::InQuad;
    /// The currency's icon.
    Engine::Ref<Engine::UI::Image> currencyIcon;
    MoveData moveData;
    /// The currency this display keeps.
    CurrencyType currencyType = CurrencyType::Gold;
    /// The canvas the display sits in (found when it first runs).
    Engine::Ref<Engine::UI::Canvas> canvas;
    /// Kept for the scene's wiring; nothing here reads it.
    Engine::Ref<Engine::Camera> camera;
    /// The amount as this display knows it (what it stored last).
    double currencyAmount = 0.0;
    /// The display's own rectangle (found when it first runs); icons fly into its pivot.
    Engine::Ref<Engine::UI::RectTransform> rectTransform;

    /// Adds `amount` (may be negative) at once: stores the new amount, redraws, raises
    /// GameCurrencyChanged.
    void AddCurrencyNoAnim(double amount);
    /// The amount the text shows: the stored amount less the earns still flying in.
    double ShownAmount() const { return currencyAmount - _inFlight; }
    /// Reloads the amount from the store and redraws.
    void Init();
    /// Shows the amount in `currencyText`.
    void UpdateMoneyText();

    /// GameCurrencyEarned handler: ignores other currencies; see the header comment.
    void AddGameCurrency(CurrencyType type, glm::vec2 viewportPosition, int count, int amount);
    /// Stores `amount` at once and shows it `showAfter` seconds of game time later (icons then fly from
    /// `viewportPosition` as for an earn): for a prize that is decided now and revealed later.
    void EarnShownLater(double amount, float showAfter, glm::vec2 viewportPosition, int count);

    /// While one is alive, every GameCurrencyEarned handled is stored at once as always but shown
    /// `seconds` later (the spin wheel's prize, stored with the spin and shown when the wheel stops).
    class RevealDelay {
    public:
        explicit RevealDelay(float seconds);
        ~RevealDelay();
        RevealDelay(const RevealDelay&) = delete;
        RevealDelay& operator=(const RevealDelay&) = delete;

    private:
        float _previous;
    };
    /// GameCurrencySpent handler: AddCurrencyNoAnim(-count) for its own currency.
    void SpendGameCurrency(CurrencyType type, double count);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Flies `count` icons (at most MaxFlyingIcons) from `viewportPosition` into the display without
    /// changing the amount: the flight of an earn, and the show of gold that another step pays later
    /// (a sale at the finish, paid by the reward multiplier).
    void FlyIcons(glm::vec2 viewportPosition, int count);
    /// Seconds from a flight's start until its icons arrive.
    float FlightSeconds() const { return moveData.spawnDuration + moveData.UIMoveDurtaion; }

private:
    void EnsureLoaded();

    void Store(double amount);

    bool _loaded = false;
    /// Stored earns whose icons have not landed yet.
    double _inFlight = 0.0;
};

}  // namespace Casual::Scripts
