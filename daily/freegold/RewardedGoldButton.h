#pragma once
// A button that pays `goldReward` arcade money for a rewarded ad. It is shown only while the ad facade
// has a rewarded ad (HasRewarded), following every readiness change; the amount is added at once,
// without flying icons. Its label is "+" and the amount, rewritten when the remote configuration ends.

#include "ads/TavlinSDKManager.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace Daily {

class RewardedGoldButton : public Engine::Component {
public:
    /// The analytics design event of a paid ad.
    static constexpr const char* RewardedEventName = "Rewarded:GoldButton";

    /// Asks for the rewarded ad.
    Engine::Ref<Engine::UI::Button> button;
    /// Shows the reward.
    Engine::Ref<Engine::UI::Text> buttonText;
    /// Arcade money one ad pays.
    int goldReward = 200;

    /// Binds the button, subscribes to readiness and the end of the remote configuration, writes the
    /// label, and shows the button exactly when a rewarded ad is available.
    void Start() override;
    /// Removes the subscriptions.
    void OnDestroy() override;
    /// Asks for a rewarded ad; when it pays, the reward is added and "Rewarded:GoldButton" logged.
    void RequestReward();
    /// Writes "+" and goldReward (in the short number form) into the label.
    void SetText();
    /// Shows the button when the ad facade has a rewarded ad, hides it otherwise.
    void Refresh();

private:
    void OnRewardedAdStateChanged(TavlinSDK::TavlinSDKManager::RewardedState state);
    void OnRemoteConfigFinished(bool succeeded);
    void PayReward();
};

}  // namespace Daily
