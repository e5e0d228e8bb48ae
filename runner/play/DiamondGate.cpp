/*
 * Dresses a gate with a diamond and with a badge that is visible when the gate needs a rewarded
 * ad. Start reads the remote setting and creates whichever of the two objects is not assigned;
 * TriggerGate later hides the diamond.
 */
#include "runner/play/DiamondGate.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/RemoteConfigValues.h"

namespace Game {

namespace {
// Builds a small blue plate under the given parent; whether it is visible is left to Start.
Engine::GameObject* Badge(Engine::World& world, Engine::Transform* parent) {
    Engine::GameObject* o = world.CreateGameObject("RewardedBadge", parent);
    o->transform->SetLocalPosition({1.3f, 2.6f, -0.15f});
    o->transform->SetLocalScale({0.7f, 0.4f, 0.05f});
    o->AddComponent<Engine::MeshFilter>()->primitive = "Cube";
    o->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<Engine::Material>("AdBadge", glm::vec4(0.1f, 0.45f, 0.95f, 1.0f)));
    return o;
}
}  // namespace

void DiamondGate::Start() {
    // Copied at Start, so a setting that changes later does not alter this gate's copy.
    RewardedGate = TavlinSDK::RemoteConfigValues::isDiamondRW;
    if (!rwIcon) rwIcon = Badge(GetWorld(), transform);
    // Set for created and assigned icons alike, since an assigned one may be in either state.
    rwIcon->SetActive(RewardedGate);
    if (!diamond1) {
        Engine::GameObject* d = GetWorld().CreateGameObject("Diamond", transform);
        d->transform->SetLocalPosition({0, 1.6f, -0.2f});
        d->transform->SetLocalScale(glm::vec3(0.7f));
        d->AddComponent<Engine::MeshFilter>()->primitive = "Sphere";
        d->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
            std::make_shared<Engine::Material>("GateDiamond", glm::vec4(0.7f, 0.95f, 1.0f, 1.0f)));
        diamond1 = d;
    }
}

void DiamondGate::TriggerGate() {
    GateChild::TriggerGate();
    // The diamond goes after the base trigger handling has run; the badge is not touched here.
    if (diamond1) diamond1->SetActive(false);
}

}  // namespace Game

MM_REFLECT(Game::DiamondGate, "DiamondGate") {
    type.Base<Game::GateChild>();
}
