/*
 * Opens the shop list at a chosen scroll position and pairs each hiding of the ad banner with one
 * later showing, using _bannerHidden to remember that a showing is owed.
 */
#include "daily/freegold/ShopPanel.h"

#include "ads/TavlinSDKManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/components/ScrollController.h"

MM_REFLECT(Daily::ShopPanel, "ShopPanel") {
    type.Base<UI::UIPanel>().Field("scrollController", &Daily::ShopPanel::scrollController);
}

namespace Daily {

// Hidden from its first activation: the menu it lives in opens with the main page on its first frame.
void ShopPanel::Awake() {
    HidePanel(false);
}

void ShopPanel::ShowPanel() {
    ShowPanel(1.0f);
}

void ShopPanel::ShowPanel(float scrollPos) {
    UIPanel::ShowPanel();
    if (::UI::ScrollController* controller = scrollController.Get()) {
        if (Engine::UI::ScrollRect* scroll = controller->scrollRect.Get()) {
            // The normalised position is relative to the content's height, so the layout must be
            // current before the position is set; leftover scrolling is stopped so that it cannot
            // move the list away again.
            if (Engine::UI::RectTransform* content = scroll->content.Get())
                Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
            scroll->StopMovement();
            scroll->SetVerticalNormalizedPosition(scrollPos);
        }
    }
    gameObject->SetActive(true);
    if (TavlinSDK::TavlinSDKManager* ads = TavlinSDK::TavlinSDKManager::Current()) {
        ads->HideBanner();
        _bannerHidden = true;
    }
}

void ShopPanel::OnHidePanel(bool faded) {
    UIPanel::OnHidePanel(faded);
    // A hide without an earlier show, or a second hide in a row, leaves the banner alone.
    if (!_bannerHidden) return;
    _bannerHidden = false;
    if (TavlinSDK::TavlinSDKManager* ads = TavlinSDK::TavlinSDKManager::Current()) ads->ShowBanner();
}

}  // namespace Daily
