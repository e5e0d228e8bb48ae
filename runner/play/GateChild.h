#pragma once
// One gate of a pair: shows its operation, is taken when the character passes it, and reacts to thrown
// notes (layer 18) entering its trigger. The pair (GateController) owns the operations and decides what a
// hit does to the numbers; the gate shows them, pulses and fades.
//
// Taking a gate: the movement code checks `isActive` (and `RewardedGate`), calls TriggerGate(), then gives
// GetOperation() to PlayerPointController::HandleGateOperation.

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "runner/play/GateOperation.h"

namespace Engine {
class TextMesh;
class MeshRenderer;
class GameObject;
class Collider;
}  // namespace Engine

namespace Game {

class GateChild : public Engine::Component {
public:
    /// Physics layer of thrown notes.
    static constexpr int kThrownNoteLayer = 18;

    /// The gate was taken; the pair listens.
    Engine::Event<> OnTriggerEnterResend;
    /// A thrown note hit the gate; the pair listens.
    Engine::Event<> OnMoneyHit;
    /// The gate can still be taken.
    bool isActive = true;
    std::string postfix = "$";
    Engine::Ref<Engine::TextMesh> operationText;
    /// The fire gate's title; may be empty.
    Engine::Ref<Engine::TextMesh> infoText;
    Engine::Ref<Engine::MeshRenderer> gateRenderer;
    Engine::Ref<Engine::MeshRenderer> poleLeft;
    Engine::Ref<Engine::MeshRenderer> poleRight;
    /// An extra surface; may be empty.
    Engine::Ref<Engine::MeshRenderer> part;
    /// Taking the gate needs a rewarded ad first.
    bool RewardedGate = false;
    /// The rewarded-ad badge; may be empty.
    Engine::Ref<Engine::GameObject> rwIcon;
    /// The kind's icon over the gate, made on first use: a shape that tells the kind apart without its
    /// colour (an upward triangle for a gate that raises the mask, a downward one for a gate that lowers
    /// it, a ball for a thrower gate that helps, a block for a locked gate, a ring for the special ones).
    Engine::Ref<Engine::MeshRenderer> kindIcon;
    /// The shape of each kind's icon.
    enum class KindShape { Up, Down, Ball, Block, Ring };
    /// The icon shape of `op`.
    static KindShape ShapeOf(const GateOperation& op);

    /// The local scale when the gate was created.
    glm::vec3 startScale{1.0f};

    void Awake() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    /// Takes `op` as its operation and applies the remote multipliers to op.value (again on every call).
    void Init(GateOperation* op);
    /// Shows the icon of `shape` over the gate.
    void SetKindIcon(KindShape shape);
    /// Takes `op` and the look table, normalises op->currentValue and refreshes label, look and particle.
    void SetOperation(GateOperation* op, const GateData* gateData);
    /// The operation shown and applied (a default Increase 0 before the pair gives one).
    const GateOperation& GetOperation() const;
    GateOperation* GetOperationPtr() const { return _gateOperation; }

    /// The character passed the gate: raises the taken event, then Deactivate().
    virtual void TriggerGate();
    /// A thrown note hit the gate: raises OnMoneyHit, plays the hit cue and pulses.
    virtual void MoneyHit();
    /// Fades the gate out and turns its collider off.
    virtual void Disappear();

    /// The pair took this gate: the activation burst plays at the gate.
    void Activate();
    /// The gate can no longer be taken; fades out when it has a left pole.
    void Deactivate();
    /// Pulses to `factor` x startScale over `duration`, two loops there and back.
    void Pulse(float factor, float duration, bool withParticle);

    /// The label text of `op` (after normalisation): "+$1.5K", "÷2", "x1.5", "+3"; "" keeps the label.
    static std::string LabelFor(const GateOperation& op);
    /// The normalised number of `type` (fire types truncated with sign, +/- truncated absolute, else |n|).
    static float Normalise(OperationType type, float currentValue);

protected:
    /// Sets the surface material by look key.
    void SetLook(GateType key);
    /// The look key and the particle key of the current operation (look may be absent: keep).
    void LookKeys(bool& hasLook, GateType& look, GateType& particle) const;
    void FadeRendererTo(Engine::MeshRenderer* renderer, float alpha);

    const GateData* _gateData = nullptr;
    GateOperation* _gateOperation = nullptr;
    glm::vec4 _gateActivationParticle{1.0f};
    bool _hasInfoText = false;
};

}  // namespace Game
