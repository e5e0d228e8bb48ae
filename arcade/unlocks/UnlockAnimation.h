#pragma once
// The build-up of an unlocked object: its pieces (`unlockOrder`) pop up one after another, each growing
// from nothing and dropping into place from above, with a puff of particles as it lands.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Game {
class EffectPool;
}

namespace ArcadeIdle::Scripts::UnlockSystem {

class UnlockAnimation : public Engine::Component {
public:
    /// The pieces, in the order they appear (the object's direct children when left empty).
    std::vector<Engine::Ref<Engine::Transform>> unlockOrder;

    /// Plays the build-up.
    void PlayUnlockAnimation();
    /// Fills unlockOrder with the object's direct children.
    void AddAllTransforms();

    void Awake() override;
};

/// Plays one unlock burst at every UnlockParticleNeed of the bus: golden dust and sparks thrown up around
/// the landing piece, with as many particles as the chosen graphics quality allows.
class UnlockParticleListener : public Engine::Component {
public:
    /// The pool the bursts come from; when none is given, Awake builds one under this object.
    Engine::Ref<Game::EffectPool> unlockParticlePool;

    /// Plays one burst at the world `position`, scaled by `scale`.
    void PlayParticle(glm::vec3 position, float scale);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace ArcadeIdle::Scripts::UnlockSystem
