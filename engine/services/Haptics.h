#pragma once
// Haptics with the usual presets. A desktop has no motor, so every haptic played is recorded (with
// the World's real time) and announced through `played`, which a windowed build may show; nothing is
// played or recorded while the game has switched haptics off.

#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace Engine {

/// The presets of the haptics facility.
enum class HapticType {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

/// The preset's name, e.g. "LightImpact".
const char* HapticTypeName(HapticType type);

/// One haptic that was played.
struct HapticRecord {
    HapticType type = HapticType::Selection;
    double time = 0.0;  ///< real seconds since the World started
};

class Haptics : public Service {
public:
    explicit Haptics(World& world) : _world(world) {}

    /// Plays `type` when enabled: records it and raises `played`; otherwise nothing.
    void Play(HapticType type);
    /// Whether haptics play at all (the game mirrors its vibration setting here; true by default).
    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool Enabled() const { return _enabled; }

    /// Every haptic played since start (or since ClearPlayed), oldest first.
    const std::vector<HapticRecord>& Played() const { return _played; }
    void ClearPlayed() { _played.clear(); }

    /// Raised for every haptic played, after it is recorded.
    Event<HapticType> played;

private:
    World& _world;
    bool _enabled = true;
    std::vector<HapticRecord> _played;
};

}  // namespace Engine
