#pragma once
// A raw-material source: it fills its pile by itself, one new item of `producedItem` every
// `produceDuration` seconds (faster by `_speedUp`) while the pile holds fewer than `maxCount` + extra
// items; each new item appears at `producePoint` and flies onto the pile.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/GameTypes.h"

namespace ArcadeIdle::Scripts::Stack {
class StackBase;
}

namespace ArcadeIdle::Scripts::ProductionLine {

class FreeCollectableProducer : public Engine::Component {
public:
    /// The kind it makes.
    Game::CollectableType producedItem = Game::CollectableType::Sample;
    /// Where new items appear.
    Engine::Ref<Engine::Transform> producePoint;
    /// The pile it fills.
    Engine::Ref<Stack::StackBase> stack;
    /// Seconds between items.
    float produceDuration = 0.2f;
    /// The pile limit without upgrades.
    int maxCount = 10;

    /// Extra pile size from upgrades.
    void UpgradeStackSize(int extra) { _extraSize = static_cast<float>(extra); }
    /// Speed factor from upgrades.
    void SetUpgradeSpeed(float speedUp) { _speedUp = speedUp; }
    /// The pile limit now.
    int Limit() const { return maxCount + static_cast<int>(_extraSize); }
    /// Items made since the scene was created.
    int ProducedCount() const { return _producedCount; }

    void Awake() override;
    void Update() override;

private:
    float _time = 0.25f;
    float _speedUp = 1.0f;
    float _extraSize = 0.0f;
    int _producedCount = 0;
};

}  // namespace ArcadeIdle::Scripts::ProductionLine
