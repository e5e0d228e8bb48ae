#pragma once
// A gate pair across the road: owns both operations, turns money hits into better numbers, and makes
// both gates inactive once one is taken. Built from the stage's GatePairMarker: on Awake the pair adds the
// gate component named by each slot (Gate, FillGate, MysteryGate, ...) to its LeftGate and RightGate
// children, with trigger colliders and labels, when they have none yet.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/GameTypes.h"
#include "runner/play/GateOperation.h"

namespace Game {

class GateChild;

class GateController : public Engine::Component {
public:
    Engine::Ref<GateChild> leftGate;
    Engine::Ref<GateChild> rightGate;
    /// The look table; the shared "Data/GateData" when not set.
    std::shared_ptr<const GateData> gateData;
    GateOperation leftGateOperation;
    GateOperation rightGateOperation;
    /// Hits counted for the divide and multiply rules (shared by both gates).
    int hitCount = 0;
    /// What one money hit adds to the pair's gates.
    float increase = 1.0f;
    float decrease = 1.0f;
    float multiply = 0.1f;
    float dvide = 0.1f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Recomputes the increments from the Power upgrade, then Init and SetOperation on both gates.
    void SetOperations();
    /// increase = decrease = p + 1; multiply = dvide = p^0.7 / 700 + 0.1 (p = Power upgrade value).
    void UpdateMoneyHit();
    /// Applies one money hit to `op` by its type (the pair's hit rules).
    void HandleMoneyHit(GateOperation& op);
    /// A runner upgrade was bought (Power: increments; GateValue: pulse and re-initialise).
    void UpdateGates(RunnerUpgradeType type, float value);
    /// A fire gate was taken anywhere: Power and GoldenFire raise this pair's increments.
    void CheckGate(OperationType type, float value);
    /// The golden fire reward: the GoldenFire increments.
    void GiveGoldenFire();
    /// The operation record of the side `gate` stands on (nullptr for a gate of another pair).
    GateOperation* OperationFor(const GateChild* gate);
    /// Replaces the operation of `gate`'s side (a fill gate opening) and refreshes the gate.
    void ReplaceOperation(GateChild* gate, const GateOperation& op);

    /// The shared look table, loaded once per World.
    static std::shared_ptr<const GateData> SharedGateData();

private:
    void BuildFromMarker();
    void OnLeftGateActivated();
    void OnRightGateActivated();
    void OnLeftMoneyHit();
    void OnRightMoneyHit();
    void HitGate(GateChild* gate);
};

}  // namespace Game
