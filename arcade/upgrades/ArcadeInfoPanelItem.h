#pragma once
// One row of the upgrade info panel: one kind of one grouped upgrade, bought with arcade money. The row
// shows the level ("Level N", "Level MAX"), the current value and what the next level adds, each with the
// kind's prefix, and the price ("$" and the short number form, "MAX" at the maximum). Its button is
// interactable exactly while the kind is below the maximum and the arcade-money balance covers the price.
// A purchase spends the price, stores the level, raises the static `upgraded` (every row refreshes and
// every Upgradeable re-applies its values) and `upgradedType`, pulses the row and reports the purchase to
// analytics. While the tutorial offers this kind for free (TutorialEventManager::UpgradeTutorialStarted)
// the price reads "FREE!", costs nothing and the button pulses until UpgradeTutorialStopped.

#include <glm/vec4.hpp>
#include <string>

#include "arcade/upgrades/Upgradeable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

namespace ArcadeIdle::Upgrade::Scripts {

class ArcadeUpgradeData;

class ArcadeInfoPanelItem : public Engine::Component {
public:
    using ArcadeUpgradeType = Upgradeable::ArcadeUpgradeType;

    /// Any row bought an upgrade (every row refreshes, every Upgradeable re-applies its values).
    static Engine::Event<> upgraded;
    /// The kind a row just bought.
    static Engine::Event<Upgradeable::ArcadeUpgradeType> upgradedType;

    Engine::Ref<Engine::UI::Button> upgradeButton;
    Engine::Ref<Engine::UI::Text> levelText;
    Engine::Ref<Engine::UI::Text> parentNameText;
    Engine::Ref<Engine::UI::Text> upgradeNameText;
    Engine::Ref<Engine::UI::Text> oldValueText;
    Engine::Ref<Engine::UI::Text> increasedText;
    Engine::Ref<Engine::UI::Text> priceText;
    Engine::Ref<Engine::UI::Image> icon;
    /// The button's colour normally and while the upgrade is free.
    glm::vec4 defaultButtonSprite{0.96f, 0.72f, 0.18f, 1.0f};
    glm::vec4 freeButtonSprite{0.25f, 0.75f, 0.35f, 1.0f};

    /// Shows kind `index` of `group`.
    void SetData(const ArcadeUpgradeData* group, int index);
    /// Wires the button and the refresh, currency and tutorial events.
    void Init();
    /// Button interactable exactly below the maximum with the price covered.
    void Check();
    /// Shows its kind again (after any purchase).
    void UpdateData();
    /// Buys the next level (the button's handler).
    void Upgrade();
    /// The tutorial offers `type` for free: when it is this row's kind the price is 0.
    void CheckForTutorial(int32_t type);
    /// The free offer of `type` is over: when it is this row's kind, back to the normal price.
    void StopTutorial(int32_t type);

    /// The text before a value of `type`.
    static std::string GetPrefix(ArcadeUpgradeType type);
    /// The text after a value (none).
    static std::string GetPostfix(ArcadeUpgradeType type);
    /// The text before an increase of `type`.
    static std::string GetIncreasePrefix(ArcadeUpgradeType type);
    /// The kind's name with a space before every capital but the first ("Move Speed").
    static std::string DisplayName(ArcadeUpgradeType type);

    /// The group shown.
    const ArcadeUpgradeData* Data() const { return _data; }
    /// The kind shown.
    ArcadeUpgradeType Type() const { return _upgradeType; }
    /// The price of the next level as the row charges it (0 while free).
    float Price() const { return _price; }
    /// True while the tutorial offers it for free.
    bool IsFree() const { return _isFree; }

    void OnDestroy() override;

private:
    void Pulse();

    const ArcadeUpgradeData* _data = nullptr;
    ArcadeUpgradeType _upgradeType = ArcadeUpgradeType::MoveSpeed;
    float _price = 0.0f;
    int _index = 0;
    bool _isFree = false;
    bool _wired = false;
    Engine::Tween _pulse;
    Engine::Tween _freePulse;
};

}  // namespace ArcadeIdle::Upgrade::Scripts
