#pragma once
// The two-light indicator of a pad: red while the player is off it (and when created), green once the
// pad has activated.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace ArcadeIdle::Scripts {

class ActivationArea;

class PlayerActivationButton : public Engine::Component {
public:
    /// Shown while the pad is not activated.
    Engine::Ref<Engine::GameObject> red;
    /// Shown while the pad is activated.
    Engine::Ref<Engine::GameObject> green;
    /// The pad followed.
    Engine::Ref<ActivationArea> activationArea;

    /// Shows red and follows the pad.
    void Awake() override;

private:
    void ShowGreen(bool on);
};

}  // namespace ArcadeIdle::Scripts
