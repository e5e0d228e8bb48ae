#pragma once
// The shop: a scroll list of the shop's items over the main menu. Showing it jumps the list to the top
// (or to a given position) and hides the banner; hiding it shows the banner again. It starts hidden.

#include "engine/core/Object.h"
#include "ui/UIPanel.h"

namespace UI {
class ScrollController;
}

namespace Daily {

class ShopPanel : public ::UI::UIPanel {
public:
    /// The list of the shop's items.
    Engine::Ref<::UI::ScrollController> scrollController;

    /// Hides the panel as soon as it first becomes active, before any frame draws it.
    void Awake() override;
    /// Shows the panel with the list at the top.
    void ShowPanel() override;
    /// Shows the panel with the list at the normalised vertical position `scrollPos` (1 top, 0 bottom).
    void ShowPanel(float scrollPos);
    /// Hides the panel and, when the shop had hidden it, shows the banner again.
    void OnHidePanel(bool faded) override;

private:
    bool _bannerHidden = false;
};

}  // namespace Daily
