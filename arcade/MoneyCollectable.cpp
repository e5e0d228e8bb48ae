/*
 * Stores a note's value first and then looks up the material for its denomination, so the value
 * holds even without a catalogue or a renderer.
 */
#include "arcade/MoneyCollectable.h"

#include "arcade/CollectableManager.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/render/MeshRenderer.h"

MM_REFLECT(ArcadeIdle::Scripts::Stack::MoneyCollectable, "MoneyCollectable") {
    type.Base<ArcadeIdle::Scripts::Stack::Collectable>().Field(
        "renderer", &ArcadeIdle::Scripts::Stack::MoneyCollectable::renderer);
}

namespace ArcadeIdle::Scripts::Stack {

void MoneyCollectable::SetAmount(float value) {
    amount = value;
    CollectableManager* manager = CollectableManager::Instance;
    Engine::MeshRenderer* face = renderer.Get();
    if (!manager || !face) return;
    // A denomination with no material in the catalogue leaves the note's present material in
    // place.
    if (std::shared_ptr<Engine::Material> material = manager->MoneyMaterial(MoneyTypeOf(value)))
        face->SetSharedMaterial(std::move(material));
}

}  // namespace ArcadeIdle::Scripts::Stack
