#pragma once
// What stage templates carry for the runner play to find: gate pairs, money pickups and money boxes as
// marker components with their authored numbers, on objects with the tag and physics layer the runner
// dispatches by (assets/Stages/README.md lists the whole convention). The play components that act on
// them (gates, pickups, boxes) read these fields when the piece is built; tools/levelcheck validates them.
//
// Operation types are written by name ("Multiply"), in the order of the gates' OperationType values, so
// that content stays readable.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace Runner {

/// OperationType names by value: Increase 0 ... GoldenFire 15.
inline constexpr std::array<std::string_view, 16> kOperationTypeNames = {
    "Increase",  "Decrease", "Divide",    "Multiply", "Custom", "Golden", "Rainbow",    "Diamond",
    "Accessory", "Silver",   "FireSpeed", "Power",    "Range",  "Locked", "DoubleFire", "GoldenFire"};
/// The OperationType value of a name, or nothing for an unknown name (case-sensitive).
std::optional<int> OperationTypeValue(std::string_view name);

/// Gate classes a gate slot can be built as.
inline constexpr std::array<std::string_view, 6> kGateKinds = {"Gate",          "FillGate",    "MysteryGate",
                                                               "AccessoryGate", "DiamondGate", "RainbowGate"};

/// Physics layers and tags of the runner content.
struct StageLayers {
    static constexpr int Gate = 10;
    static constexpr int Collectable = 11;  ///< diamonds
    static constexpr int RunnerObstacle = 15;
    static constexpr int Money = 16;  ///< money pickups
    static constexpr int MoneyBox = 19;
};

/// An operation as content writes it: the type by name and the base number.
struct OperationData {
    std::string operationType = "Increase";
    float value = 0.0f;
};

/// One gate of a pair as authored.
struct GateSlot {
    /// The gate class: one of kGateKinds.
    std::string gate = "Gate";
    /// The operation the gate shows and applies (a fill gate's is "Locked" while it is locked).
    OperationData operation;
    /// FillGate: money hits needed to open it.
    float health = 0.0f;
    /// FillGate: the operation it takes once opened.
    OperationData gateOperation;
    /// MysteryGate: the types one is drawn from when the gate starts (the shown label keeps `operation`).
    std::vector<std::string> operationTypes;

    /// Appends one phrase per problem ("unknown operation type 'Multiplyy'") to `problems`.
    void Validate(std::vector<std::string>& problems) const;
};

/// A gate pair across the road: the left gate stands at local x = -2, the right at +2, each 4 wide.
class GatePairMarker : public Engine::Component {
public:
    GateSlot leftGate;
    GateSlot rightGate;

    /// Problems of both slots, each prefixed with its side ("left gate: ..."); the level checker reports
    /// them.
    std::vector<std::string> Problems() const;
};

/// A money pickup (layer 16): `amount` feeds the thrower or the mask when collected; 0 is never collected.
class MoneyPickupMarker : public Engine::Component {
public:
    int amount = 10;
};

/// A money box (layer 19) worn down by thrown notes; pays `money` points when it bursts.
class MoneyBoxMarker : public Engine::Component {
public:
    /// Notes needed when `constantHit` (otherwise drawn from the level number).
    float health = 100.0f;
    /// Points paid to the mask when the box bursts.
    int money = 1000;
    /// Keep `health` instead of drawing one.
    bool constantHit = false;

    /// Problems of the authored numbers (a box that can never burst); the level checker reports them.
    std::vector<std::string> Problems() const;
};

/// The stage id of the points finish piece that a points level (one with a pointList) ends its road with.
inline constexpr std::string_view kPointsFinishStageID = "PF";

/// The stage materials resource: {"materials": {"Road": {Material fields}, ...}}.
inline constexpr std::string_view kStageMaterialsPath = "Stages/Materials";
/// Defines every material of `resourcePath` in the World's material library that it does not define yet
/// (a material restyled at run time is not reset). Bad entries are logged and skipped. Returns how many
/// were defined.
int DefineStageMaterials(Engine::World& world, std::string_view resourcePath = kStageMaterialsPath);

}  // namespace Runner
