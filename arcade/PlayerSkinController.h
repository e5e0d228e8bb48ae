#pragma once
// Dresses the arcade player in the selected skin: instantiates the skin's model under this object and
// points the animation, the contacts and the references at the model's animator and carried pile. On a
// change of skin the old pile's items move to the new pile from the top down while it has space (so
// their order flips); whatever does not fit is destroyed with the old model.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace ArcadeIdle::Data {
struct PlayerSkinsData;
}

namespace ArcadeIdle::Upgrade::Scripts {
class PlayerUpgrade;
}

namespace ArcadeIdle::Scripts::Player {

class PlayerAnimationController;
class PlayerCollisionHandler;
class PlayerController;
class PlayerReferenceHandler;

class PlayerSkinController : public Engine::Component {
public:
    /// The skin catalogue; loaded from "Arcade/PlayerSkins" when created without one.
    std::shared_ptr<const Data::PlayerSkinsData> skinsData;
    /// Follows the new model's animator and pile.
    Engine::Ref<PlayerAnimationController> animationController;
    /// Offers items to the new pile.
    Engine::Ref<PlayerCollisionHandler> collisionHandler;
    /// Publishes the new pile.
    Engine::Ref<PlayerReferenceHandler> referenceHandler;
    /// Takes the skin's speed factor.
    Engine::Ref<PlayerController> playerController;
    /// Follows the new pile (and applies the bought capacity to it).
    Engine::Ref<::ArcadeIdle::Upgrade::Scripts::PlayerUpgrade> playerUpgrade;

    /// Wears the selected skin (PlayerPrefKeys selected skin index; the first skin when out of range),
    /// moving the carried items over; raises PlayerSkinChanged when `sendEvent`.
    void ChangePlayerSkin(bool sendEvent);
    /// The worn model, or null.
    Engine::GameObject* CurrentSkin() const { return _currentSkin.Get(); }

    /// Wears the selected skin.
    void Awake() override;
    /// Raises PlayerSkinChanged and follows the end of skin selection.
    void Start() override;
    /// Drops the subscription.
    void OnDestroy() override;

private:
    void OnSkinSelectionEnded();

    Engine::Ref<Engine::GameObject> _currentSkin;
};

}  // namespace ArcadeIdle::Scripts::Player
