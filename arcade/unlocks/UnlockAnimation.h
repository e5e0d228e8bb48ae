#pragma once
// The build-up of an unlocked object: its pieces (`unlockOrder`) pop up one after another, each growing
// from nothing and dropping into place from above, with a puff of particles as it lands.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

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

/// Plays one unlock particle effect at every UnlockParticleNeed of the bus.
class UnlockParticleListener : public Engine::Component {
public:
    /// The effect played (a ParticleSystem object under this one; may be empty).
    Engine::Ref<Engine::GameObject> unlockParticle;

    void Awake() override;
    void OnDestroy() override;

private:
    void PlayParticle(glm::vec3 position, float scale);
};

}  // namespace ArcadeIdle::Scripts::UnlockSystem
