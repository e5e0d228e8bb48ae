#pragma once
// Alpha and interaction settings for a whole subtree. Nested groups combine: alphas multiply, and
// `interactable` / `blocksRaycasts` hold only when every group up the chain allows them, up to and
// including the first group that ignores its parents.

#include "engine/core/Component.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

class CanvasGroup : public Component {
public:
    // Serialised fields.
    /// Multiplies the alpha of every graphic below (0 draws nothing, yet still takes touches).
    float alpha = 1.0f;
    /// False makes every selectable below non-interactive (drawn disabled).
    bool interactable = true;
    /// False lets touches pass through every graphic below.
    bool blocksRaycasts = true;
    /// Stops the combination at this group.
    bool ignoreParentGroups = false;

    /// The combined alpha over `go` and its ancestors.
    static float EffectiveAlpha(const GameObject& go);
    /// True when the groups over `go` allow interaction.
    static bool AllowsInteraction(const GameObject& go);
    /// True when the groups over `go` let its graphics take touches.
    static bool AllowsRaycasts(const GameObject& go);
};

}  // namespace Engine::UI
