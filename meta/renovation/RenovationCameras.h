#pragma once
// The runner camera operations the shop renovation uses. The cameras belong to the runner's camera
// controller, which this layer does not link; the scene wiring fills these in. An empty operation is
// skipped, so the renovation still works (with the view unchanged) where no camera rig exists.

#include <functional>

namespace Engine {
class Transform;
}

namespace Meta {

struct RenovationCameras {
    /// Points the renovation camera (the close view of one item) at a transform.
    std::function<void(Engine::Transform* target)> setRenovationCameraTarget;
    /// Points the renovation main camera (the overview of the shop) at a transform.
    std::function<void(Engine::Transform* target)> setRenovationMainCameraTarget;
    /// Activates the renovation main camera (true) or the renovation camera (false).
    std::function<void(bool mainCamera)> activate;

    void SetRenovationCameraTarget(Engine::Transform* target) const {
        if (setRenovationCameraTarget) setRenovationCameraTarget(target);
    }
    void SetRenovationMainCameraTarget(Engine::Transform* target) const {
        if (setRenovationMainCameraTarget) setRenovationMainCameraTarget(target);
    }
    void Activate(bool mainCamera) const {
        if (activate) activate(mainCamera);
    }
};

}  // namespace Meta
