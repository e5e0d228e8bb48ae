#pragma once
// One tab of the bottom menu. A selected tab is `preferredWidth` wide with its icon raised and its
// label shown; an unselected one has the width it was built with, its icon down and its label at
// scale 0. Show/Hide animate there over `transitionDuration`; ShowStatic/HideStatic jump there.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {
class Button;
class LayoutElement;
class RectTransform;
class Text;
}  // namespace Engine::UI
namespace Engine {
class Transform;
}

namespace UI {

class BottomMenuButton : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Button> button;
    /// The masked area's layout element; its preferred width follows the tab's.
    Engine::Ref<Engine::UI::LayoutElement> mask;
    /// The layout element whose preferred width sets the tab's width in the bar.
    Engine::Ref<Engine::UI::LayoutElement> layoutElement;
    Engine::Ref<Engine::UI::RectTransform> rectTransform;
    /// The tab label, shown only when selected.
    Engine::Ref<Engine::UI::Text> infoText;
    Engine::Ref<Engine::UI::RectTransform> icon;
    /// Width when selected.
    float preferredWidth = 300.0f;
    /// Seconds of Show and Hide.
    float transitionDuration = 0.15f;

    /// Icon's local y when selected.
    static constexpr float SelectedIconY = 100.0f;

    /// Animates to the selected look.
    void Show();
    /// Animates to the unselected look.
    void Hide();
    /// Jumps to the selected look.
    void ShowStatic();
    /// Jumps to the unselected look.
    void HideStatic();

    /// Width when not selected (the rectangle's width when the tab was created).
    float StartWidth() const { return _startWidth; }

    void Awake() override;

private:
    void Animate(bool show, float width, float iconY, float labelScale);
    void Set(float width, float iconY, float labelScale);

    float _startWidth = 0.0f;
    Engine::Tween _showTween;
    Engine::Tween _hideTween;
};

}  // namespace UI
