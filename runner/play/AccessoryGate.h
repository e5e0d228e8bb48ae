#pragma once
// A gate showing the accessory a bonus mask gains when it is passed (id = the operation's number).

#include "runner/play/GateChild.h"

namespace Game {

class AccessoryGate : public GateChild {
public:
    /// The accessory's flat picture (a quad with the icon's colour and name).
    Engine::Ref<Engine::GameObject> spriteRenderer;
    /// Where a 3D accessory model is placed.
    Engine::Ref<Engine::GameObject> parent;
    /// The created 3D model, if any.
    Engine::Ref<Engine::GameObject> icon;
    /// Looks the accessory up in the bonus gate data (called by the pair after its set-up).
    void ShowAccessory();
    void Disappear() override;
};

}  // namespace Game
