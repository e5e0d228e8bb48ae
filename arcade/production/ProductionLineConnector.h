#pragma once
// Chaining two machines. ProductionLineUpgrade (on the delivering machine) moves that machine's output
// pile to its line position, hides its pick-up pad, activates the next machine and activates the
// connector, which from then on hands every product of `inputBase` straight onto the input line of
// `outputBase`. Chaining is applied once per load and does not undo.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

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

}  // namespace ArcadeIdle::Scripts::ProductionLine
