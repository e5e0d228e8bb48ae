#pragma once
// The runner's tuning asset, reached through GameplayController::runnerSettings: how strongly the fire
// speed and range gates act on the money thrower.

#include <memory>
#include <string_view>

namespace Game {

class RunnerSettings {
public:
    /// Exponent applied to a fire speed gate's number before it shortens the throw interval.
    float fireSpeedGatePow = 1.0f;
    /// Divides the share of the interval a fire speed gate removes (larger: gentler gates).
    float fireSpeedMultiplier = 10.0f;
    /// Exponent of a range gate's number (kept for content; the range gate adds its number as it is).
    float rangeGatePow = 1.0f;
    /// Factor of a range gate's number (kept for content).
    float rangeGateMultiplier = 1.0f;
    /// Factor of a power gate (not used by the runner).
    float powerGateMultiplier = 1.0f;

    /// Loads the asset at `resourcePath`; a missing or bad file is logged and yields the defaults.
    static std::shared_ptr<RunnerSettings> Load(std::string_view resourcePath = "Data/RunnerSettings");
};

}  // namespace Game
