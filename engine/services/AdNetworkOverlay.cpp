/*
 * Turns the ad network's current state into quads and labels appended to the frame's UI list. The
 * World overload finds the network and the screen size, then hands over to the overload that
 * computes one layout and passes it to the banner and full-screen builders. Nothing is kept
 * between frames: positions follow from width and height, and content from the views the network
 * returns. Append order matters throughout, since each backdrop has to precede what sits on it.
 */
#include "engine/services/AdNetworkOverlay.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace Engine {
namespace {

// Screen size used when the World has no input service (the input service's own default).
constexpr float kDefaultWidth = 540.0f;
constexpr float kDefaultHeight = 960.0f;

// The card colours of the demand networks, taken by the filling network's index.
constexpr std::array<glm::vec4, 4> kNetworkColors = {
    glm::vec4(0.16f, 0.42f, 0.86f, 1.0f),
    glm::vec4(0.12f, 0.62f, 0.45f, 1.0f),
    glm::vec4(0.55f, 0.27f, 0.78f, 1.0f),
    glm::vec4(0.86f, 0.45f, 0.14f, 1.0f),
};

// Accepts any index: negatives clamp to 0 and large ones wrap round the palette, so -1 gives the
// first colour and 5 gives the second (5 % 4 = 1).
glm::vec4 NetworkColor(int index) {
    return kNetworkColors[static_cast<size_t>(std::max(index, 0)) % kNetworkColors.size()];
}

UiItem Quad(const ScreenRect& rect, glm::vec4 color) {
    UiItem item;
    item.kind = UiItemKind::Quad;
    item.rect = rect;
    item.color = color;
    return item;
}

// Text stays on one line and relies on best fit, so a long network name is not wrapped out of its
// rectangle.
UiItem Label(const ScreenRect& rect, std::string text, float fontSize, glm::vec4 color, bool bold = false) {
    UiItem item;
    item.kind = UiItemKind::Text;
    item.rect = rect;
    item.text = std::move(text);
    item.fontSize = fontSize;
    item.color = color;
    item.bold = bold;
    item.wrap = false;
    item.bestFit = true;
    return item;
}

// For rewarded ads the `rewarded` flag, not the clock, switches the text, so the message changes
// only once the network has marked the reward. Other formats go by the seconds left alone.
std::string CountdownText(const AdNetwork::FullscreenView& view) {
    const int left = view.SecondsLeft();
    if (view.format == AdFormat::Rewarded) {
        if (view.rewarded) return "Reward granted";
        return "Reward in " + std::to_string(left) + " s";
    }
    if (left > 0) return "Ad ends in " + std::to_string(left) + " s";
    return "Ad finished";
}

void AppendFullscreen(const AdNetwork::FullscreenView& view, const AdOverlayLayout& layout,
                      RenderFrame& frame) {
    // One unit is a hundredth of the screen height, so text and bar thickness scale together: on a
    // 960 pixel high screen it is 9.6, making the title 57.6 pixels.
    const float unit = layout.screen.height / 100.0f;
    const glm::vec4 white(1.0f);
    // The backdrop has alpha 1 and goes in first, hiding the game and any banner items appended
    // earlier.
    frame.ui.push_back(Quad(layout.screen, glm::vec4(0.05f, 0.05f, 0.07f, 1.0f)));
    // The creative: a coloured card with a lighter band, so the ad reads as a picture.
    const ScreenRect card{layout.screen.width * 0.08f, layout.screen.height * 0.3f,
                          layout.screen.width * 0.84f, layout.screen.height * 0.38f};
    frame.ui.push_back(Quad(card, NetworkColor(view.networkIndex)));
    frame.ui.push_back(Quad({card.x, card.y + card.height * 0.62f, card.width, card.height * 0.12f},
                            glm::vec4(1.0f, 1.0f, 1.0f, 0.18f)));
    frame.ui.push_back(Label(layout.title,
                             view.format == AdFormat::Rewarded ? "Rewarded ad" : "Interstitial ad",
                             6.0f * unit, white, true));
    frame.ui.push_back(
        Label(layout.network, view.info.networkName, 3.5f * unit, glm::vec4(1.0f, 1.0f, 1.0f, 0.85f)));
    frame.ui.push_back(Label(layout.countdown, CountdownText(view), 4.0f * unit, white));
    // The progress bar of the countdown, under its text.
    const float progress =
        view.duration > 0.0 ? static_cast<float>(std::min(1.0, view.elapsed / view.duration)) : 1.0f;
    // The origin is at the bottom, so subtracting moves the bar down. At height 960 the text box
    // starts at 172.8 and the bar spans 153.6 to 163.2, leaving a gap of one unit.
    const ScreenRect bar{layout.countdown.x, layout.countdown.y - 2.0f * unit, layout.countdown.width,
                         1.0f * unit};
    frame.ui.push_back(Quad(bar, glm::vec4(1.0f, 1.0f, 1.0f, 0.2f)));
    // The fill shares the track's left edge and is cut to the elapsed share: 3 s of 5 s fills 0.6
    // of the width. The share is capped at 1 so the fill cannot outgrow the track, and a duration
    // of zero or less counts as full, which avoids dividing by zero.
    frame.ui.push_back(
        Quad({bar.x, bar.y, bar.width * progress, bar.height}, glm::vec4(1.0f, 0.85f, 0.2f, 1.0f)));
    if (view.closeShown) {
        frame.ui.push_back(Quad(layout.closeButton, glm::vec4(0.0f, 0.0f, 0.0f, 0.6f)));
        frame.ui.push_back(Label(layout.closeButton, "X", layout.closeButton.height * 0.6f, white, true));
    }
}

void AppendBanner(const AdNetwork::BannerView& banner, const AdOverlayLayout& layout, RenderFrame& frame) {
    const ScreenRect& strip =
        banner.position == BannerPosition::TopCenter ? layout.topBanner : layout.bottomBanner;
    // A fully transparent background adds no item, leaving the game visible on both sides of the
    // creative.
    if (banner.background.a > 0.0f) frame.ui.push_back(Quad(strip, banner.background));
    const ScreenRect creative{strip.x + 0.5f * (strip.width - layout.bannerCreativeWidth), strip.y,
                              layout.bannerCreativeWidth, strip.height};
    frame.ui.push_back(Quad(creative, NetworkColor(banner.networkIndex)));
    // The text box is inset by 0.3 of the creative's height on the left and right, hence 0.6 off
    // the width.
    frame.ui.push_back(Label({creative.x + creative.height * 0.3f, creative.y,
                              creative.width - creative.height * 0.6f, creative.height},
                             "Ad - " + banner.info.networkName, creative.height * 0.36f, glm::vec4(1.0f)));
}

}  // namespace

// All four edges are inclusive, so two rectangles that share an edge both contain a point on it.
bool RectContains(const ScreenRect& rect, glm::vec2 p) {
    return p.x >= rect.x && p.y >= rect.y && p.x <= rect.x + rect.width && p.y <= rect.y + rect.height;
}

AdOverlayLayout ComputeAdOverlayLayout(float width, float height) {
    AdOverlayLayout l;
    l.screen = {0.0f, 0.0f, width, height};
    const float unit = height / 100.0f;
    // The button is 6% of the height but at least 24 pixels, a floor that takes over on screens
    // under 400 pixels high.
    const float close = std::max(6.0f * unit, 24.0f);
    const float margin = 2.0f * unit;
    l.closeButton = {width - margin - close, height - margin - close, close, close};
    l.title = {0.0f, height * 0.8f, width, 8.0f * unit};
    l.network = {0.0f, height * 0.73f, width, 5.0f * unit};
    l.countdown = {width * 0.1f, height * 0.18f, width * 0.8f, 6.0f * unit};
    // A 320 x 50 creative scaled to the screen's width, its strip no taller than a tenth of the screen.
    const float strip = std::min(width * 50.0f / 320.0f, height * 0.1f);
    l.bottomBanner = {0.0f, 0.0f, width, strip};
    l.topBanner = {0.0f, height - strip, width, strip};
    // Reverses the 320:50 ratio from the final strip height. On 1920 x 1080 the strip is capped at
    // 108 rather than 300, so the creative is 691.2 wide and gets centred; on 540 x 960 the strip
    // is 84.375 and the creative fills the width.
    l.bannerCreativeWidth = std::min(width, strip * 320.0f / 50.0f);
    return l;
}

void AppendAdOverlay(const AdNetwork& network, float width, float height, RenderFrame& frame) {
    const AdOverlayLayout layout = ComputeAdOverlayLayout(width, height);
    // Banners come before the full-screen ad so that its backdrop covers them when both are
    // present.
    for (const AdNetwork::BannerView& banner : network.VisibleBanners())
        AppendBanner(banner, layout, frame);
    if (const std::optional<AdNetwork::FullscreenView> view = network.Fullscreen())
        AppendFullscreen(*view, layout, frame);
}

void AppendAdOverlay(World& world, RenderFrame& frame) {
    const AdNetwork* network = world.Find<AdNetwork>();
    if (!network) return;
    float width = kDefaultWidth, height = kDefaultHeight;
    // Width and height are replaced together, so a default is never mixed with a real dimension.
    if (const Input* input = world.Find<Input>()) {
        width = static_cast<float>(input->ScreenWidth());
        height = static_cast<float>(input->ScreenHeight());
    }
    AppendAdOverlay(*network, width, height, frame);
}

}  // namespace Engine
