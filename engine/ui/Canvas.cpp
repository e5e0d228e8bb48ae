/*
 * Works out how a canvas maps its local units to screen pixels, which canvas heads its tree and in
 * what order it draws. Enabling hands the canvas to the World's UiSystem and disabling takes it
 * back. FitToScreen stores the computed scale in the root canvas, and nested canvases read it from
 * there, so their answer is current only once the root has been fitted. Root lookups walk the
 * parent chain afresh on each call and skip disabled canvases.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKinds.h"
#include "engine/ui/UiSystem.h"

MM_REFLECT(Engine::UI::Canvas, "Canvas") {
    using T = Engine::UI::Canvas;
    type.Base<Engine::Component>()
        .Field("sortingOrder", &T::sortingOrder)
        .Field("overrideSorting", &T::overrideSorting)
        .Field("uiScaleMode", &T::uiScaleMode)
        .Field("referenceResolution", &T::referenceResolution)
        .Field("matchWidthOrHeight", &T::matchWidthOrHeight)
        .Field("scaleFactor", &T::scaleFactor);
}

namespace Engine::UI {

float Canvas::ComputeScale(ScaleMode mode, glm::vec2 screen, glm::vec2 reference, float match,
                           float constant) {
    if (mode == ScaleMode::ConstantPixelSize) return constant > 0.0f ? constant : 1.0f;
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    if (mode == ScaleMode::Expand) return std::min(screen.x / reference.x, screen.y / reference.y);
    const float m = std::clamp(match, 0.0f, 1.0f);
    // Blending the logarithms gives widthRatio^(1-m) * heightRatio^m: a 1080x2400 screen, a
    // 1080x1920 reference and m = 0.5 turn the ratios 1 and 1.25 into about 1.118.
    const float logWidth = std::log2(screen.x / reference.x), logHeight = std::log2(screen.y / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

bool Canvas::IsRootCanvas() const {
    return RootCanvas() == this;
}

Canvas* Canvas::RootCanvas() const {
    // The walk keeps overwriting `root`, so the topmost enabled canvas wins; with none above, a
    // canvas is its own root even while disabled itself.
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* t = transform ? transform->Parent() : nullptr; t; t = t->Parent())
        if (auto* c = FindUi<Canvas>(*t->gameObject); c && c->Enabled()) root = c;
    return root;
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    return root == this ? _scale : root->_scale;
}

int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting) return sortingOrder;
    // Enabled canvases that neither override nor head the tree are passed over, since they draw
    // inline and their own order has no effect.
    for (const Transform* t = transform ? transform->Parent() : nullptr; t; t = t->Parent())
        if (auto* c = FindUi<Canvas>(*t->gameObject); c && c->Enabled())
            if (c->overrideSorting || c->IsRootCanvas()) return c->sortingOrder;
    return sortingOrder;
}

void Canvas::FitToScreen(glm::vec2 screen) {
    RectTransform* rt = RectTransform::Of(*gameObject);
    if (!IsRootCanvas()) {
        rt->_drivenByCanvas = false;
        return;
    }
    _scale = ComputeScale(uiScaleMode, screen, referenceResolution, matchWidthOrHeight, scaleFactor);
    rt->_drivenByCanvas = true;
    rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.5f);
    rt->anchoredPosition = glm::vec2(0.0f);
    // With both anchors on one point, sizeDelta is the full size: a 2160x3840 screen at scale 2
    // gives 1080x1920 units.
    rt->sizeDelta = screen / _scale;

    const glm::vec3 centre(0.5f * screen.x, 0.5f * screen.y, 0.0f);
    const Transform* parent = transform->Parent();
    glm::vec3 scale(_scale);
    if (parent) {
        // Dividing by the parent's scale cancels it out: under a parent scaled by 2, a wanted 3
        // becomes a local 1.5. A zero axis counts as 1 to avoid dividing by zero.
        const glm::vec3 lossy = parent->LossyScale();
        scale = glm::vec3(_scale / (lossy.x != 0 ? lossy.x : 1.0f), _scale / (lossy.y != 0 ? lossy.y : 1.0f),
                          _scale / (lossy.z != 0 ? lossy.z : 1.0f));
        if (transform->Position() != centre) transform->SetPosition(centre);
        if (transform->Rotation() != glm::quat(1, 0, 0, 0)) transform->SetRotation(glm::quat(1, 0, 0, 0));
    } else {
        if (transform->LocalPosition() != centre) transform->SetLocalPosition(centre);
        if (transform->LocalRotation() != glm::quat(1, 0, 0, 0))
            transform->SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    if (transform->LocalScale() != scale) transform->SetLocalScale(scale);
}

void Canvas::ForceUpdateCanvases(World& world) {
    world.Get<UiSystem>().Refresh();
}

void Canvas::Awake() {
    RectTransform::Of(*gameObject);
}

void Canvas::OnEnable() {
    GetWorld().Get<EventSystem>();
    GetWorld().Get<UiSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
    // Find may return null, so disabling also works when the World has no UiSystem.
    if (auto* ui = GetWorld().Find<UiSystem>()) ui->RemoveCanvas(*this);
    if (auto* rt = FindUi<RectTransform>(*gameObject)) rt->_drivenByCanvas = false;
}

}  // namespace Engine::UI
