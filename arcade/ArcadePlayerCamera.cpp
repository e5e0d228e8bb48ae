/*
 * Each zoom event stores a new distance on the follow camera, and LateUpdate then advances that
 * camera with the frame's time and number, which is what applies the distance.
 */
#include "arcade/ArcadePlayerCamera.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Time.h"
#include "game/EventManager.h"

MM_REFLECT(ArcadeIdle::Scripts::Player::ArcadePlayerCamera, "ArcadePlayerCamera") {
    using T = ArcadeIdle::Scripts::Player::ArcadePlayerCamera;
    type.Base<Engine::Component>().Field("camera", &T::camera).Field("zooms", &T::zooms);
}

namespace ArcadeIdle::Scripts::Player {

void ArcadePlayerCamera::Awake() {
    _framingTransposer = camera;
    Game::EventManager::ArcadeZoomStateChanged.Subscribe(this, &ArcadePlayerCamera::SetZoom);
}

void ArcadePlayerCamera::OnDestroy() {
    Game::EventManager::ArcadeZoomStateChanged.Unsubscribe(this, &ArcadePlayerCamera::SetZoom);
}

void ArcadePlayerCamera::SetZoom(int zoomIndex) {
    Engine::VirtualCamera* framing = _framingTransposer.Get();
    if (!framing || zooms.empty()) return;
    const int count = static_cast<int>(zooms.size());
    // The second modulo keeps negative indices inside the list. With the three default zooms,
    // index 5 gives 2 (26.0) and index -1 gives (-1 + 3) % 3 = 2, where a single % would leave -1.
    framing->cameraDistance = zooms[static_cast<size_t>(((zoomIndex % count) + count) % count)];
}

void ArcadePlayerCamera::LateUpdate() {
    if (Engine::VirtualCamera* framing = _framingTransposer.Get())
        framing->UpdateCameraState(Engine::Time::DeltaTime(), Engine::Time::FrameCount());
}

}  // namespace ArcadeIdle::Scripts::Player
