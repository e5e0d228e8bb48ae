#pragma once
// One runner upgrade button of the main menu. States: buyable for gold, waiting (0.5 s), buyable for a
// rewarded ad, disabled (maximum level, or gold short / three gold purchases with no ad ready).

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/GameTypes.h"

namespace Engine {
class GameObject;
class Transform;
class World;
namespace UI {
class Button;
class Text;
class Image;
}  // namespace UI
}  // namespace Engine

namespace Game {

class RunnerUpgradeController;

class RunnerUpgradeButton : public Engine::Component {
public:
    /// What the button offers now.
    /// `Short`: gold is short and no rewarded ad is ready; a tap buys nothing and raises
    /// PlayerNeedGoldForUpgrade (the free-gold offer answers every second one).
    enum class ButtonState : int32_t { Gold = 0, Waiting = 1, Rewarded = 2, Disabled = 3, Short = 4 };
    /// Gold purchases per menu visit before the rewarded offer takes over.
    static constexpr int kMaxGoldPurchases = 3;

    /// (type, price paid; 0 for a rewarded purchase).
    Engine::Event<RunnerUpgradeType, float> upgraded;
    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<Engine::UI::Text> displayText;
    Engine::Ref<Engine::UI::Text> priceText;
    Engine::Ref<Engine::UI::Text> levelText;
    Engine::Ref<Engine::UI::Image> RWIcon;
    Engine::Ref<Engine::UI::Image> upgradeIcon;
    /// Shown and faded after a purchase; hidden when the button is enabled.
    Engine::Ref<Engine::GameObject> upgradeAnimator;
    RunnerUpgradeType runnerUpgradeType = RunnerUpgradeType::GateValue;
    float price = 0.0f;
    int level = 0;
    int upgradeCount = 0;

    void Awake() override;
    void OnEnable() override;
    void Set(const std::string& dataDisplayName, float dataPrice, RunnerUpgradeType upgradeType, int level,
             const std::string& icon, const glm::vec4& color);
    void SetPrice(float p);
    void SetPriceMax();
    void SetLevel(int l);
    /// Re-evaluates availability; `isActive` = the upgrade is affordable.
    void SetActive(bool isActive);
    void Check(CurrencyType type, double amount);
    void CheckRW();
    /// The click.
    void Upgrade();
    void FinishReward(float cost);
    void ResetCount(bool success);
    bool IsMax() const { return _isMax; }
    ButtonState State() const { return _state; }

    /// Creates the six upgrade buttons in a row under `parent` (a UI rect) and binds them to `controller`
    /// (its runnerUpgradeButtons); call controller->Init() afterwards.
    static void CreateUpgradeButtons(Engine::World& world, Engine::Transform* parent,
                                     RunnerUpgradeController& controller);

private:
    static constexpr glm::vec4 kShortPriceColor{1.0f, 1.0f, 1.0f, 0.45f};  // faded on every button colour
    glm::vec4 _priceColor{1.0f};
    bool _priceColorKept = false;
    void SetState(ButtonState state);
    bool _isMax = false;
    ButtonState _state = ButtonState::Disabled;
    uint64_t _waitCall = 0;
    bool _subscribed = false;
    bool _clickBound = false;
};

}  // namespace Game
