/*
 * Moves a texture offset a little each frame, on the renderer handed to StartUV; until that call
 * LateUpdate does nothing.
 */
#include "runner/play/RainbowUV.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Game {

void RainbowUV::StartUV(Engine::Renderer* renderer) {
    if (!renderer) return;
    renderer->GetMaterial();  // own copy: other masks do not scroll
    _renderer = renderer;
    isActive = true;
}

void RainbowUV::LateUpdate() {
    if (!isActive) return;
    Engine::Renderer* r = _renderer.Get();
    if (!r) return;
    // The rate is per second: at (1, 0) a frame of 0.02 s adds 0.02 to x.
    uvOffset += uvAnimationRate * GetWorld().time.deltaTime;
    r->GetMaterial()->SetTextureOffset(textureName, uvOffset);
}

}  // namespace Game

MM_REFLECT(Game::RainbowUV, "RainbowUV") {
    type.Base<Engine::Component>().Field("isActive", &Game::RainbowUV::isActive);
}
