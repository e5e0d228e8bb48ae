#pragma once
// The reward multiplier of the success panel: an arrow swings between `rotateAngle.x` and `.y` over five
// zones, and the player claims the gold times the zone's multiplier (free the first time ever, later
// for a rewarded ad) or skips and takes the plain gold. Each opening pays exactly once: by the claim,
// or by the skip path (a failed or unrewarded ad included); then it leads back to the menu.

#include <array>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

namespace UI {

/// One zone label of the multiplier.
class RewardMultiplierItem : public Engine::Component {
public:
    /// The zone's label.
    Engine::Ref<Engine::UI::Text> multiplierText;
    /// Shows `m` in the general number format followed by "X".
    void SetMultiplier(float m);
};

class RewardMultiplier : public Engine::Component {
public:
    /// The swinging pointer, turned about z.
    Engine::Ref<Engine::Transform> arrow;
    /// Shown when claiming needs a rewarded ad.
    Engine::Ref<Engine::GameObject> rewardedIcon;
    /// Shown when the claim is free.
    Engine::Ref<Engine::GameObject> freeText;
    /// The current multiplier ("3X").
    Engine::Ref<Engine::UI::Text> multiplierText;
    Engine::Ref<Engine::UI::Button> claimButton;
    Engine::Ref<Engine::UI::Button> skipButton;
    Engine::Ref<Engine::UI::Text> skipButtonText;
    Engine::Ref<Engine::UI::Text> claimButtonText;
    /// The zone labels, index for index with `rewardMultipliers`.
    std::vector<Engine::Ref<RewardMultiplierItem>> items;
    /// The success panel's gold figure, counted up after a claim.
    Engine::Ref<Engine::UI::Text> goldEarned;
    /// Zone multipliers from the far positive angle (0) to the far negative angle (4).
    std::array<float, 5> rewardMultipliers{2.0f, 3.0f, 5.0f, 3.0f, 2.0f};
    /// The arrow's two end angles in degrees.
    glm::vec2 rotateAngle{-50.0f, 50.0f};

    /// The multiplier of the zone under angle `a` (degrees); `last` beyond the outer zones.
    static float PickMultiplier(float a, const std::array<float, 5>& multipliers, float last);
    /// "3X", "2.5X": the general number format of `m` followed by "X".
    static std::string MultiplierLabel(float m);

    void Awake() override;
    /// Opens for `gold`: pops in, then swings the arrow; the skip button appears 2 s later.
    void AnimateOpen(float gold);
    /// Starts the endless swing (any earlier swing is killed).
    void AnimateArrow();
    /// Stops the arrow where it is.
    void StopArrow();
    /// Turns the arrow to `angle` degrees and picks the zone's multiplier.
    void RotateAngle(int angle);
    /// Claims the multiplied gold: free the first time ever, otherwise after a rewarded ad.
    void ClaimReward();
    /// Pays the multiplied gold after a rewarded ad and counts it up. The plain gold was paid with the
    /// level counter when the level was won, so a claim adds gold × (multiplier − 1).
    void ClaimGoldReward();
    /// Keeps the plain gold (paid when the level was won) and returns to the menu.
    void SkipReward();
    /// Counts the gold figure from `from` to `to` in 0.5 s, then returns to the menu 1 s later.
    void ShowGold(float from, float to);
    /// Closes the multiplier; shop restoration next when due, otherwise an interstitial and the menu.
    /// Runs once per opening.
    void ReturnMenu();
    /// Closes the multiplier without paying or leading anywhere: everything it had under way stops.
    void Close();

    /// The multiplier the arrow points at.
    float Multiplier() const { return _multiplier; }
    /// The gold the multiplier was opened with.
    float OriginalGold() const { return _originalGold; }
    /// True once this opening has paid.
    bool HasPaid() const { return _paid; }
    /// True while a claim waits for its rewarded ad.
    bool IsAwaitingAd() const { return _awaitingAd; }

private:
    void ApplyAngle(float a);
    void PayExtra(float multiplier);

    float _originalGold = 0.0f;
    float _multiplier = 1.0f;
    bool _paid = false;
    bool _awaitingAd = false;
    bool _closed = false;
    Engine::Tween _arrowTween;
    Engine::Sequence _goldCount;
};

}  // namespace UI
