/*
 * Implements what all graphics share: their reflected fields, final colour, draw-item setup and
 * the lookup of their rect transform and canvas.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKinds.h"

MM_REFLECT(Engine::UI::Graphic, "Graphic") {
    using T = Engine::UI::Graphic;
    type.Base<Engine::Component>().Field("color", &T::color).Field("raycastTarget", &T::raycastTarget);
}

namespace Engine::UI {

void GraphicDrawContext::Apply(UiItem& item) const {
    item.transform = toScreen;
    item.clipped = clipped;
    // `clipRect` stays untouched for an unclipped item, so it means something only when `clipped`
    // is set.
    if (clipped) item.clipRect = clip.ToScreen();
}

glm::vec4 Graphic::DrawColor(float groupAlpha) const {
    glm::vec4 c = color * _tint;
    // Alphas multiply: 0.5 in colour, tint and group gives 0.125.
    c.a *= groupAlpha;
    return c;
}

RectTransform* Graphic::GetRectTransform() const {
    return FindUi<RectTransform>(*gameObject);
}

Canvas* Graphic::GetCanvas() const {
    for (const Transform* t = transform; t; t = t->Parent())
        if (auto* c = FindUi<Canvas>(*t->gameObject); c && c->Enabled()) return c;
    return nullptr;
}

void Graphic::Awake() {
    RectTransform::Of(*gameObject);
}

}  // namespace Engine::UI
