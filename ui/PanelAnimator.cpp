/*
 * Grows a panel's parts from zero to full size, one after another. The first AnimatePanelOpen
 * calls SetTransforms to fix the list of parts and their full scales, and later calls reuse both.
 * Each part gets its own tween, while a separate timer reports the end.
 */
#include "ui/PanelAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

MM_REFLECT(UI::PanelAnimator, "PanelAnimator") {
    using T = UI::PanelAnimator;
    type.Base<Engine::Component>()
        .Field("individualAnimationDuration", &T::individualAnimationDuration)
        .Field("delayBetweenAnimations", &T::delayBetweenAnimations)
        .Field("autoSelectAnimatedObjects", &T::autoSelectAnimatedObjects)
        .Field("animatedTransforms", &T::animatedTransforms);
}

namespace UI {

void PanelAnimator::SetTransforms() {
    if (autoSelectAnimatedObjects) {
        animatedTransforms.clear();
        for (const auto& child : transform->Children())
            if (child->GetComponent<Engine::UI::Image>() || child->GetComponent<Engine::UI::Text>())
                animatedTransforms.emplace_back(child->transform);
    }
    // Scales must be read before the first pop-in zeroes them; reading them again mid-animation
    // would store a shrunken size as the full one.
    _animatedTransformOriginalScales.clear();
    // An empty reference still gets an entry, so scale i keeps belonging to transform i.
    for (const Engine::Ref<Engine::Transform>& t : animatedTransforms)
        _animatedTransformOriginalScales.push_back(t ? t->LocalScale() : glm::vec3(1.0f));
    _didSetTransforms = true;
}

void PanelAnimator::AnimatePanelOpen(std::function<void()> onComplete) {
    if (!_didSetTransforms) SetTransforms();
    const size_t count = animatedTransforms.size();
    for (size_t i = 0; i < count; ++i) {
        Engine::Transform* t = animatedTransforms[i].Get();
        if (!t) continue;
        const float duration = individualAnimationDuration * (i + 1 == count ? 1.5f : 1.0f);
        // Without this, a tween left from an earlier pop-in would keep writing the same scale.
        Engine::DOKill(t);
        t->SetLocalScale(glm::vec3(0.0f));
        Engine::DOScale(t, _animatedTransformOriginalScales[i], duration)
            .SetEase(Engine::Ease::OutBack)
            .SetDelay(delayBetweenAnimations * static_cast<float>(i))
            .SetLink(this);
    }
    // With the defaults and three parts, the last starts at 0.4 s and takes 0.6 s, ending at 1.0
    // s, which equals 0.4 + 0.2 × 3.
    Engine::DOVirtual::DelayedCall(
        individualAnimationDuration + delayBetweenAnimations * static_cast<float>(count),
        [this, onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
            OnAnimationFinished.Raise();
        },
        this);
}

}  // namespace UI
