/*
 * Copies the main camera's forward direction onto this transform in Start, so the object lines up
 * with the view direction instead of aiming at the camera's position.
 */
#include "ui/components/LookToCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/render/Camera.h"

MM_REFLECT(UI::LookToCamera, "LookToCamera") {
    type.Base<Engine::Component>();
}

namespace UI {

void LookToCamera::Start() {
    Engine::Camera* camera = Engine::Camera::Main(GetWorld());
    if (!camera) {
        Engine::Log::Error("LookToCamera '", gameObject->Path(), "': no main camera to face");
        return;
    }
    _camera = camera->transform;
    transform->SetForward(_camera->Forward());
}

}  // namespace UI
