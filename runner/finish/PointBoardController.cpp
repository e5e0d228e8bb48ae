/*
 * Drives one score board: waking stores its local rotation, SetPoint writes the number and starts
 * the tilt, and ResetRotation puts the stored pose back.
 */
#include "runner/finish/PointBoardController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"

MM_REFLECT(Game::PointBoardController, "PointBoardController") {
    using C = Game::PointBoardController;
    type.Base<Engine::Component>()
        .Field("pointText", &C::pointText)
        .Field("highColor", &C::highColor)
        .Field("lowColor", &C::lowColor);
}

namespace Game {

void PointBoardController::Awake() {
    _startRot = transform->LocalEulerAngles();
    _awake = true;
}

void PointBoardController::SetPoint(int point) {
    if (Engine::TextMesh* text = pointText.Get()) {
        text->text = std::to_string(point);
        // The limit itself counts as high: with LowPointLimit at 6, 5 points take lowColor and 6
        // take highColor.
        text->color = point < LowPointLimit ? lowColor : highColor;
    } else {
        Engine::Log::Error("PointBoardController on '", gameObject->Path(), "': no pointText; ", point,
                           " points are not shown");
    }
    const float z = transform->LocalEulerAngles().z;
    Engine::DOLocalRotate(transform, glm::vec3(-22.0f, 180.0f, z), TurnDuration);
}

void PointBoardController::ResetRotation() {
    if (!_awake) return;
    // A tilt still running would overwrite the restored angles on its next step, so it is killed
    // first.
    Engine::DOKill(transform);
    transform->SetLocalEulerAngles(_startRot);
}

}  // namespace Game
