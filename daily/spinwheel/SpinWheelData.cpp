/*
 * Supplies the wheel's tuning in a usable state, whatever the data file holds. Load starts from
 * the member defaults, reads the asset over them and hands the result to Validate, which repairs
 * it in place and counts the faults. If the read itself fails, the half-filled data is dropped and
 * Default is returned instead. Default also provides each replacement value, so it has to pass
 * Validate's own checks.
 */
#include "daily/spinwheel/SpinWheelData.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"

namespace Daily {
MM_JSON_VIA_REFLECTION(WheelSlice)
}  // namespace Daily

MM_REFLECT(Daily::WheelSlice, "WheelSlice") {
    type.Field("angle", &Daily::WheelSlice::angle)
        .Field("giftType", &Daily::WheelSlice::giftType)
        .Field("amount", &Daily::WheelSlice::amount);
}

MM_REFLECT(Daily::SpinWheelData, "SpinWheelData") {
    type.Field("freeSpinTime", &Daily::SpinWheelData::freeSpinTime)
        .Field("rotateDuration", &Daily::SpinWheelData::rotateDuration)
        .Field("rotateRange", &Daily::SpinWheelData::rotateRange)
        .Field("slices", &Daily::SpinWheelData::slices);
}

namespace Daily {

// Fills only the segments; the wait, duration and turn range come from the member initialisers.
SpinWheelData SpinWheelData::Default() {
    SpinWheelData data;
    // Each entry is boundary, gift type, base amount. A segment runs to the next boundary and the
    // last one to 360, so {100, 1, 1} covers 100 to 145 and {330, 1, 2} the final 30 degrees.
    data.slices = {{0, 0, 50},    {55, 0, 100},  {100, 1, 1},  {145, 0, 75},
                   {200, 0, 150}, {245, 0, 250}, {275, 0, 60}, {330, 1, 2}};
    return data;
}

int SpinWheelData::Validate(SpinWheelData& data, std::string_view source) {
    const SpinWheelData fallback = Default();
    int faults = 0;
    const glm::vec3& wait = data.freeSpinTime;
    // Adding the parts lets one test cover three, since a NaN or infinity in one of them carries
    // into the sum. A wait of zero passes.
    if (!std::isfinite(wait.x + wait.y + wait.z) || wait.x < 0.0f || wait.y < 0.0f || wait.z < 0.0f) {
        Engine::Log::Error(source, ": freeSpinTime (", wait.x, ", ", wait.y, ", ", wait.z,
                           ") is not a wait of hours, minutes and seconds; using (", fallback.freeSpinTime.x,
                           ", ", fallback.freeSpinTime.y, ", ", fallback.freeSpinTime.z, ")");
        // Assigned after the message because `wait` refers to this very field.
        data.freeSpinTime = fallback.freeSpinTime;
        ++faults;
    }
    if (!std::isfinite(data.rotateDuration) || data.rotateDuration < 0.0f) {
        Engine::Log::Error(source, ": rotateDuration ", data.rotateDuration,
                           " is not a number of seconds; using ", fallback.rotateDuration);
        data.rotateDuration = fallback.rotateDuration;
        ++faults;
    }
    const glm::vec2& range = data.rotateRange;
    // Equal ends pass and give a fixed turn. The lower end must be above zero so that a spin moves
    // forward.
    if (!std::isfinite(range.x + range.y) || range.x <= 0.0f || range.y < range.x) {
        Engine::Log::Error(source, ": rotateRange (", range.x, ", ", range.y,
                           ") is not an ascending range of positive degrees; using (", fallback.rotateRange.x,
                           ", ", fallback.rotateRange.y, ")");
        data.rotateRange = fallback.rotateRange;
        ++faults;
    }
    if (data.slices.empty()) {
        Engine::Log::Error(source, ": slices is empty; using the built-in wheel");
        data.slices = fallback.slices;
        return faults + 1;
    }
    for (size_t i = 0; i < data.slices.size(); ++i) {
        const int angle = data.slices[i].angle;
        // Strictly ascending: 55 followed by 55 is refused, as the first of them would have no
        // width. The first boundary may be above 0, because both drawing and lookup give the
        // degrees before it to slice 0.
        const bool ordered = i == 0 || angle > data.slices[i - 1].angle;
        if (angle < 0 || angle >= 360 || !ordered) {
            Engine::Log::Error(source, ": slice ", i, " starts at ", angle,
                               " degrees, not ascending within 0..359; using the built-in wheel");
            // One bad boundary also shifts its neighbour's span, so the whole list is replaced.
            // The return skips the prize checks, which the built-in segments already meet.
            data.slices = fallback.slices;
            return faults + 1;
        }
    }
    // Prize faults are local to one slice, so here each is mended and counted alone.
    for (size_t i = 0; i < data.slices.size(); ++i) {
        WheelSlice& slice = data.slices[i];
        if (slice.giftType != 0 && slice.giftType != 1) {
            Engine::Log::Error(source, ": slice ", i, " has gift type ", slice.giftType,
                               ", not Gold (0) or Gem (1); it pays gold");
            slice.giftType = 0;
            ++faults;
        }
        if (slice.amount < 0) {
            Engine::Log::Error(source, ": slice ", i, " pays ", slice.amount,
                               ", a negative amount; it pays 0");
            slice.amount = 0;
            ++faults;
        }
    }
    return faults;
}

SpinWheelData SpinWheelData::Load(Engine::World& world) {
    Engine::Assets& assets = world.Get<Engine::Assets>();
    SpinWheelData data;
    if (!assets.LoadData(ResourcePath, data)) {
        Engine::Log::Error("SpinWheelData: '", ResourcePath, "' could not be read; using the built-in wheel");
        return Default();
    }
    Validate(data, assets.DisplayName(ResourcePath));
    return data;
}

}  // namespace Daily
