#pragma once
// The HUD's remaining-time indicator of a timed bonus (skates or glove): the bonus's icon under a
// radial fill that empties over the bonus's duration; it hides when the fill is empty. A second timed
// bonus restarts it with its own icon and duration. Other kinds are ignored.

#include "arcade/BonusItemDataContainer.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/GameTypes.h"

namespace Engine::UI {
class CanvasGroup;
class Image;
}  // namespace Engine::UI

namespace ArcadeIdle::Scripts::BonusItems {

class BonusItemRemainingTimePanelController : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Image> icon;
    /// The radial fill: 1 when the bonus starts, 0 when it ends.
    Engine::Ref<Engine::UI::Image> remainingTime;
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;

    /// Bus ActivateBonus: a skate or glove bonus starts the countdown.
    void Activate(Game::BonusItemType type, const Game::BonusItemDataContainer& data);
    /// Shows the indicator.
    void ActivatePanel();
    /// Hides the indicator.
    void DeactivatePanel();
    /// True while shown.
    bool IsShown() const { return _shown; }

    /// Subscribes to ActivateBonus and hides the indicator.
    void Awake() override;

private:
    Engine::Tween _fill;
    bool _shown = false;
};

}  // namespace ArcadeIdle::Scripts::BonusItems
