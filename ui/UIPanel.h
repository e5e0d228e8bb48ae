#pragma once
// The base of every panel: a component on an object with a canvas group. Showing activates the object
// and makes it take touches; hiding stops it taking touches and deactivates it. Derived panels hook in
// through OnShowPanel / OnHidePanel and always call the base.
//
// IsShown follows ShowPanel and HidePanel only: a panel activated by other means (the loading panel's
// arcade progress) is not "shown", so the panel manager's HideAllPanels leaves it alone.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {
class CanvasGroup;
}

namespace UI {

/// How MovePanel slides a panel: in from one side, or out to one side.
enum class UIMoveDirection {
    LeftIn = 0,    ///< from +width to 0 (enters moving left)
    RightIn = 1,   ///< from -width to 0 (enters moving right)
    LeftOut = 2,   ///< from 0 to +width
    RightOut = 3,  ///< from 0 to -width
};

class UIPanel : public Engine::Component {
public:
    /// Seconds a MovePanel slide takes.
    static constexpr float MoveDuration = 0.25f;

    /// Position of the panel in the bottom menu; decides the slide direction between those panels.
    int order = 0;

    /// Raised after the panel was shown.
    Engine::Event<> OnPanelShown;
    /// Raised after the panel was hidden.
    Engine::Event<> OnPanelHidden;

    /// True between ShowPanel and the next hide.
    bool IsShown() const { return _isShown; }
    /// Sets the flag alone (the panel manager's HideAllPanels clears it before OnHidePanel).
    void SetIsShown(bool shown) { _isShown = shown; }

    /// Sets IsShown, runs OnShowPanel, then raises OnPanelShown.
    virtual void ShowPanel();
    /// Clears IsShown, runs OnHidePanel(faded), then raises OnPanelHidden.
    void HidePanel(bool faded);
    /// Stops taking touches and deactivates the object; `faded` is for panels that fade out (the base
    /// hides at once).
    virtual void OnHidePanel(bool faded);
    /// Activates the object and makes it take touches.
    virtual void OnShowPanel();
    /// Makes the canvas group interactive and blocking touches.
    void SetInteractions();
    /// Slides the panel sideways by whole widths of its parent in MoveDuration seconds (see
    /// UIMoveDirection); its anchored position becomes 0.
    void MovePanel(UIMoveDirection direction);
    /// How far the panel is slid, in widths of its parent (positive: to the right).
    float Slide() const { return _slide; }

    /// The canvas group on the panel's object, found (or added) on first use.
    Engine::UI::CanvasGroup* GetCanvasGroup();

protected:
    Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;

private:
    void SetSlide(float widths);

    bool _isShown = false;
    float _slide = 0.0f;
    Engine::Tween _moveTween;
};

}  // namespace UI
