#pragma once
// The arcade's follow camera: a framing camera of the camera rig that stands `cameraDistance` behind the
// player along its own forward axis, the distance cycling through `zooms` on the HUD's zoom button.
//
// The factory's view is framed by this component each frame rather than by a camera brain: brains show
// the highest-priority virtual camera of the whole World, so a live factory camera would also be taken
// by the runner's brain, which would later blend back from the factory to the road.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class VirtualCamera;
}

namespace ArcadeIdle::Scripts::Player {

class ArcadePlayerCamera : public Engine::Component {
public:
    /// The follow camera (on the arcade's render camera; kept disabled so no brain competes for it).
    Engine::Ref<Engine::VirtualCamera> camera;
    /// Camera distances the zoom button cycles through.
    std::vector<float> zooms{14.0f, 20.0f, 26.0f};

    /// Bus ArcadeZoomStateChanged: distance zooms[index mod count].
    void SetZoom(int zoomIndex);

    /// Subscribes to the zoom event.
    void Awake() override;
    /// Places the camera after the player has moved.
    void LateUpdate() override;
    /// Drops the subscription.
    void OnDestroy() override;

private:
    Engine::Ref<Engine::VirtualCamera> _framingTransposer;
};

}  // namespace ArcadeIdle::Scripts::Player
