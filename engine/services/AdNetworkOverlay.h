#pragma once
// What the ad network puts on screen, as GL-free UI items in screen pixels (origin bottom-left): the
// full-screen ad (a coloured card with a title, the demand network, the countdown and, once allowed,
// the close button) and the banner strips. The window adds AppendAdOverlay as a frame pass after the
// game's UI, so ads cover the game. The pointer on these shapes is handled by the network itself
// (AdNetwork::HandlePointerUp, every frame), so headless runs and the window behave alike.

#include "engine/render/RenderFrame.h"
#include "engine/services/AdNetwork.h"

namespace Engine {

class World;

/// Where the parts of the ads sit on a screen.
struct AdOverlayLayout {
    ScreenRect screen;          ///< the full-screen ad
    ScreenRect closeButton;     ///< top-right corner of the full-screen ad
    ScreenRect title;           ///< "Rewarded ad" / "Interstitial ad"
    ScreenRect network;         ///< the demand network's name
    ScreenRect countdown;       ///< seconds left, or the reward's state
    ScreenRect bottomBanner;    ///< the strip of a bottom banner (full width)
    ScreenRect topBanner;       ///< the strip of a top banner
    float bannerCreativeWidth;  ///< the creative's width inside a strip (centred), 320:50 scaled
};

/// The layout on a screen of `width` x `height` pixels.
AdOverlayLayout ComputeAdOverlayLayout(float width, float height);

/// True when `p` lies inside `rect` or on its edge.
bool RectContains(const ScreenRect& rect, glm::vec2 p);

/// Appends the ads now on screen to `frame.ui`, on a screen of `width` x `height` pixels.
void AppendAdOverlay(const AdNetwork& network, float width, float height, RenderFrame& frame);
/// Same, for the World's ad network on the input service's screen size (nothing when the World has no
/// ad network).
void AppendAdOverlay(World& world, RenderFrame& frame);

}  // namespace Engine
