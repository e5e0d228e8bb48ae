/*
 * Registers the authored fields of gate pairs, money pickups and money boxes with reflection,
 * checks those values, and defines the stage materials. The checks append phrases to a list and
 * leave the markers unchanged, so an empty list means that no rule was broken. A gate pair runs
 * the same check on both of its slots and adds the side to each phrase. Defining materials is
 * independent of the markers and works on the World's asset and material services.
 */
#include "runner/levels/StageMarkers.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/render/MaterialLibrary.h"

namespace Runner {
MM_JSON_VIA_REFLECTION(OperationData)
MM_JSON_VIA_REFLECTION(GateSlot)
}  // namespace Runner

MM_REFLECT(Runner::OperationData, "OperationData") {
    type.Field("operationType", &Runner::OperationData::operationType)
        .Field("value", &Runner::OperationData::value);
}

MM_REFLECT(Runner::GateSlot, "GateSlot") {
    type.Field("gate", &Runner::GateSlot::gate)
        .Field("operation", &Runner::GateSlot::operation)
        .Field("health", &Runner::GateSlot::health)
        .Field("gateOperation", &Runner::GateSlot::gateOperation)
        .Field("operationTypes", &Runner::GateSlot::operationTypes);
}

MM_REFLECT(Runner::GatePairMarker, "GatePairMarker") {
    type.Base<Engine::Component>()
        .Field("leftGate", &Runner::GatePairMarker::leftGate)
        .Field("rightGate", &Runner::GatePairMarker::rightGate);
}

MM_REFLECT(Runner::MoneyPickupMarker, "MoneyPickupMarker") {
    type.Base<Engine::Component>().Field("amount", &Runner::MoneyPickupMarker::amount);
}

MM_REFLECT(Runner::MoneyBoxMarker, "MoneyBoxMarker") {
    type.Base<Engine::Component>()
        .Field("health", &Runner::MoneyBoxMarker::health)
        .Field("money", &Runner::MoneyBoxMarker::money)
        .Field("constantHit", &Runner::MoneyBoxMarker::constantHit);
}

namespace Runner {
namespace {

bool Is(const OperationData& op, std::string_view type) {
    return op.operationType == type;
}

void CheckType(std::string_view what, std::string_view name, std::vector<std::string>& problems) {
    if (!OperationTypeValue(name))
        problems.push_back(Engine::Log::Join(what, ": unknown operation type '", name, "'"));
}

}  // namespace

// The position in kOperationTypeNames is the value: "Multiply" gives 3 and "Locked" gives 13.
// Inserting or reordering names therefore renumbers the operations after them.
std::optional<int> OperationTypeValue(std::string_view name) {
    const auto it = std::find(kOperationTypeNames.begin(), kOperationTypeNames.end(), name);
    if (it == kOperationTypeNames.end()) return std::nullopt;
    return static_cast<int>(it - kOperationTypeNames.begin());
}

void GateSlot::Validate(std::vector<std::string>& problems) const {
    // Which rules apply depends on the gate class, so an unknown class is reported alone and the
    // slot's other fields are not looked at.
    if (std::find(kGateKinds.begin(), kGateKinds.end(), gate) == kGateKinds.end()) {
        problems.push_back("unknown gate class '" + gate + "'");
        return;
    }
    // Checked for each known class before its own rules, so one misspelt type can give two
    // phrases: a DiamondGate with "Diamnd" is told that the type is unknown and that it must be
    // 'Diamond'.
    CheckType("operation", operation.operationType, problems);
    if (gate == "FillGate") {
        if (!Is(operation, "Locked"))
            problems.push_back("a FillGate's operation is 'Locked' until it opens, not '" +
                               operation.operationType + "'");
        if (health <= 0.0f) problems.push_back("a FillGate needs a health above 0 (the hits that open it)");
        // Only a FillGate has its gateOperation checked; the other classes may leave it at its
        // defaults. 'Locked' is a known type name and passes this check, which is why it is
        // refused separately below.
        CheckType("gateOperation", gateOperation.operationType, problems);
        if (Is(gateOperation, "Locked"))
            problems.push_back("a FillGate's gateOperation must not be 'Locked'");
    } else if (gate == "MysteryGate") {
        if (operationTypes.empty()) problems.push_back("a MysteryGate needs operationTypes to draw from");
        // Each name is checked by itself, so two misspelt names give two phrases.
        for (const std::string& name : operationTypes)
            CheckType("operationTypes", name, problems);
    } else if (gate == "AccessoryGate") {
        if (!Is(operation, "Accessory"))
            problems.push_back("an AccessoryGate's operation must be 'Accessory'");
        // Converting to int and back drops the fraction: 2.5 becomes 2, differs and is reported,
        // while 3 stays 3 and passes.
        if (operation.value < 0.0f ||
            operation.value != static_cast<float>(static_cast<int>(operation.value)))
            problems.push_back("an AccessoryGate's value is an accessory id (a whole number of 0 or more)");
    } else if (gate == "DiamondGate") {
        if (!Is(operation, "Diamond")) problems.push_back("a DiamondGate's operation must be 'Diamond'");
    } else if (gate == "RainbowGate") {
        if (!Is(operation, "Rainbow")) problems.push_back("a RainbowGate's operation must be 'Rainbow'");
    } else if (Is(operation, "Locked")) {
        // Only the plain "Gate" gets this far, because the five other classes have branches above
        // and unknown ones have already returned.
        problems.push_back("only a FillGate is 'Locked'");
    }
}

std::vector<std::string> GatePairMarker::Problems() const {
    std::vector<std::string> problems;
    for (const auto& [side, slot] :
         {std::pair{"left gate", &leftGate}, std::pair{"right gate", &rightGate}}) {
        // A fresh list for each slot keeps the prefix on that slot's phrases only; with one shared
        // list the left gate's phrases would be prefixed again as the right gate's.
        std::vector<std::string> own;
        slot->Validate(own);
        for (const std::string& p : own)
            problems.push_back(std::string(side) + ": " + p);
    }
    return problems;
}

std::vector<std::string> MoneyBoxMarker::Problems() const {
    std::vector<std::string> problems;
    // Without constantHit the authored health is not the one used, so 0 is reported only when the
    // flag is set.
    if (constantHit && health <= 0.0f)
        problems.push_back(Engine::Log::Join("constantHit with health ", health, " can never burst"));
    // Zero is accepted: such a box pays nothing but takes nothing away either.
    if (money < 0) problems.push_back(Engine::Log::Join("money ", money, " would take points away"));
    return problems;
}

int DefineStageMaterials(Engine::World& world, std::string_view resourcePath) {
    Engine::Assets& assets = world.Get<Engine::Assets>();
    if (!assets.Exists(resourcePath)) return 0;  // content without named stage materials
    Engine::MaterialLibrary& library = world.Get<Engine::MaterialLibrary>();
    int defined = 0;
    // Bound by non-const reference so that each material can be moved into the library instead of
    // copied.
    for (auto& [name, material] : assets.LoadDataTable<Engine::Material>(resourcePath, "materials")) {
        // Names already in the library are not counted, so a second call for the same resource
        // normally returns 0.
        if (library.Find(name)) continue;
        library.Define(name, std::make_shared<Engine::Material>(std::move(material)));
        ++defined;
    }
    return defined;
}

}  // namespace Runner
