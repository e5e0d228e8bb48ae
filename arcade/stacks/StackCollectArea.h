#pragma once
// A drop pad: on every tick of its ActivationArea it moves items from the carried pile of the player
// standing on it onto its ground pile, at most one of each kind the pile accepts. When `showIcon` is
// set, a small model of the pile's main kind lies on the pad's `icon` spot.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine {
class Collider;
}

namespace ArcadeIdle::Scripts {
class ActivationArea;
}

namespace ArcadeIdle::Scripts::Stack {

class PlayerStack;
class StackBase;

class StackCollectArea : public Engine::Component {
public:
    /// The spot on the pad that shows the pile's kind.
    Engine::Ref<Engine::Transform> icon;
    /// Shows the kind on `icon` when the pad starts.
    bool showIcon = false;
    /// The target pile.
    Engine::Ref<StackBase> stackBase;
    /// The pad.
    Engine::Ref<ActivationArea> activationArea;
    /// The carried pile of the player who last entered.
    Engine::Ref<PlayerStack> playerStack;

    /// One tick of transfer.
    virtual void CheckItem();

    /// Creation step: subscribes to the pad.
    void Awake() override;
    /// Shows the icon.
    void Start() override;

protected:
    /// Remembers the entering player's carried pile.
    void OnAreaTriggered(Engine::Collider* collider);
};

/// The carried pile of the player owning `collider` (through its PlayerReferenceHandler), or null.
PlayerStack* PlayerStackOf(const Engine::Collider* collider);

}  // namespace ArcadeIdle::Scripts::Stack
