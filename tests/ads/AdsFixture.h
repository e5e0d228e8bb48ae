#pragma once
// A headless World with the game-flow objects and the ad objects of the main scene, on an in-memory
// store, with an ad network whose every ad comes from "Kestrel Ad Exchange".

#include <gtest/gtest.h>

#include "tests/support/TestAds.h"

#include <functional>
#include <memory>

#include "ads/AdObjects.h"
#include "ads/BannerAdController.h"
#include "ads/InterAdController.h"
#include "ads/RewardedAdController.h"
#include "ads/TavlinSDKManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/AdNetwork.h"
#include "game/MainSceneFlow.h"
#include "tests/support/LevelOrderController.h"

namespace AdsTest {

/// Counts which callback of a rewarded request ran.
struct RewardedOutcome {
    int failed = 0;
    int paid = 0;
    int unpaid = 0;
    int Total() const { return failed + paid + unpaid; }
};

class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override { Build(); }

    /// A fresh World; `configure` adjusts the network's settings before the ad objects are built.
    void Build(const std::function<void(Engine::AdNetworkSettings&)>& configure = {}) {
        world.reset();  // the previous World resets the statics before the new one is built
        world = std::make_unique<Engine::World>();
        TestSupport::UseTestAdNetwork(*world, configure);
        flow = TestSupport::BuildTestFlow(*world);
        auto data = std::make_shared<TavlinSDK::TavlinSDKData>();
        data->sdkKey = "test-sdk-key";
        data->attributionAppToken = "apptoken1234";
        data->androidBannerKey = "a-banner";
        data->androidInterKey = "a-inter";
        data->androidRewardedKey = "a-rewarded";
        data->IOSBannerKey = "i-banner";
        data->IOSInterKey = "i-inter";
        data->IOSRewardedKey = "i-rewarded";
        ads = TavlinSDK::BuildAdObjects(*world, {.data = data});
        world->Step(kFrame);
    }

    /// Runs past the start-up: the network initialised (0.5 s), rewarded (2 s later) and interstitial
    /// (8 s later) ads loaded.
    void StartAds() { Advance(10.0); }
    void Advance(double seconds) { world->Advance(seconds, kFrame); }
    float Now() const { return Engine::Time::TimeSinceStart(); }

    /// Asks the facade for a rewarded ad whose callbacks count into `outcome`.
    void RequestRewarded(RewardedOutcome& outcome) {
        Manager().ShowRewarded([&outcome] { ++outcome.failed; }, [&outcome] { ++outcome.paid; },
                               [&outcome] { ++outcome.unpaid; });
    }

    Engine::AdNetwork& Network() { return world->Get<Engine::AdNetwork>(); }
    TavlinSDK::TavlinSDKManager& Manager() { return *ads.manager; }

    static constexpr float kFrame = 1.0f / 60.0f;
    std::unique_ptr<Engine::World> world;
    Game::FlowObjects flow;
    TavlinSDK::AdObjects ads;
};

}  // namespace AdsTest
