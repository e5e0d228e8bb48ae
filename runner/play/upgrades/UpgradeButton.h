#pragma once
// One row of the mask upgrade list: the upgrade's name, its level and the gold price of the next one.
// A tap asks the list to buy that upgrade.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/GameTypes.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace UI {

class UpgradeButton : public Engine::Component {
public:
    /// Raised with the row's type when it is tapped.
    Engine::Event<Game::MaskUpgradeType> clicked;
    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<Engine::UI::Text> nameText;
    Engine::Ref<Engine::UI::Text> levelText;
    Engine::Ref<Engine::UI::Text> priceText;
    Game::MaskUpgradeType upgradeType = Game::MaskUpgradeType::StartMoney;

    /// Shows the row; a negative price is the maximum level ("MAX", not clickable).
    void Set(Game::MaskUpgradeType type, const std::string& name, int level, float price, bool affordable);

    void Awake() override;
};

}  // namespace UI
