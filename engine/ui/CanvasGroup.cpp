/*
 * Folds the settings of the enabled groups on an object and its ancestors into one answer. The
 * three queries share a single upward walk and differ only in how they combine values; nothing is
 * cached, so a changed field counts from the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/UiKinds.h"

MM_REFLECT(Engine::UI::CanvasGroup, "CanvasGroup") {
    using T = Engine::UI::CanvasGroup;
    type.Base<Engine::Component>()
        .Field("alpha", &T::alpha)
        .Field("interactable", &T::interactable)
        .Field("blocksRaycasts", &T::blocksRaycasts)
        .Field("ignoreParentGroups", &T::ignoreParentGroups);
}

namespace Engine::UI {
namespace {

// Visits the enabled groups from `go` upward, stopping after one that ignores its parents.
template <class F>
void ForEachGroup(const GameObject& go, F&& visit) {
    for (const Transform* t = go.transform; t; t = t->Parent()) {
        // The walk stops only after the whole object has been visited, so several groups on one
        // object all count even if the first ignores its parents.
        bool stop = false;
        for (const auto& c : t->gameObject->Components()) {
            auto* g = UiCast<CanvasGroup>(c.get());
            if (!g || !g->Enabled()) continue;
            visit(*g);
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& go) {
    float a = 1.0f;
    // Two nested groups at 0.5 give 0.25; with no group the result stays 1.
    ForEachGroup(go, [&a](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    bool allowed = true;
    ForEachGroup(go, [&allowed](const CanvasGroup& g) { allowed = allowed && g.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
    bool allowed = true;
    ForEachGroup(go, [&allowed](const CanvasGroup& g) { allowed = allowed && g.blocksRaycasts; });
    return allowed;
}

}  // namespace Engine::UI
