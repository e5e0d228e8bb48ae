#pragma once
// One card of the skin strip. Unlocked: no unlock buttons, the selection background on, the worn mark
// off (the worn card shows it again). Locked: both unlock buttons (the money one shows the price and
// takes a tap exactly when the stored arcade money covers it; the ad one shows "watched/needed"), the
// lock on, the locked background. A card redraws when its skin's stored state changes and refreshes its
// money button whenever arcade money moves or the selection is shown.

#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/GameTypes.h"
#include "meta/skins/PlayerSkinsData.h"

namespace Engine {
class Texture;
}
namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

namespace Meta {

class SkinSelectionController;

class SkinSelectionItem : public Engine::Component {
public:
    /// The card itself: highlights it, or wears its skin when it is highlighted.
    Engine::Ref<Engine::UI::Button> button;
    /// Unlock with arcade money.
    Engine::Ref<Engine::UI::Button> unlockButton;
    /// Unlock by watching a rewarded ad.
    Engine::Ref<Engine::UI::Button> rewardedUnlockButton;
    Engine::Ref<Engine::UI::Text> unlockButtonText;
    Engine::Ref<Engine::UI::Text> rewardedButtonText;
    Engine::Ref<Engine::UI::Image> backgroundImage;
    Engine::Ref<Engine::UI::Image> iconBackgroundImage;
    Engine::Ref<Engine::UI::Image> iconImage;
    Engine::Ref<Engine::GameObject> lockImage;
    Engine::Ref<Engine::GameObject> selectionBackground;
    Engine::Ref<Engine::GameObject> selectionIndicator;
    /// Card backgrounds for the two states.
    std::shared_ptr<Engine::Texture> lockedBackground;
    std::shared_ptr<Engine::Texture> unlockedBackground;
    /// The skin shown.
    ArcadeIdle::Data::PlayerSkinData skinData;
    Engine::Ref<SkinSelectionController> selectionController;

    /// Draws the card from the stored state (see above).
    void Draw();
    /// Makes the money button take taps exactly when the arcade money covers the price.
    void RefreshUnlockButton();
    void SetSelected(bool worn);

    /// Wires the buttons and subscribes to the bus.
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSkinDataUpdated(const std::string& name);
    void OnCurrencyChanged(Game::CurrencyType type, double amount);
    void OnCurrencyEarned(Game::CurrencyType type, glm::vec2 from, int icons, int amount);
    void OnGameStateChanged(Game::GameState oldState, Game::GameState newState);
};

}  // namespace Meta
