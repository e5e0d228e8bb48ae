#pragma once
// The mask's value (its points) and level on the runner character.
//
// Guarantees: the value never goes below 0 after any change; the held model is the highest level whose
// threshold the value has reached (special gates let the level catch up at the next change); a bonus mask
// never changes level. Every change by a gate, pickup or obstacle raises EventManager::MaskPointChanged.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/GameTypes.h"
#include "runner/levels/LevelContracts.h"
#include "runner/play/GateOperation.h"
#include "runner/play/MaskLevel.h"

namespace Engine {
class Transform;
class ParticleSystem;
}  // namespace Engine

namespace Game {

class PlayerMask;
class PriceTag;
class FeedbackController;
class BonusMaskController;

class PlayerPointController : public PlayerPointControllerBase {
public:
    /// Raised for the fire gates (FireSpeed, Power, Range, DoubleFire, GoldenFire) with type and number.
    static Engine::Event<OperationType, float> operationActivated;
    /// The maskID of the held model after the start value was applied or a bonus mask was created.
    static Engine::Event<int> maskCreated;
    /// (threshold of this level, value, threshold of the next level) on every label update.
    Engine::Event<float, float, float> pointChanged;
    /// Raised just before an instant model swap and when a bonus mask is created.
    Engine::Event<> maskChanged;

    Engine::Ref<FeedbackController> feedbackController;
    /// Where mask models are created (under the hands); the character's own transform when empty.
    Engine::Ref<Engine::GameObject> maskParent;
    /// The mask levels, sorted by price when the run starts; loaded from `maskLevelsPath` when empty.
    std::vector<MaskData> masks;
    /// The bonus masks, found by their model's maskID.
    std::vector<MaskData> bonusMasks;
    /// Content of `masks` and `bonusMasks` when they are not authored.
    std::string maskLevelsPath = std::string(kMaskLevelsPath);
    /// The carrying animation played last: "Anim1" (small gain: a hop) or "Anim2" (loss: a dip and shake).
    std::string animatorState;
    /// Plays when the start value changes; may be empty.
    Engine::Ref<Engine::ParticleSystem> upgradeParticle;
    /// The value.
    float totalPoint = 100.0f;
    /// Base of the start value (value = startValue * StartValue upgrade).
    float startValue = 100.0f;
    /// Threshold of the next level up.
    float nextMaskPoint = 0.0f;
    /// Threshold of the current level.
    float oldMaskPoint = 0.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// The value.
    float Point() const { return totalPoint; }
    /// The model held now (null before the first is created).
    PlayerMask* CurrentMask() const;
    /// The current model's price label.
    PriceTag* CurrentPriceTag() const;
    /// True when the character holds a bonus mask.
    bool IsBonusMask() const { return _isBonusMask; }

    /// A gate was passed: applies its operation (table in GateArithmetic) with feedback and animation.
    void HandleGateOperation(const GateOperation& gateOperation);
    /// Money picked up or a money box burst: value = max(0, value + point).
    void AddPoint(int point);
    /// Obstacle: value = max(0, value - amount).
    void RemovePoint(float amount);
    /// RemovePoint(clamp(value * percent, min, value)), the lower bound first (a value below min loses min).
    void RemovePointPercent(float percent, int min);
    /// Applies the start value; reacts to StartValue only and never on a bonus mask.
    void UpdateMask(RunnerUpgradeType type, float value);
    void CreateBonusMaskWithID(int bonusMaskID) override;

    /// The value after a gate of `type` with number `currentValue`; `accessoryFactor` is the random
    /// multiplier of Accessory gates, drawn from [1.2, 1.5]. May be negative (the caller clamps).
    static float GateArithmetic(float value, OperationType type, float currentValue, float accessoryFactor);
    /// True for Golden, Rainbow, Diamond, Accessory and Silver.
    static bool IsSpecialOperation(OperationType type);
    /// True for FireSpeed, Power, Range, DoubleFire and GoldenFire.
    static bool IsFireOperation(OperationType type);

    /// Walks the levels from the most expensive down; changes the model. Returns whether it changed.
    bool CheckMask();
    /// Index into `masks` of the level the value reaches (0 when none does).
    int LevelIndexFor(float value) const;

private:
    void CreateMask(int index);
    bool ChangeMask(const MaskData& data);
    void UpdatePriceTag(float value);
    void LevelChangeSpin();
    void PulseThenUpdate(float factor);
    void PlayAnim(const char* state);
    Engine::GameObject* CreateModel(const MaskData& data);
    void OnMoneyBoxExploded(int money);

    Engine::Ref<PlayerMask> _currentMask;
    float _currentMaskPrice = 0.0f;  // the level price of the mask shown, to tell a rise from a fall
    Engine::Ref<BonusMaskController> _bonusMaskController;
    Engine::Ref<PriceTag> priceTag;
    bool _isBonusMask = false;
    bool _start = false;
    bool _isUpdate = false;
    bool _sorted = false;
};

}  // namespace Game
