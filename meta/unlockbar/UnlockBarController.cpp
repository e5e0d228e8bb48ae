/*
 * Turns the source's point events into a fill animation and keeps the bar's picture over a moving
 * world object. The level event only sets a flag, so it has to be raised before the point event
 * that should play the level change. UpdateBar consumes that flag, rebuilds the fill sequence from
 * the fill now on screen and restarts the countdown, which Update runs down. The component sits on
 * the character while the picture sits on the canvas, so the picture is shown, placed, hidden and
 * destroyed explicitly through `parent`.
 */
#include "meta/unlockbar/UnlockBarController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiFactory.h"

namespace Game {

namespace {
constexpr float kFrameShownScale = 1.2f;
constexpr float kFramePulseScale = 1.3f;
constexpr float kFrameSeconds = 0.2f;
constexpr float kPulseHalfSeconds = 0.1f;
/// Seconds per whole bar when running out to an end or restarting from one after a level change.
constexpr float kLevelChangeSecondsPerBar = 1.0f / 3.0f;
/// Seconds per whole bar for a change within a level.
constexpr float kChangeSecondsPerBar = 0.25f;
}  // namespace

float UnlockBarController::Fraction(float oldPoint, float value, float nextPoint) {
    // Rules out a zero or negative divisor; the negated test also sends NaN thresholds to 1. With
    // thresholds 100 and 200, a value of 150 gives 0.5.
    if (!(nextPoint > oldPoint)) return 1.0f;
    return std::clamp((value - oldPoint) / (nextPoint - oldPoint), 0.0f, 1.0f);
}

float UnlockBarController::FillSeconds(float distance, float secondsPerBar) {
    // The lower bound keeps tiny steps visible: 0.1 of a bar at 0.25 s per bar would take 0.025 s
    // and is raised to 0.03 s.
    return std::clamp(std::fabs(distance) * secondsPerBar, 0.03f, 1.0f);
}

void UnlockBarController::Bind(Engine::Component& source, Engine::Event<float, float, float>& pointChanged,
                               Engine::Event<>& levelChanged) {
    // Must come before the fields are overwritten, because it needs the old source and event
    // pointers. It also keeps a repeated Bind to the same source from subscribing twice.
    Unbind();
    playerPointController = &source;
    _pointChanged = &pointChanged;
    _levelChanged = &levelChanged;
    pointChanged.Subscribe(this, &UnlockBarController::UpdateBar);
    levelChanged.Subscribe(this, &UnlockBarController::OnMaskChanged);
}

void UnlockBarController::Unbind() {
    // The events are members of the source: only touch them while it is alive.
    if (playerPointController) {
        if (_pointChanged) _pointChanged->Unsubscribe(this, &UnlockBarController::UpdateBar);
        if (_levelChanged) _levelChanged->Unsubscribe(this, &UnlockBarController::OnMaskChanged);
    }
    // Cleared even when the source is already gone, so no stale event pointer remains and a second
    // call does nothing.
    _pointChanged = nullptr;
    _levelChanged = nullptr;
}

void UnlockBarController::Deactivate() {
    Unbind();
    _fill.Kill();
    isActive = false;
    if (Engine::GameObject* p = parent.Get()) p->SetActive(false);
}

Engine::Transform* UnlockBarController::Frame() const {
    // Relies on the fill image being a direct child of the frame, as Create builds it.
    Engine::UI::Image* fill = fillImage.Get();
    return fill ? fill->transform->Parent() : nullptr;
}

float UnlockBarController::CurrentFill() const {
    Engine::UI::Image* fill = fillImage.Get();
    return fill ? fill->fillAmount : 0.0f;
}

void UnlockBarController::SetFill(float amount) {
    if (Engine::UI::Image* fill = fillImage.Get()) fill->fillAmount = amount;
}

Engine::Tween UnlockBarController::FillTween(float from, float to, float seconds) {
    // The setter captures `this`, so the tween is linked to the component and ends with it. Linear
    // easing keeps the speed at the chosen seconds per bar.
    return Engine::DOTween::To([this](float v) { SetFill(v); }, from, to, seconds)
        .SetEase(Engine::Ease::Linear)
        .SetLink(this);
}

void UnlockBarController::UpdateBar(float oldPoint, float value, float nextPoint) {
    isActive = true;
    // The longest level change takes about 0.33 + 0.2 + 0.33 s plus 0.2 s for the frame to shrink,
    // roughly 1.07 s, so it fits within the visible time.
    duration = kVisibleSeconds;
    if (Engine::GameObject* p = parent.Get()) p->SetActive(true);
    const float fraction = Fraction(oldPoint, value, nextPoint);
    Engine::Transform* frame = Frame();
    if (frame) {
        // The frame's first growth runs beside the fill sequence, not inside it, so it is stopped
        // by its target here and `_fill` is killed separately.
        Engine::DOKill(frame);
        Engine::DOScale(frame, kFrameShownScale, kFrameSeconds);
    }
    _fill.Kill();
    _fill = Engine::DOTween::Sequence(this);
    // Read after the kill, so the new animation continues from wherever the interrupted one
    // stopped.
    const float current = CurrentFill();
    if (maskChanged) {
        maskChanged = false;
        // Compared with the previous update's value, not with a threshold; an equal value takes
        // the falling path. Example: the fill is at 0.9 for 90 of 0..100, then 120 arrives with
        // thresholds 100 and 200. The fill runs 0.9 to 1 in 0.033 s, the frame pulses for 0.2 s,
        // and the fill runs 0 to 0.2 in 0.067 s.
        const bool rising = value - lastPoint > 0.0f;
        const float end = rising ? 1.0f : 0.0f;
        const float restart = rising ? 0.0f : 1.0f;
        _fill.Append(FillTween(current, end, FillSeconds(end - current, kLevelChangeSecondsPerBar)));
        if (rising && frame) {
            _fill.Append(Engine::DOScale(frame, kFramePulseScale, kPulseHalfSeconds));
            _fill.Append(Engine::DOScale(frame, kFrameShownScale, kPulseHalfSeconds));
        } else if (rising) {
            // Without a frame the sequence waits as long as the two pulse halves, so the fill's
            // timing stays the same.
            _fill.AppendInterval(2.0f * kPulseHalfSeconds);
        }
        // The explicit start value makes the fill jump to the opposite end before it runs to the
        // new fraction.
        _fill.Append(
            FillTween(restart, fraction, FillSeconds(restart - fraction, kLevelChangeSecondsPerBar)));
    } else {
        _fill.Append(FillTween(current, fraction, FillSeconds(fraction - current, kChangeSecondsPerBar)));
    }
    // Looks the frame up again when it fires, since the image may have gone in the meantime.
    _fill.AppendCallback([this] {
        if (Engine::Transform* f = Frame()) Engine::DOScale(f, 1.0f, kFrameSeconds);
    });
    // Stored last because the direction test above needs the previous value.
    lastPoint = value;
}

void UnlockBarController::Update() {
    if (!isActive) return;
    duration -= GetWorld().time.deltaTime;
    if (duration < 0.0f) {
        if (Engine::GameObject* p = parent.Get()) p->SetActive(false);
        isActive = false;
    }
}

void UnlockBarController::LateUpdate() {
    Engine::GameObject* p = parent.Get();
    Engine::UI::Canvas* canvas = _canvas.Get();
    // A hidden bar is not tracked; it is placed again in the first LateUpdate after it is shown.
    if (!p || !canvas || !p->ActiveInHierarchy()) return;
    Engine::Camera* camera = Engine::Camera::Main(GetWorld());
    if (!camera) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(transform->Position());
    if (screen.z <= 0.0f) return;  // behind the camera: leave the bar where it was
    glm::vec2 local{0.0f};
    if (Engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *Engine::UI::RectTransform::Of(*canvas->gameObject), glm::vec2(screen), local))
        Engine::UI::RectTransform::Of(*p)->anchoredPosition = local;
}

void UnlockBarController::OnDestroy() {
    Unbind();
    // Only a picture built by Create is destroyed here. It hangs under the canvas, so it would
    // otherwise outlive this object.
    if (_ownsView)
        if (Engine::GameObject* p = parent.Get()) GetWorld().Destroy(p);
}

UnlockBarController* UnlockBarController::Create(Engine::World& world, Engine::Transform* anchor,
                                                 glm::vec3 localPosition, Engine::UI::Canvas& canvas) {
    namespace F = UI::Factory;
    Engine::GameObject* holder = world.CreateGameObject("UnlockBar", anchor);
    holder->transform->SetLocalPosition(localPosition);
    auto* bar = holder->AddComponent<UnlockBarController>();

    Engine::GameObject* view = F::MakeRect(world, "UnlockBar", canvas.transform,
                                           F::Placement::Centered({0.0f, 0.0f}, {260.0f, 44.0f}));
    Engine::UI::Image* frame =
        F::MakeImage(world, "Frame", view->transform, F::Placement::Stretch(), UI::Style::DeepTeal, 22.0f);
    F::Placement inset = F::Placement::Stretch();
    // Under a stretched placement the negative size makes the fill 12 units smaller than the frame
    // each way, leaving an even border.
    inset.size = {-12.0f, -12.0f};
    Engine::UI::Image* fill = F::MakeImage(world, "Fill", frame->transform, inset, UI::Style::Gold, 16.0f);
    fill->type = Engine::UI::Image::Type::Filled;
    fill->fillMethod = Engine::UI::Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->fillAmount = 0.0f;
    // Stays hidden until the first UpdateBar.
    view->SetActive(false);

    bar->fillImage = fill;
    bar->parent = view;
    bar->_canvas = &canvas;
    bar->_ownsView = true;
    return bar;
}

}  // namespace Game

MM_REFLECT(Game::UnlockBarController, "UnlockBarController") {
    using C = Game::UnlockBarController;
    type.Base<Engine::Component>()
        .Field("fillImage", &C::fillImage)
        .Field("parent", &C::parent)
        .Field("maskChanged", &C::maskChanged)
        .Field("lastPoint", &C::lastPoint)
        .Field("isActive", &C::isActive)
        .Field("duration", &C::duration);
}
