#pragma once
// The ad-break panel: a short countdown shown before an interstitial. ShowAd(time) shows the panel
// and fills `fillImage` from 0 to 1 over `time` seconds of real time (linear); when full the panel
// hides itself with a fade. A second ShowAd restarts the countdown.
//
// It follows the panel contract of the game's panels: ShowPanel / HidePanel(faded), the OnShowPanel /
// OnHidePanel hooks, IsShown, and OnPanelShown / OnPanelHidden. Showing activates the panel's object and
// makes its canvas group (when it has one) interactive and blocking touches; hiding undoes both and
// deactivates the object. The fade is not animated: a faded hide ends like a plain one.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {
class Image;
}

namespace TavlinSDK {

class AdBreakPanelController : public Engine::Component {
public:
    /// Shows the countdown by its fill amount, 0 to 1.
    Engine::Ref<Engine::UI::Image> fillImage;
    /// Raised after the panel was shown.
    Engine::Event<> OnPanelShown;
    /// Raised after the panel was hidden.
    Engine::Event<> OnPanelHidden;

    /// True while the panel is shown.
    bool IsShown() const { return _isShown; }

    /// Sets IsShown, runs OnShowPanel and raises OnPanelShown.
    virtual void ShowPanel();
    /// Clears IsShown, runs OnHidePanel and raises OnPanelHidden.
    void HidePanel(bool faded);
    /// Activates the panel, lets it take touches and resets the fill to 0.
    virtual void OnShowPanel();
    /// Stops the panel taking touches and deactivates it.
    virtual void OnHidePanel(bool faded);

    /// Shows the panel and fills the image over `time` seconds of real time, then hides with a fade.
    void ShowAd(float time);
    /// The countdown's fill now (0 when there is no image).
    float FillAmount() const;

private:
    void SetInteractions(bool on);
    void SetFill(float value);

    bool _isShown = false;
    Engine::Tween _fill;
};

}  // namespace TavlinSDK
