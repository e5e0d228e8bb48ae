#include "engine/ui/SafeArea.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

MM_REFLECT(Engine::UI::SafeArea, "SafeArea") {
    type.Base<Engine::Component>();
}

namespace Engine::UI {

void SafeArea::Apply(glm::vec2 screen, glm::vec4 insets) {
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    RectTransform* rt = RectTransform::Of(*gameObject);
    const glm::vec2 low = glm::clamp(glm::vec2(insets.x, insets.y) / screen, 0.0f, 1.0f);
    const glm::vec2 high =
        glm::clamp(glm::vec2(1.0f) - glm::vec2(insets.z, insets.w) / screen, low, glm::vec2(1.0f));
    rt->anchorMin = low;
    rt->anchorMax = high;
    // Offsets 0 around the anchors, whatever the pivot: the size delta is 0 and the pivot stays where
    // the anchored position puts it.
    rt->sizeDelta = glm::vec2(0.0f);
}

void SafeArea::OnEnable() {
    GetWorld().Get<UiSystem>().AddSafeArea(*this);
}

void SafeArea::OnDisable() {
    if (auto* ui = GetWorld().Find<UiSystem>()) ui->RemoveSafeArea(*this);
}

}  // namespace Engine::UI
