#pragma once
// The stand-on pad of every interaction spot of the factory (piles, machines, unlocks, upgrade spots,
// bonus items). A collider tagged "Player" entering the pad's trigger starts a stay: after
// `activationDuration` the pad raises areaActivated (once per stay) and its first areaUpdate tick, then
// one tick every `triggerDuration` while the player stays. Leaving ends the stay (areaDeActivated);
// stepping on again restarts the lead time.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace ArcadeIdle::Scripts {

class ActivationArea : public Engine::Component {
public:
    /// The tag that counts as the player.
    static constexpr const char* Player = "Player";

    /// The player's collider entered.
    Engine::Event<Engine::Collider*> areaTriggered;
    /// The player has stood on the pad for activationDuration (once per stay).
    Engine::Event<> areaActivated;
    /// One tick: the first after activationDuration, then every triggerDuration.
    Engine::Event<> areaUpdate;
    /// The player left after entering.
    Engine::Event<> areaDeActivated;

    /// The pointer shown by PlayTutorialAnimation (may be empty).
    Engine::Ref<Engine::Transform> tutorialAnimation;
    /// Seconds between ticks.
    float triggerDuration = 0.2f;
    /// Seconds before the first tick.
    float activationDuration = 0.3f;

    /// Shows the tutorial pointer bobbing above the pad.
    void PlayTutorialAnimation();
    /// True while the player stands on the pad.
    bool IsActive() const { return _isActive; }

    /// Counts down while the player stays.
    void Update() override;
    /// A "Player" collider starts a stay.
    void OnTriggerEnter(Engine::Collider& other) override;
    /// A "Player" collider ends the stay.
    void OnTriggerExit(Engine::Collider& other) override;

private:
    bool _isActive = false;
    float _time = 0.0f;
    bool _activateEventTriggered = false;
    Engine::Tween _tutorialTween;
};

}  // namespace ArcadeIdle::Scripts
