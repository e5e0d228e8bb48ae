#pragma once
// The back-off of failed ad loads, shared by the rewarded and interstitial controllers.

#include <algorithm>

namespace TavlinSDK {

/// Longest back-off exponent: retries wait at most 2^6 = 64 s.
inline constexpr int MaxLoadRetryExponent = 6;

/// Seconds of game time to wait before the load that follows `retryAttempt` failed loads in a row:
/// 2^min(6, retryAttempt), so 2, 4, 8, 16, 32, 64, 64, ...
inline float LoadRetryDelay(int retryAttempt) {
    return static_cast<float>(1 << std::clamp(retryAttempt, 0, MaxLoadRetryExponent));
}

}  // namespace TavlinSDK
