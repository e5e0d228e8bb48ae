#pragma once
// One item of the roulette upgrade panel: its icon, name, level and current value, and the highlight
// the roulette moves over the items.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace UI {

struct UpgradeDataItem;

class UpgradeItem : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Image> icon;
    Engine::Ref<Engine::UI::Text> iconText;
    Engine::Ref<Engine::UI::Text> nameText;
    Engine::Ref<Engine::UI::Text> levelText;
    Engine::Ref<Engine::UI::Text> valueText;
    /// Shown while the roulette points at this item.
    Engine::Ref<Engine::GameObject> highlight;

    /// Shows `item` at `level` ("LV. " level + 1, the value at `level`).
    void Set(const UpgradeDataItem& item, int level);
    void SetHighlighted(bool highlighted);
    bool IsHighlighted() const;
};

}  // namespace UI
