#pragma once
// The operation of one gate and the look table shared by every gate.

#include <map>
#include <string>

#include <glm/vec4.hpp>

#include "game/GameTypes.h"

namespace Game {

/// The operation a gate shows and applies. Owned by the gate pair; each gate points at its side's record.
struct GateOperation {
    OperationType operationType = OperationType::Increase;
    /// The base number from the level content (multiplied by the remote gate multipliers on Init).
    float value = 0.0f;
    /// The number in effect: starts at `value` and is raised by money hits.
    float currentValue = 0.0f;
};

/// Keys of the gate look table.
enum class GateType : int32_t {
    Negative = 0,
    Locked = 1,
    Positive = 2,
    Fill = 3,
    FireSpeed = 4,
    Range = 5,
    Power = 6
};

/// The look of one gate type: the surface material and the particle shown when such a gate is taken.
struct GateMaterials {
    /// Name of the surface material in the World's material library.
    std::string gateColor;
    /// Colour of the activation burst.
    glm::vec4 activateParticle{1.0f};
};

/// The look table shared by all gates ("Data/GateData").
class GateData {
public:
    std::map<GateType, GateMaterials> gateColors;

    /// The look of `type`, or nullptr when the table has none.
    const GateMaterials* Find(GateType type) const;
    /// Loads the table from `resourcePath` and defines its materials; bad entries are logged and skipped.
    static GateData Load(std::string_view resourcePath = "Data/GateData");
};

}  // namespace Game
