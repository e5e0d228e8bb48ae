#pragma once
// The spin wheel's tuning: its segments (boundary angle, prize type and base amount), the wait between
// free spins and the turn of a spin. A designer tunes it in assets/Data/SpinWheelData.json; Load checks
// it and falls back to the built-in wheel (with one error line per fault), so a broken file never leaves
// the wheel empty or its segments out of order.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace Engine {
class World;
}

namespace Daily {

/// One segment of the wheel.
struct WheelSlice {
    /// The segment's lower boundary, degrees clockwise from the top (0..359, ascending over the list).
    int angle = 0;
    /// 0 gold, 1 gems (WheelController::GiftType).
    int32_t giftType = 0;
    /// The base amount; the wheel multiplies it by a factor that grows with the level.
    int amount = 0;
};

struct SpinWheelData {
    /// Where the tuning is read from.
    static constexpr std::string_view ResourcePath = "Data/SpinWheelData";

    /// The wait between free spins as (hours, minutes, seconds).
    glm::vec3 freeSpinTime{8.0f, 0.0f, 0.0f};
    /// Seconds a spin takes.
    float rotateDuration = 4.0f;
    /// The degrees a spin turns, drawn uniformly from this range (three to six turns).
    glm::vec2 rotateRange{1080.0f, 2160.0f};
    /// The segments in clockwise order from the top.
    std::vector<WheelSlice> slices;

    /// The built-in eight-segment wheel.
    static SpinWheelData Default();
    /// Reads ResourcePath through `world`'s assets and checks it; an unreadable file gives Default().
    static SpinWheelData Load(Engine::World& world);
    /// Repairs `data` in place, logging each fault once with `source`: segments that are missing, out
    /// of order or outside 0..359 give the built-in segments; an unknown prize type pays gold; a
    /// negative amount pays 0; a wait or duration that is negative or not a number, or a turn range
    /// that is not ascending and positive, takes the built-in value. Returns the number of faults.
    static int Validate(SpinWheelData& data, std::string_view source);
};

}  // namespace Daily
