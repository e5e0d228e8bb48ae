/*
 * Shows the accessories of a mask by switching their objects on and off. The controller hides its
 * items in Awake, and AddAccessory later goes through the virtual Activate, so an item type can
 * add its own effect.
 */
#include "runner/play/BonusMaskController.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace Game {

void MaskBonusItem::Activate() {
    gameObject->SetActive(true);
}
void MaskBonusItem::Deactivate() {
    gameObject->SetActive(false);
}

void MaskBonusItemMaterialChange::Activate() {
    MaskBonusItem::Activate();
    // Deactivate does not undo this, so the new material stays on the renderer.
    if (renderer && changeMat) renderer->SetSharedMaterial(changeMat);
}

void BonusMaskController::Awake() {
    for (auto& item : bonusItems)
        if (item) item->Deactivate();
}

void BonusMaskController::AddAccessory(int ID) {
    for (auto& item : bonusItems)
        if (item && item->ID == ID) {
            item->Activate();
            // Later items with the same ID stay as they are.
            return;
        }
}

}  // namespace Game

MM_REFLECT(Game::BonusMaskController, "BonusMaskController") {
    type.Base<Engine::Component>();
}
MM_REFLECT(Game::MaskBonusItem, "MaskBonusItem") {
    type.Base<Engine::Component>().Field("ID", &Game::MaskBonusItem::ID);
}
