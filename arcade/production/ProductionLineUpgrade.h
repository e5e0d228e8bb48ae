#pragma once
// Chains its machine into the next one (see ProductionLineConnector): the output pile moves to its line
// position and loses its look and pick-up pad, the next machine is activated and every product lying on
// the output pile moves onto the next machine's input line.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace Engine {
class Renderer;
}

namespace ArcadeIdle::Scripts::ProductionLine {

class ProductionLineBase;
class ProductionLineConnector;

class ProductionLineUpgrade : public Engine::Component {
public:
    /// Raised after chaining, with this component.
    Engine::Event<ProductionLineUpgrade*> upgraded;
    /// The next machine.
    Engine::Ref<ProductionLineBase> otherProductionLineBase;
    /// Hands the products on once chained.
    Engine::Ref<ProductionLineConnector> productionLineConnector;
    /// This machine's output pile.
    Engine::Ref<Engine::Transform> outputStack;
    /// The output pile's look, hidden when chained.
    Engine::Ref<Engine::Renderer> outputStackRenderer;
    /// Where the output pile moves when chained.
    Engine::Ref<Engine::Transform> outputStackLinePosition;
    /// Stored.
    glm::vec3 outputStackInitialPosition{0.0f};
    /// The pick-up pad at the output pile.
    Engine::Ref<Engine::GameObject> getArea;
    /// Stored.
    int level = 0;
    /// Stored.
    int maxLevel = 0;

    /// Chains this machine into the next one.
    void Upgrade();
    /// True once chained.
    bool IsUpgraded() const { return _upgraded; }

    void Awake() override;

private:
    bool _upgraded = false;
};

}  // namespace ArcadeIdle::Scripts::ProductionLine
