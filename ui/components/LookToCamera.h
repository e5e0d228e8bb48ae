#pragma once
// Turns a world-space label to face the way the main camera looks, once, on its first frame; later
// camera moves are not followed.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace UI {

class LookToCamera : public Engine::Component {
public:
    void Start() override;

private:
    Engine::Ref<Engine::Transform> _camera;
};

}  // namespace UI
