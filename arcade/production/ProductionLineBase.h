#pragma once
// One machine (press, painter, assembler). While the player stands on its `workerArea` or a hired worker
// runs it, it claims the top item of its input pile, works on it for `data.productionTime` seconds of
// progress, swaps it for a product at `replacePercent`, puts the product onto its output pile and pauses
// for 0.5 s. Progress per second is `currentSpeed` × `upgradeSpeed`, times `workerSpeed` × `_speedUp`
// while a worker runs it (the player's factor acts only together with a worker). Leaving without a
// worker freezes progress where it is.
//
// Cycle: idle -> waiting for input -> claimed (the item moves onto the machine 0.1 s later) -> working
// -> finished -> pause -> waiting for input.

#include "arcade/production/ProductionData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace ArcadeIdle::Scripts {
class ActivationArea;
}
namespace ArcadeIdle::Scripts::Stack {
class Collectable;
class StackBase;
}  // namespace ArcadeIdle::Scripts::Stack

namespace ArcadeIdle::Scripts::ProductionLine {

class ProductionLineWorker;
class SpeedMeter;

class ProductionLineBase : public Engine::Component {
public:
    using CollectableType = Game::CollectableType;
    /// Declared with the machine; the machine keeps its state in its flags.
    enum class ProductionLineState : int32_t { None = 0, HasProductionItem = 1, HasWorker = 2, Working = 3 };

    /// A product reached the output pile; true when the player was at the machine.
    Engine::Event<bool> productionFinished;
    /// The player left and no worker runs the machine, or StopProduce.
    Engine::Event<> productionStopped;
    /// An input item was claimed.
    Engine::Event<> productionStarted;
    /// Progress 0..1, every frame while the machine runs and 0 after each product.
    Engine::Event<float> productionPercentChanged;

    /// Shared speed settings.
    ArcadeIdle::Data::ProducerData producerData;
    /// Stored only.
    Engine::Ref<Engine::Transform> producedItemSpawnPosition;
    /// From data.output.
    CollectableType producedItemType = CollectableType::Sample2;
    /// From data.input.
    CollectableType inputItemType = CollectableType::Sample;
    /// The gauge that shows who works.
    Engine::Ref<SpeedMeter> speedMeter;
    /// Production time and kinds.
    Data::ProductionLineBaseData data;
    /// Where the item in work sits.
    Engine::Ref<Engine::Transform> placeholder;
    /// The pad on which the player runs the machine.
    Engine::Ref<ActivationArea> workerArea;
    /// The hired worker (may be empty).
    Engine::Ref<ProductionLineWorker> productionLineWorker;
    /// Input and output piles.
    Engine::Ref<Stack::StackBase> inputStack;
    Engine::Ref<Stack::StackBase> outputStack;
    /// Base rate.
    float currentSpeed = 1.0f;
    /// Progress at which the input turns into the product.
    float replacePercent = 0.5f;
    /// Rate factor from upgrades.
    float upgradeSpeed = 1.0f;
    /// Rate factor of the worker (from producerData when created).
    float workerSpeed = 0.6f;

    /// One frame of work.
    void ExecuteProcess();
    /// The player has stood on the pad for its lead time.
    void ActivateWorker();
    /// The player left the pad.
    void DeActivateWorker();
    /// Pile kinds from data.
    void SetStacks();
    /// A worker runs the machine (or no longer).
    void SetWorker(bool hasWorker) { _hasWorker = hasWorker; }
    /// Stops the machine's motion and effects.
    void StopProduce();
    /// Puts an item onto the input pile with the short move.
    void AddInputProduct(Stack::Collectable* item);
    /// Activates the machine's object.
    void Create();
    /// Puts the product onto the output pile.
    void CreateOutput();
    /// Rate factor from upgrades.
    void SetUpgradeSpeed(float speed) { upgradeSpeed = speed; }

    /// Progress of the current item, 0..1.
    float Percent() const { return _percent; }
    bool HasPlayer() const { return _hasPlayer; }
    bool HasWorker() const { return _hasWorker; }
    /// An input item is claimed (the machine works on it).
    bool IsWorking() const { return _hasCollectableItem; }
    /// Products made since the scene was created.
    int ProducedCount() const { return _producedCount; }
    /// "idle", "waiting", "working" or "pause".
    const char* StateName() const;

    void Awake() override;
    void Update() override { ExecuteProcess(); }

private:
    bool GetProduceItem();
    void ReplacePlaceholder();
    void FinishProduce();
    void UpdateGauge();

    Engine::Ref<Stack::Collectable> _producedItem;
    Engine::Ref<Stack::Collectable> _inputItem;
    bool _isActive = true;
    float _percent = 0.0f;
    float _time = 0.0f;
    float _speedUp = 1.0f;
    bool _isReplaced = false;
    bool _hasCollectableItem = false;
    bool _hasPlayer = false;
    bool _hasWorker = false;
    bool _readyToWork = true;
    int _producedCount = 0;
    Engine::Tween _speedMeterTween;
};

}  // namespace ArcadeIdle::Scripts::ProductionLine
