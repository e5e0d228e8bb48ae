#pragma once
// The accessories of a bonus mask: every item is hidden when created; AddAccessory shows the first item
// with the id.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class MeshRenderer;
class Material;
}  // namespace Engine

namespace Game {

/// One accessory of a bonus mask.
class MaskBonusItem : public Engine::Component {
public:
    int ID = 0;
    /// Shows the item's object.
    virtual void Activate();
    /// Hides the item's object.
    virtual void Deactivate();
};

/// An accessory that also restyles a renderer of the mask when shown.
class MaskBonusItemMaterialChange : public MaskBonusItem {
public:
    Engine::Ref<Engine::MeshRenderer> renderer;
    std::shared_ptr<Engine::Material> changeMat;
    void Activate() override;
};

class BonusMaskController : public Engine::Component {
public:
    std::vector<Engine::Ref<MaskBonusItem>> bonusItems;

    void Awake() override;
    /// Activates the first item with `ID`; an unknown id does nothing.
    void AddAccessory(int ID);
};

}  // namespace Game
