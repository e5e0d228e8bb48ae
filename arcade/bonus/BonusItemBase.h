#pragma once
// A bonus item standing in the factory: a pick-up on its own stand-on pad that offers a bonus (a glove,
// skates, a money case, a carrier). Standing still on the pad takes it: the item raises PanelRequested
// (the offer panel of its kind opens), raises bonusDeactivated (the spawner's count drops) and leaves the
// world. A step on the pad while the player still walks does nothing, so walking across an item never
// opens an offer. An item nobody takes expires LifeSeconds of real time after it appeared.
//
// Kinds override OnTriggered; each calls Take() and then leaves in its own way.

#include "arcade/ActivationArea.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/GameTypes.h"

namespace ArcadeIdle::Scripts::Player {
class PlayerController;
}

namespace ArcadeIdle::Scripts::BonusItems {

class BonusItemBase : public Engine::Component {
public:
    using BonusItemType = Game::BonusItemType;

    /// Real seconds an untaken item stays in the world.
    static constexpr float LifeSeconds = 60.0f;
    /// Below this stick deflection the player counts as standing still.
    static constexpr float StandingSpeed = 0.01f;

    /// The item left the world (taken or expired), with its kind.
    Engine::Event<BonusItemType> bonusDeactivated;
    /// An offer for this kind should open.
    static Engine::Event<BonusItemType> PanelRequested;
    /// The kind it offers.
    BonusItemType bonusItemType = BonusItemType::Glove;
    /// Its pad.
    Engine::Ref<ActivationArea> activationArea;

    /// Raises PanelRequested.
    static void OnPanelRequested(BonusItemType type);

    /// One pad tick: takes the item when the player stands still on it.
    virtual void OnTriggered();
    /// The pad's areaActivated: remembers the arcade player who stands on it.
    void SetPlayer();
    /// Raises bonusDeactivated and destroys the item (the expiry).
    void DestroyItself();
    /// True once taken.
    bool IsTaken() const { return _isActive; }
    /// Real seconds until the item expires (0 once taken).
    float SecondsLeft() const;

    /// Subscribes to the pad and starts the expiry.
    void Awake() override;

protected:
    /// The shared part of taking: false (nothing done) while the player walks, when no player stood on
    /// the pad, or when already taken; otherwise cancels the expiry, marks the item taken and raises
    /// PanelRequested and bonusDeactivated.
    bool Take();

    Engine::Ref<Player::PlayerController> _playerController;
    bool _isActive = false;
    Engine::Tween _selfDestroy;
};

}  // namespace ArcadeIdle::Scripts::BonusItems
