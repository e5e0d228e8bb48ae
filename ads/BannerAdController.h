#pragma once
// The banner of the game's banner ad unit, at the bottom centre of the screen. It is created once
// (InitializeBannerAds) and shows itself whenever a creative has loaded; destroying it does not clear
// `bannerInit`, so a destroyed banner is not created again until the game restarts. Load failures are
// left to the network, which retries on its own.

#include <string>

#include "engine/core/Component.h"

namespace Engine {
struct AdInfo;
class AdNetwork;
}  // namespace Engine

namespace TavlinSDK {

class BannerAdController : public Engine::Component {
public:
    /// The identifier in use (the Android one).
    std::string bannerAdUnitId;
    /// The two platform identifiers.
    std::string IOSadUnitId;
    std::string androidAdUnitId;
    /// The banner has been created since the game started.
    bool bannerInit = false;

    /// The identifier in use takes the Android identifier.
    void Awake() override;
    /// Stores the two platform identifiers; the Android one becomes the identifier in use.
    void SetKeys(const std::string& android, const std::string& iOS);
    /// Creates the banner (bottom centre, transparent background) and listens for its loads; nothing
    /// once it has been created.
    void InitializeBannerAds();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    /// True once the banner has been created (also after it was destroyed).
    bool IsBannerInit() const { return bannerInit; }

private:
    Engine::AdNetwork& Network() const;
    void OnBannerLoaded(const std::string& adUnit, const Engine::AdInfo& info);
};

}  // namespace TavlinSDK
