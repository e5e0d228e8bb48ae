/*
 * Runs one covering transition at a time and fires two one-shot callbacks from it, the first at
 * full cover and the second at the end. PlayFadeAnimation stores the callbacks, shows the canvas
 * and hands over to the method for the chosen style, whose tween later calls Closed and then
 * Finished. Where a style can't run, both are called at once, so the caller's state change still
 * happens. Callbacks may start another transition from inside themselves, which is why state is
 * cleared before they are called and transitions are numbered.
 */
#include "ui/FadePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

MM_REFLECT(UI::FadePanel, "FadePanel") {
    using T = UI::FadePanel;
    type.Base<Engine::Component>()
        .Field("left", &T::left)
        .Field("right", &T::right)
        .Field("fullImage", &T::fullImage)
        .Field("growImage", &T::growImage)
        .Field("fadeType", &T::fadeType)
        .Field("fadeDuration", &T::fadeDuration);
}

namespace UI {

namespace {

// A tween of a rectangle's anchored x that keeps its y.
Engine::Tween AnchorX(Engine::UI::RectTransform* rect, float end, float duration) {
    // The lambdas outlive this call, so they hold a Ref and test it at each step: without a
    // rectangle the getter yields 0 and the setter does nothing. Reading y anew at each step keeps
    // changes made to it during the slide.
    Engine::Ref<Engine::UI::RectTransform> target(rect);
    return Engine::DOTween::To([target] { return target ? target->anchoredPosition.x : 0.0f; },
                               [target](float x) {
                                   if (Engine::UI::RectTransform* r = target.Get())
                                       r->SetAnchoredPosition({x, r->anchoredPosition.y});
                               },
                               end, duration)
        .SetTarget(rect);
}

// A tween of an image's alpha.
Engine::Tween ImageAlpha(Engine::UI::Image* image, float end, float duration) {
    // Same guard as in AnchorX. The getter and setter pass the whole colour, with alpha as the
    // part that is animated.
    Engine::Ref<Engine::UI::Image> target(image);
    return Engine::DOTween::ToAlpha([target] { return target ? target->color : glm::vec4(0.0f); },
                                    [target](const glm::vec4& c) {
                                        if (Engine::UI::Image* i = target.Get()) i->color = c;
                                    },
                                    end, duration)
        .SetTarget(image);
}

}  // namespace

void FadePanel::Awake() {
    SetCanvas(false);
}

// The tween callbacks capture this panel, so they must not fire after it is gone. Closed and
// Finished aren't called here, so pending callbacks are dropped.
void FadePanel::OnDestroy() {
    _tween.Kill();
}

// Finds the group once and caches it, adding one if the object has none. SetCanvas relies on this
// and uses the result without a null test.
Engine::UI::CanvasGroup* FadePanel::Group() {
    if (Engine::UI::CanvasGroup* group = _canvasGroup.Get()) return group;
    Engine::UI::CanvasGroup* group = gameObject->GetComponent<Engine::UI::CanvasGroup>();
    if (!group) group = gameObject->AddComponent<Engine::UI::CanvasGroup>();
    _canvasGroup = group;
    return group;
}

void FadePanel::SetCanvas(bool open) {
    Engine::UI::CanvasGroup* group = Group();
    group->alpha = open ? 1.0f : 0.0f;
    group->blocksRaycasts = open;
}

void FadePanel::PlayFadeAnimation(std::function<void()> onClosedCallback,
                                  std::function<void()> onFinishCallBack) {
    if (_playing) {
        // A second transition before the first ended: finish the first at once, in order.
        _tween.Kill();
        // If the cover point had already passed, _onClosed is empty and this call does nothing, so
        // the first callback can't run twice. Interrupted during the shutter hold, for example, a
        // transition has just its finish callback left to run.
        Closed();
        Finished();
    }
    _onClosed = std::move(onClosedCallback);
    _onFinish = std::move(onFinishCallBack);
    _playing = true;
    // Raised before the style starts, because PlayGrow copies the number into its completion
    // callback.
    ++_generation;
    // Must come after the cut-short branch, since Finished hides the canvas.
    SetCanvas(true);
    switch (fadeType) {
        case FadeType::HorizontalFade:
            PlayHorizontal();
            break;
        case FadeType::VerticalFade:
            PlayVertical();
            break;
        case FadeType::Grow:
            PlayGrow();
            break;
        // Reached when fadeType holds a number outside the enum. The callbacks still run, in the
        // usual order.
        default:
            Engine::Log::Error("FadePanel '", gameObject->Path(), "': unknown fadeType ",
                               static_cast<int>(fadeType), "; the change is made without a transition");
            Closed();
            Finished();
            break;
    }
}

void FadePanel::Closed() {
    // The callback is moved to a local first because it may call PlayFadeAnimation, which assigns
    // _onClosed; calling the member directly would replace the function while it runs. The
    // explicit null is needed because a moved-from std::function has an unspecified value.
    std::function<void()> callback = std::move(_onClosed);
    _onClosed = nullptr;
    if (callback) callback();
}

void FadePanel::Finished() {
    std::function<void()> callback = std::move(_onFinish);
    _onFinish = nullptr;
    // Cleared before the callback, so that a transition started from inside it isn't taken for an
    // interruption of this one.
    _playing = false;
    if (callback) callback();
    // The finish callback may have started the next transition; that one keeps the canvas.
    if (!_playing) SetCanvas(false);
}

void FadePanel::PlayHorizontal() {
    Engine::UI::RectTransform* l = left.Get();
    Engine::UI::RectTransform* r = right.Get();
    if (!l || !r) {
        Engine::Log::Error(
            "FadePanel '", gameObject->Path(),
            "': HorizontalFade needs both shutters (left, right); the change is made without one");
        Closed();
        Finished();
        return;
    }
    // Both shutters are put back at their open positions first, as an interrupted run may have
    // left them anywhere along the slide.
    l->SetAnchoredPosition({-ShutterOpenX, l->anchoredPosition.y});
    r->SetAnchoredPosition({ShutterOpenX, r->anchoredPosition.y});
    Engine::Sequence sequence = Engine::DOTween::Sequence(this);
    // Join runs a slide alongside the one appended before it. The shutters meet at 0.25 s, Closed
    // runs, the hold lasts until 0.40 s, and Finished runs at 0.65 s. These times come from the
    // constants; fadeDuration has no effect on this style.
    sequence.Append(AnchorX(l, 0.0f, ShutterSlideDuration))
        .Join(AnchorX(r, 0.0f, ShutterSlideDuration))
        .AppendCallback([this] { Closed(); })
        .AppendInterval(ShutterHoldDuration)
        .Append(AnchorX(l, -ShutterOpenX, ShutterSlideDuration))
        .Join(AnchorX(r, ShutterOpenX, ShutterSlideDuration))
        .AppendCallback([this] { Finished(); });
    _tween = sequence;
}

void FadePanel::PlayVertical() {
    Engine::UI::Image* image = fullImage.Get();
    if (!image) {
        Engine::Log::Error("FadePanel '", gameObject->Path(),
                           "': VerticalFade needs fullImage; the change is made without a transition");
        Closed();
        Finished();
        return;
    }
    // The image may have been left inactive by whoever built the panel. It stays active
    // afterwards, at alpha 0.
    image->gameObject->SetActive(true);
    image->color.a = 0.0f;
    Engine::Sequence sequence = Engine::DOTween::Sequence(this);
    // With fadeDuration 0.5, Closed runs at 0.5 s and Finished at 1.0 s.
    sequence.Append(ImageAlpha(image, 1.0f, fadeDuration))
        .AppendCallback([this] { Closed(); })
        .Append(ImageAlpha(image, 0.0f, fadeDuration))
        .AppendCallback([this] { Finished(); });
    _tween = sequence;
}

void FadePanel::PlayGrow() {
    Engine::UI::Image* image = growImage.Get();
    if (!image) {
        Engine::Log::Error("FadePanel '", gameObject->Path(),
                           "': Grow needs growImage; the change is made without a transition");
        Closed();
        Finished();
        return;
    }
    Engine::Transform* circle = image->transform;
    circle->SetLocalScale(glm::vec3(0.0f));
    // With fadeDuration 0.5 each half lasts 0.25 s, so the whole style takes half as long as
    // VerticalFade does with the same setting.
    const float half = fadeDuration * 0.5f;
    _tween = Engine::DOScale(circle, GrowCoverScale, half)
                 .SetEase(Engine::Ease::OutCirc)
                 .SetLink(this)
                 .OnComplete([this, circle, half, generation = _generation] {
                     // Closed may start a new transition, which raises _generation: a callback
                     // holding 3 then finds 4 and stops. Without the test, the shrink would
                     // overwrite the new transition's _tween and its Finished would end that
                     // transition early.
                     Closed();
                     if (generation != _generation) return;  // the closed callback started another one
                     // Made inside a tween callback, the shrink is first stepped on the next frame.
                     _tween =
                         Engine::DOScale(circle, 0.0f, half).SetLink(this).OnComplete([this] { Finished(); });
                 });
}

}  // namespace UI
