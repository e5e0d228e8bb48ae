/*
 * Scrolls the texture offset of a renderer's shared material a little each frame, on the renderer
 * that Start settles on.
 */
#include "runner/levels/WaterFlow.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

MM_REFLECT(Runner::WaterFlow, "WaterFlow") {
    using C = Runner::WaterFlow;
    type.Base<Engine::Component>().Field("target", &C::target).Field("speed", &C::speed);
}

namespace Runner {

void WaterFlow::Start() {
    if (!target) target = GetComponent<Engine::MeshRenderer>();
}

// The offset belongs to the shared material, so everything drawn with it scrolls too. Without a
// renderer or material the frame is skipped.
void WaterFlow::Update() {
    Engine::MeshRenderer* renderer = target.Get();
    Engine::Material* material = renderer ? renderer->SharedMaterialPtr().get() : nullptr;
    if (!material) return;
    // Kept within one repeat so that the offset never loses precision over a long session.
    const glm::vec2 offset = material->mainTextureOffset + speed * GetWorld().time.deltaTime;
    // Subtracting the floor also wraps negative speeds: 1.25 becomes 0.25 and -0.25 becomes 0.75.
    material->mainTextureOffset = offset - glm::floor(offset);
}

}  // namespace Runner
