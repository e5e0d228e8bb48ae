#pragma once
// Chaining two machines. ProductionLineUpgrade (on the delivering machine) moves that machine's output
// pile to its line position, hides its pick-up pad, activates the next machine and activates the
// connector, which from then on hands every product of `inputBase` straight onto the input line of
// `outputBase`. Chaining is applied once per load and does not undo.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace Engine {
class Renderer;
}

namespace ArcadeIdle::Scripts::ProductionLine {

class ProductionLineBase;

class ProductionLineConnector : public Engine::Component {
public:
    /// The machine that delivers.
    Engine::Ref<ProductionLineBase> inputBase;
    /// The machine that receives.
    Engine::Ref<ProductionLineBase> outputBase;

    /// The receiving machine's input becomes a single line; each product of inputBase is handed on.
    void Activate();
    /// Takes the top item of the delivering machine's output onto the receiving machine's input.
    void GetItemFromInput(bool hasPlayer);
    /// Does nothing.
    void GetItemFromOutput(bool hasPlayer) {}
    /// Does nothing.
    void GetItemFromOutput() {}
    bool IsActive() const { return _active; }

private:
    bool _active = false;
};

class ProductionLineUpgrade : public Engine::Component {
public:
    /// Raised after chaining, with this component.
    Engine::Event<ProductionLineUpgrade*> upgraded;
    /// The next machine.
    Engine::Ref<ProductionLineBase> otherProductionLineBase;
    Engine::Ref<ProductionLineConnector> productionLineConnector;
    /// This machine's output pile.
    Engine::Ref<Engine::Transform> outputStack;
    Engine::Ref<Engine::Renderer> outputStackRenderer;
    /// Where the output pile moves when chained.
    Engine::Ref<Engine::Transform> outputStackLinePosition;
    /// Stored.
    glm::vec3 outputStackInitialPosition{0.0f};
    /// The pick-up pad at the output pile.
    Engine::Ref<Engine::GameObject> getArea;
    int level = 0;
    int maxLevel = 0;

    /// Chains this machine into the next one.
    void Upgrade();
    bool IsUpgraded() const { return _upgraded; }

    void Awake() override;

private:
    bool _upgraded = false;
};

}  // namespace ArcadeIdle::Scripts::ProductionLine
