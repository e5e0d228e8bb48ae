#pragma once
// The full-screen transition played over a state change: it covers the screen, runs the "closed"
// callback while the screen is covered (the panels swap then), uncovers it and runs the "finish"
// callback. While it plays the canvas group blocks every touch; the rest of the time it is invisible
// and lets touches through.
//
// Styles:
//   HorizontalFade  two half-screen shutters slide in from x = -780 / +780 to 0 (0.25 s), hold 0.15 s
//                   once closed, and slide back (0.25 s);
//   VerticalFade    a full-screen image fades in over fadeDuration and out again over fadeDuration;
//   Grow            a circle grows from scale 0 to 50 (fadeDuration / 2, out-circ), then shrinks back
//                   (fadeDuration / 2) starting the frame after the cover closed.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace Engine::UI

namespace UI {

class FadePanel : public Engine::Component {
public:
    /// The three transition styles.
    enum class FadeType { VerticalFade = 0, HorizontalFade = 1, Grow = 2 };

    /// Where the shutters of HorizontalFade rest while open (anchored x, reference units).
    static constexpr float ShutterOpenX = 780.0f;
    /// Seconds each shutter slide takes.
    static constexpr float ShutterSlideDuration = 0.25f;
    /// Seconds the shutters stay closed.
    static constexpr float ShutterHoldDuration = 0.15f;
    /// Scale of the Grow circle when it covers the screen.
    static constexpr float GrowCoverScale = 50.0f;

    /// The left and right shutters of HorizontalFade.
    Engine::Ref<Engine::UI::RectTransform> left;
    Engine::Ref<Engine::UI::RectTransform> right;
    /// The full-screen image of VerticalFade.
    Engine::Ref<Engine::UI::Image> fullImage;
    /// The circle of Grow.
    Engine::Ref<Engine::UI::Image> growImage;
    FadeType fadeType = FadeType::VerticalFade;
    /// Seconds of the VerticalFade halves, and of the whole Grow (each half takes half of it).
    float fadeDuration = 0.5f;

    /// Plays the transition: `onClosedCallback` runs once the screen is covered, `onFinishCallBack`
    /// once it is uncovered (either may be empty). A transition already playing is cut short first:
    /// its pending callbacks run at once, so no caller waits forever.
    void PlayFadeAnimation(std::function<void()> onClosedCallback, std::function<void()> onFinishCallBack);
    /// true: fully opaque and blocking touches; false: invisible and letting touches through.
    void SetCanvas(bool open);
    /// True while a transition plays.
    bool IsPlaying() const { return _playing; }

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::UI::CanvasGroup* Group();
    void Closed();
    void Finished();
    void PlayHorizontal();
    void PlayVertical();
    void PlayGrow();

    Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
    Engine::Tween _tween;
    std::function<void()> _onClosed;
    std::function<void()> _onFinish;
    bool _playing = false;
    int _generation = 0;  // counts transitions, so a stale callback can tell it was replaced
};

}  // namespace UI
