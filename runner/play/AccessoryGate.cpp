/*
 * Gives an accessory gate the look of the accessory whose id is its operation's current value. The
 * looks table comes from the gameplay controller, or from a copy kept by the World when the
 * controller offers none. A flat entry colours a quad and a 3D entry creates a primitive model;
 * both are remembered in the gate's references so that Disappear can hide them.
 */
#include "runner/play/AccessoryGate.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "runner/play/BonusGateData.h"

namespace Game {
namespace {
// The bonus gate table of a World without a gameplay controller (tests, tools), loaded once per World.
struct FallbackBonusGateData : Engine::Service {
    // Empty until a gate first needs it; later gates of the same World share the loaded table.
    std::shared_ptr<BonusGateData> data;
};
}  // namespace

void AccessoryGate::ShowAccessory() {
    const int id = static_cast<int>(GetOperation().currentValue);
    std::shared_ptr<BonusGateData> data;
    if (GameManager::Instance && GameManager::Instance->gameplayController)
        data = GameManager::Instance->gameplayController->bonusGateData;
    // Covers a missing manager, a missing controller and a controller whose table is not set.
    if (!data) {
        std::shared_ptr<BonusGateData>& fallback = GetWorld().Get<FallbackBonusGateData>().data;
        if (!fallback) fallback = std::make_shared<BonusGateData>(BonusGateData::Load());
        data = fallback;
    }
    const BonusGateDataContainer* entry = data->Find(id);
    if (!entry) return;  // keeps the default picture
    // The model below is attached to this object, so an unset parent falls back to the gate
    // itself.
    if (!parent) parent = gameObject;
    if (!entry->is3D) {
        // Built only when the gate has no picture object yet. Storing the quad in spriteRenderer
        // lets a later call reuse it and lets Disappear hide it.
        if (!spriteRenderer) {
            Engine::GameObject* quad = GetWorld().CreateGameObject("Icon", transform);
            quad->transform->SetLocalPosition({0, 1.5f, -0.1f});
            quad->transform->SetLocalScale({1.2f, 1.2f, 0.02f});
            quad->AddComponent<Engine::MeshFilter>()->primitive = "Cube";
            quad->AddComponent<Engine::MeshRenderer>();
            spriteRenderer = quad;
        }
        // A new material is made for this gate, so its colour does not spread to other gates.
        if (auto* r = spriteRenderer->GetComponent<Engine::MeshRenderer>())
            r->SetSharedMaterial(std::make_shared<Engine::Material>(entry->name, entry->icon));
        if (operationText) operationText->text = entry->name;
    } else {
        // The flat picture would otherwise show together with the model.
        if (spriteRenderer) spriteRenderer->SetActive(false);
        Engine::GameObject* model = GetWorld().CreateGameObject(entry->name, parent->transform);
        model->transform->SetLocalPosition({0, 0, 0});
        model->AddComponent<Engine::MeshFilter>()->primitive = entry->icon3D;
        model->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
            std::make_shared<Engine::Material>(entry->name, entry->icon));
        icon = model;
        if (operationText) operationText->text = entry->name;
    }
}

// Either reference may be empty: a flat entry creates no model, and an unknown id creates neither
// object.
void AccessoryGate::Disappear() {
    GateChild::Disappear();
    if (spriteRenderer) spriteRenderer->SetActive(false);
    if (icon) icon->SetActive(false);
}

}  // namespace Game

MM_REFLECT(Game::AccessoryGate, "AccessoryGate") {
    type.Base<Game::GateChild>();
}
