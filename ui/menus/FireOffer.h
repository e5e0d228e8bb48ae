#pragma once
// The two rewarded offers for the next run (double fire and golden fire), shared by the main menu and
// the gameplay panel. A request asks the ad facade for a rewarded ad with only a reward callback; the
// callback runs only while `owner` still exists, so a panel destroyed while the ad plays is never called.

#include <functional>
#include <string_view>

#include "engine/core/Object.h"

namespace UI {

/// Asks for a rewarded ad; `onReward` runs once if it pays and `owner` is still alive. Without an ad
/// facade the request is logged and nothing is paid.
void RequestFireReward(const Engine::Object* owner, std::string_view offerName,
                       std::function<void()> onReward);

/// Sends the analytics design event `name` (nothing without a World).
void SendDesignEvent(std::string_view name);

/// The double fire offer is shown when the level counter is greater than this.
inline constexpr int DoubleFireAfterLevel = 3;
/// The golden fire offer is shown when the counter is greater than this.
inline constexpr int GoldenFireAfterLevel = 5;

}  // namespace UI
