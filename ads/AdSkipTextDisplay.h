#pragma once
// Shows the ad-skip tickets held ("x2") in the text on its own object, refreshed each time a rewarded
// ad starts or a ticket is spent (RewardedAdController::OnRewardedShown).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Text;
}

namespace TavlinSDK {

class AdSkipTextDisplay : public Engine::Component {
public:
    /// The text element on the same object (taken when it first runs).
    Engine::Ref<Engine::UI::Text> text;

    /// Takes the text on its object, writes the count and follows OnRewardedShown.
    void Start() override;
    void OnDestroy() override;
    /// Writes "x" followed by the tickets held.
    void Refresh();
};

}  // namespace TavlinSDK
