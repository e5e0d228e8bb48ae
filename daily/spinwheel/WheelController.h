#pragma once
// The prize wheel of the main menu. Its segments hold gold or gems that grow with the level counter.
// One spin is free each time `freeSpinTime` has passed since the last spin; in between the player may
// spin by watching a rewarded ad. A spin turns the wheel three to six full turns with an ease and pays
// the segment it stops on. The menu button shows "Free" or the time left until the free spin.
//
// Angles: `pin` is the wheel's turning disc, and the fixed pointer above it reads the disc's turn. A
// turn of a degrees (about the screen's normal, counter-clockwise) brings the segment that lies a
// degrees clockwise from the top under the pointer, so segment i is drawn clockwise from the top over
// the angles it wins: above `angles[i]` up to `angles[i + 1]` (gift 0 from 0, the last gift up to 360).
//
// The timer moves on the main menu's once-a-second tick, so only while the menu runs, and measures
// between local date-times read through `clock`: a device clock set forward makes the free spin due
// sooner. Every spin, free or rewarded, restarts the wait and raises FreeSpinReadyWhen(freeSpinTime)
// for the reminder notification. A rewarded spin logs "Rewarded:SpinWheel".

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/DateTime.h"
#include "game/GameTypes.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

namespace UI {
class MainMenu;
}

namespace Daily {

class WheelGift;

class WheelController : public UI::UIPanel {
public:
    /// What a segment pays.
    enum class GiftType : int32_t { Gold = 0, Gem = 1 };

    /// One segment.
    struct GiftData {
        /// The segment's display.
        Engine::Ref<WheelGift> wheelGift;
        /// What the segment pays.
        GiftType giftType = GiftType::Gold;
        /// The base amount, scaled by the level.
        int amount = 0;
        /// The amount at the level the panel was last opened at.
        int currentAmount = 0;
    };

    /// The viewport point the paid icons fly from (the screen's centre).
    static constexpr float IconOriginX = 0.5f;
    static constexpr float IconOriginY = 0.5f;  ///< see IconOriginX
    /// Bounds of the number of flying icons (a third of the amount).
    static constexpr int MinIcons = 5;
    static constexpr int MaxIcons = 30;  ///< see MinIcons
    /// The analytics event of a spin paid by a rewarded ad.
    static constexpr const char* RewardedEvent = "Rewarded:SpinWheel";

    /// The current local date and time for this feature; empty reads the system clock. Tests and the
    /// `spinwheel skip` console command set it. Reset when the World ends.
    static std::function<Game::DateTime()> clock;
    /// `clock`'s reading.
    static Game::DateTime Now();

    /// The main menu whose once-a-second tick drives the timer.
    Engine::Ref<UI::MainMenu> mainMenu;
    /// Spins; hidden while the wheel turns.
    Engine::Ref<Engine::UI::Button> spinButton;
    /// The segment icons by gift type; a segment's icon takes their look.
    Engine::Ref<Engine::UI::Image> gemIcon;
    Engine::Ref<Engine::UI::Image> goldIcon;  ///< see gemIcon
    /// The texts on the spin button and on the menu button.
    Engine::Ref<Engine::UI::Text> spinButtonText;
    Engine::Ref<Engine::UI::Text> wheelButtonText;  ///< see spinButtonText
    /// The spin button's mark that says an ad will be watched.
    Engine::Ref<Engine::GameObject> rwIcon;
    /// The spin button's mark that says the spin is free.
    Engine::Ref<Engine::GameObject> freeText;
    /// Hides the panel.
    Engine::Ref<Engine::UI::Button> quitButton;
    /// The menu button that opens the panel.
    Engine::Ref<Engine::UI::Button> wheelButton;
    /// The turning disc.
    Engine::Ref<Engine::GameObject> pin;
    /// The time left until the free spin, and its frame.
    Engine::Ref<Engine::UI::Text> nextSpinTime;
    Engine::Ref<Engine::GameObject> nextSpinTimeParent;  ///< see nextSpinTime
    /// The wait between free spins as (hours, minutes, seconds).
    glm::vec3 freeSpinTime{8.0f, 0.0f, 0.0f};
    /// The lower boundary angle (degrees) of each segment, ascending, one per gift.
    std::vector<int> angles;
    /// Seconds a spin takes.
    float rotateDuration = 4.0f;
    /// The degrees a spin turns, drawn uniformly from this range.
    glm::vec2 rotateRange{1080.0f, 2160.0f};
    /// The segments, in the order of `angles`.
    std::vector<GiftData> giftData;
    /// Where the current (or last) spin ends, in degrees.
    float resultAngle = 0.0f;
    /// The free spin can be taken now.
    bool isFreeSpinReady = false;
    /// Tick counter; at least 1, so the timer updates on every tick.
    float time = 1.0f;
    /// The panel's card, which pops in each time the panel shows (may be empty).
    Engine::Ref<Engine::GameObject> card;
    /// The banner that announces the prize when the wheel stops ("YOU WON 250 GOLD!"), and its text.
    Engine::Ref<Engine::GameObject> prizeBanner;
    Engine::Ref<Engine::UI::Text> prizeText;
    /// Seconds the prize banner stays up.
    float prizeBannerSeconds = 2.2f;

    /// Shows the panel with the amounts of the current level.
    void ActivatePanel();
    /// A free spin, or a spin for a rewarded ad when the ad mark is shown; nothing while the wheel turns
    /// or when the spin is neither free nor offered for an ad.
    void Spin();
    /// Brings the spin button, the timer and the menu button text up to date.
    void UpdateTimer();
    /// Recomputes every gift's amount for the current level and shows it on its segment.
    void RefreshAmounts();
    /// True while the wheel turns.
    bool IsSpinning() const { return _spin.IsActive(); }
    /// Seconds left until the free spin, by `clock` (at most 1 means it is due).
    double SecondsUntilFreeSpin() const;
    /// `freeSpinTime` in seconds.
    double FreeSpinSeconds() const;
    /// The disc's current turn, in degrees within 0..360.
    float CurrentAngle() const;

    /// A gift's amount at `level`: base × ⌊(2 × level)^1.7⌋, rounded down to a multiple of 1000 above
    /// 10,000 and to a multiple of 100 above 1000.
    static int AmountForLevel(int amount, int level);
    /// The gift a turn of `angle` degrees stops on: looking from the last boundary down, the first one
    /// below angle mod 360; gift 0 when none is.
    static int GiftIndexAt(const std::vector<int>& angles, float angle);
    /// The number of icons a prize of `amount` flies: amount / 3, within MinIcons..MaxIcons.
    static int IconCount(int amount);
    /// The game's currency of a gift type.
    static Game::CurrencyType CurrencyOf(GiftType type);

    /// Binds the buttons, shows the amounts and the timer, hides the panel and follows the menu's tick.
    void Awake() override;
    /// Sets `time` back to 1.
    void OnEnable() override;
    /// Shows the panel; the card pops in.
    void OnShowPanel() override;

private:
    void OnTick();
    void StartWheel();
    void OnWheelStopped();
    /// Stores the prize the spin stops on (known from its start) and shows it `showAfter` seconds later.
    void PayPrize(float showAfter);
    void SetPinAngle(float degrees);

    void AnnouncePrize();

    Engine::Tween _spin;
    Engine::Tween _popIn;
    std::string _prize;  // what the last spin won, as the banner says it
};

}  // namespace Daily
