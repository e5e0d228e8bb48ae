/*
 * Builds a pair of gates from its level marker, owns both operations and decides how far each
 * thrown note moves their numbers. Awake() creates the gates and subscribes to their events, and
 * Start() supplies the colour table and operations. From then on a hit travels from the gate's
 * event to HitGate(), which alters the stored operation through HandleMoneyHit() and has the gate
 * redraw itself. The gates point into this object's operation fields, and both sides share the
 * step sizes and the hit counter, so hits on one gate can affect the next step of the other. Power
 * upgrades and the golden fire reward change those steps while the level runs.
 */
#include "runner/play/GateController.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonGlm.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/EventManager.h"
#include "runner/levels/StageMarkers.h"
#include "runner/play/AccessoryGate.h"
#include "runner/play/DiamondGate.h"
#include "runner/play/FillGate.h"
#include "runner/play/MysteryGate.h"
#include "runner/play/PlayerPointController.h"
#include "runner/play/RainbowGate.h"
#include "runner/play/RunnerUpgradeController.h"

namespace {
// One entry of the gate colour table: the surface's material fields and the burst colour.
struct GateColorRecord {
    nlohmann::json material = nlohmann::json::object();
    glm::vec4 activateParticle{1.0f};
};
}  // namespace

// These names are the keys of a colour record in the data table, so renaming one means changing
// the data too.
MM_REFLECT(GateColorRecord, "GateColorRecord") {
    type.Field("material", &GateColorRecord::material)
        .Field("activateParticle", &GateColorRecord::activateParticle);
}

namespace Game {

// The pointer leads into the map, so it is valid only as long as this table is. Null means the
// kind has no entry, and gates then keep their current look.
const GateMaterials* GateData::Find(GateType type) const {
    auto it = gateColors.find(type);
    return it == gateColors.end() ? nullptr : &it->second;
}

// Reads the colour table, registers a material per entry and maps each entry name to its GateType.
// Without a current World there is no asset or material service to ask, so the result is empty.
GateData GateData::Load(std::string_view resourcePath) {
    GateData data;
    static const std::pair<const char*, GateType> kKeys[] = {
        {"Negative", GateType::Negative},   {"Locked", GateType::Locked},
        {"Positive", GateType::Positive},   {"Fill", GateType::Fill},
        {"FireSpeed", GateType::FireSpeed}, {"Range", GateType::Range},
        {"Power", GateType::Power}};
    Engine::World* world = Engine::World::Current();
    if (!world) return data;
    Engine::Assets& assets = world->Get<Engine::Assets>();
    auto& library = world->Get<Engine::MaterialLibrary>();
    for (const auto& [name, record] : assets.LoadDataTable<GateColorRecord>(resourcePath, "gateColors")) {
        const auto key = std::find_if(std::begin(kKeys), std::end(kKeys),
                                      [&name = name](const auto& k) { return name == k.first; });
        // An unknown name costs only its own entry; the rest of the table still loads.
        if (key == std::end(kKeys)) {
            Engine::Log::Error(assets.DisplayName(resourcePath), ": gateColors.", name,
                               ": not a gate colour; left out");
            continue;
        }
        GateMaterials m;
        // The prefix forms the library name, so "Positive" becomes "GatePositive". A material
        // already defined under that name is kept, which means loading the table again does not
        // replace it.
        m.gateColor = "Gate" + name;
        if (!library.Find(m.gateColor)) library.Define(m.gateColor, record.material);
        m.activateParticle = record.activateParticle;
        data.gateColors[key->second] = m;
    }
    return data;
}

namespace {
// The gate colours every gate of a World shares, loaded once per World and gone with it.
struct SharedGateDataService : Engine::Service {
    std::shared_ptr<const GateData> data;
};
}  // namespace

// Gates hold a raw pointer to this table, so the shared pointer kept by each pair must outlive
// their use of it. Without a World nothing can be cached, and each call returns a new table.
std::shared_ptr<const GateData> GateController::SharedGateData() {
    Engine::World* world = Engine::World::Current();
    if (!world) return std::make_shared<GateData>(GateData::Load());
    auto& shared = world->Get<SharedGateDataService>();
    if (!shared.data) shared.data = std::make_shared<GateData>(GateData::Load());
    return shared.data;
}

namespace {
// An unknown type name leaves the operation at its default type but still takes the number. Both
// value fields start equal; later hits move only currentValue. `where` serves only the log
// message.
GateOperation FromData(const Runner::OperationData& d, std::string_view where) {
    GateOperation op;
    if (auto v = Runner::OperationTypeValue(d.operationType))
        op.operationType = static_cast<OperationType>(*v);
    else
        Engine::Log::Error(where, ": unknown operation type '", d.operationType, "'; using Increase");
    op.value = op.currentValue = d.value;
    return op;
}

// Adds the gate component that the slot names and wires it to the object's children by name. Any
// name not listed here gives a plain GateChild, and a child that is absent leaves its reference
// empty.
GateChild* AddGate(Engine::GameObject* object, const Runner::GateSlot& slot, GateController* pair) {
    GateChild* gate = nullptr;
    if (slot.gate == "FillGate") {
        auto* fill = object->AddComponent<FillGate>();
        // A fill gate holds its operation itself until it opens, so it also needs a way back to
        // the pair.
        fill->gateController = pair;
        fill->health = slot.health;
        fill->gateOperation = FromData(slot.gateOperation, object->Path());
        gate = fill;
    } else if (slot.gate == "MysteryGate") {
        auto* m = object->AddComponent<MysteryGate>();
        // Names that match no operation type are dropped without a log message, so the list may
        // end up shorter than the slot's.
        for (const auto& name : slot.operationTypes)
            if (auto v = Runner::OperationTypeValue(name))
                m->operationTypes.push_back(static_cast<OperationType>(*v));
        gate = m;
    } else if (slot.gate == "AccessoryGate") {
        gate = object->AddComponent<AccessoryGate>();
    } else if (slot.gate == "DiamondGate") {
        gate = object->AddComponent<DiamondGate>();
    } else if (slot.gate == "RainbowGate") {
        gate = object->AddComponent<RainbowGate>();
    } else {
        gate = object->AddComponent<GateChild>();
    }
    Engine::Transform* t = object->transform;
    auto renderer = [&](const char* name) -> Engine::MeshRenderer* {
        Engine::Transform* c = t->Find(name);
        return c ? c->gameObject->GetComponent<Engine::MeshRenderer>() : nullptr;
    };
    gate->gateRenderer = renderer("Surface");
    gate->poleLeft = renderer("PoleLeft");
    gate->poleRight = renderer("PoleRight");
    auto text = [&](const char* name, float size) -> Engine::TextMesh* {
        Engine::Transform* c = t->Find(name);
        if (!c) return nullptr;
        auto* tm = c->gameObject->GetComponent<Engine::TextMesh>();
        // A TextMesh already on the child keeps its own size and style; these settings apply only
        // to one made here.
        if (!tm) {
            tm = c->gameObject->AddComponent<Engine::TextMesh>();
            tm->fontSize = size;
            tm->bold = true;
            tm->outlineWidth = 0.06f;
        }
        return tm;
    };
    gate->operationText = text("Label", 0.9f);
    // Left blank until SetOperation() writes a title for a fire type.
    if (Engine::TextMesh* info = text("Info", 0.45f)) {
        gate->infoText = info;
        info->text.clear();
    }
    // An object that already has a collider keeps it. Otherwise it gets a trigger box whose
    // centre, at 1.5, is half its height of 3, so that it stands on the gate's origin.
    if (!object->GetComponent<Engine::Collider>()) {
        auto* box = object->AddComponent<Engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {3.8f, 3.0f, 0.6f};
        box->center = {0.0f, 1.5f, 0.0f};
    }
    // SetOperation() replaces this only when LabelFor() returns some text, so the question mark
    // stays for a kind without a label.
    if (slot.operation.operationType == "Custom" && gate->operationText) gate->operationText->text = "?";
    return gate;
}
}  // namespace

// The gates must exist before their events can be subscribed to, so building comes first. The last
// three events are static and shared by all pairs.
void GateController::Awake() {
    BuildFromMarker();
    if (leftGate) {
        leftGate->OnTriggerEnterResend.Subscribe(this, &GateController::OnLeftGateActivated);
        leftGate->OnMoneyHit.Subscribe(this, &GateController::OnLeftMoneyHit);
    }
    if (rightGate) {
        rightGate->OnTriggerEnterResend.Subscribe(this, &GateController::OnRightGateActivated);
        rightGate->OnMoneyHit.Subscribe(this, &GateController::OnRightMoneyHit);
    }
    RunnerUpgradeController::runnerUpgrade.Subscribe(this, &GateController::UpdateGates);
    PlayerPointController::operationActivated.Subscribe(this, &GateController::CheckGate);
    EventManager::GoldenFireRewardGiven.Subscribe(this, &GateController::GiveGoldenFire);
}

// Static events outlive the pair; without these calls they would go on calling a destroyed object.
void GateController::OnDestroy() {
    RunnerUpgradeController::runnerUpgrade.Unsubscribe(this, &GateController::UpdateGates);
    PlayerPointController::operationActivated.Unsubscribe(this, &GateController::CheckGate);
    EventManager::GoldenFireRewardGiven.Unsubscribe(this, &GateController::GiveGoldenFire);
}

// Does nothing without a marker or when both gates are already set. A child that already carries a
// GateChild keeps it, and AddGate() runs only for one that does not.
void GateController::BuildFromMarker() {
    auto* marker = gameObject->GetComponent<Runner::GatePairMarker>();
    if (!marker || (leftGate && rightGate)) return;
    Engine::Transform* l = transform->Find("LeftGate");
    Engine::Transform* r = transform->Find("RightGate");
    if (!l || !r) {
        Engine::Log::Error(gameObject->Path(), ": gate pair without LeftGate and RightGate children");
        return;
    }
    leftGateOperation = FromData(marker->leftGate.operation, gameObject->Path() + "/LeftGate");
    rightGateOperation = FromData(marker->rightGate.operation, gameObject->Path() + "/RightGate");
    leftGate = l->gameObject->GetComponent<GateChild>();
    if (!leftGate) leftGate = AddGate(l->gameObject, marker->leftGate, this);
    rightGate = r->gameObject->GetComponent<GateChild>();
    if (!rightGate) rightGate = AddGate(r->gameObject, marker->rightGate, this);
}

// A table set beforehand wins over the shared one. The mystery and accessory steps run after
// SetOperations(), when both gates already hold their operation and colour table.
void GateController::Start() {
    if (!gateData) gateData = SharedGateData();
    SetOperations();
    for (GateChild* g : {leftGate.Get(), rightGate.Get()}) {
        if (auto* m = dynamic_cast<MysteryGate*>(g)) m->DrawOperation();
        if (auto* a = dynamic_cast<AccessoryGate*>(g)) a->ShowAccessory();
    }
}

// Init() must come before SetOperation(): it scales the value and resets currentValue, which
// SetOperation() then normalises and shows. The other way round, the label would show the unscaled
// number.
void GateController::SetOperations() {
    UpdateMoneyHit();
    if (leftGate) leftGate->Init(&leftGateOperation);
    if (rightGate) rightGate->Init(&rightGateOperation);
    if (leftGate) leftGate->SetOperation(&leftGateOperation, gateData.get());
    if (rightGate) rightGate->SetOperation(&rightGateOperation, gateData.get());
}

// Computes the steps afresh from the Power percentage, replacing earlier reductions and bonuses.
// At 0 the steps are 1 and 0.1; at 9 they are 10 and about 0.107, so the multiplier step grows far
// more slowly.
void GateController::UpdateMoneyHit() {
    const float p = RunnerUpgradeController::Percentage(RunnerUpgradeType::Power);
    increase = decrease = p + 1.0f;
    multiply = dvide = std::pow(p, 0.7f) / 700.0f + 0.1f;
}

// Applies one hit to `op` in place and may change its type. It leaves the number unrounded;
// SetOperation() normalises it afterwards.
void GateController::HandleMoneyHit(GateOperation& op) {
    float& n = op.currentValue;
    switch (op.operationType) {
        case OperationType::Increase:
            n += increase;
            break;
        case OperationType::Decrease:
            n -= decrease;
            // A hit that passes zero turns the gate around and keeps the remainder: a Decrease of
            // 3 hit with a step of 5 becomes an Increase of 2. At exactly zero it is still a
            // Decrease.
            if (n < 0) {
                op.operationType = OperationType::Increase;
                n = std::fabs(n);
            }
            break;
        case OperationType::Divide:
            // hitCount runs across both gates and also counts multiplier hits, so the step shrinks
            // here only if the fifth counted hit lands on a Divide gate. From 0.1 it drops to
            // about 0.0067.
            if (++hitCount == 5) dvide /= 15.0f;
            n -= dvide;
            if (n < 0) {
                op.operationType = OperationType::Multiply;
                n = std::fabs(n);
            }
            break;
        case OperationType::Multiply:
        case OperationType::Golden:
        case OperationType::Rainbow:
        case OperationType::Silver:
            ++hitCount;
            // The step is cut before it is added, so the eighth hit already uses the smaller one.
            // Starting at 0.1 and with all hits on multiplier gates, it falls to 0.01 at hit 8,
            // 0.001 at hit 14 and 0.0002 at hit 25.
            if (hitCount == 8 || hitCount == 14) multiply /= 10.0f;
            if (hitCount == 25) multiply /= 5.0f;
            n += multiply;
            break;
        case OperationType::FireSpeed:
        case OperationType::Power:
        case OperationType::Range:
            // Above 10 the gain flattens out so that a large step cannot run away with the number.
            // A step of 42 gives 10 + 32^0.3, about 12.8, and the clamp caps any gain at 100.
            if (increase > 10.0f)
                n += std::clamp(10.0f + std::pow(increase - 10.0f, 0.3f), 10.0f, 100.0f);
            else
                n += increase;
            break;
        default:
            break;
    }
}

void GateController::UpdateGates(RunnerUpgradeType type, float /*value*/) {
    if (type == RunnerUpgradeType::Power) {
        UpdateMoneyHit();
    } else if (type == RunnerUpgradeType::GateValue) {
        // Only the raising kinds pulse, and their type is read before SetOperations() refreshes
        // both gates. An empty slot is skipped.
        for (GateChild* g : {leftGate.Get(), rightGate.Get()}) {
            if (!g) continue;
            const OperationType t = g->GetOperation().operationType;
            if (t == OperationType::Increase || t == OperationType::Multiply) g->Pulse(1.25f, 0.1f, true);
        }
        SetOperations();
    }
}

// Answers an operation the player has activated, not just one from this pair. A Power of 50 adds
// 50 to the two amount steps and 0.01 to the two factor steps; a negative Power lowers them.
void GateController::CheckGate(OperationType type, float n) {
    if (type == OperationType::Power) {
        increase += n;
        decrease += n;
        multiply += n / 5000.0f;
        dvide += n / 5000.0f;
    } else if (type == OperationType::GoldenFire) {
        GiveGoldenFire();
    }
}

// Reached from the reward event and from CheckGate(). The bonuses add to the current steps, so a
// second call raises them again.
void GateController::GiveGoldenFire() {
    increase += 1000.0f;
    decrease += 100.0f;
    multiply += 0.25f;
    dvide += 0.25f;
}

// The null check matters because an empty slot also yields null, and a null `gate` would otherwise
// match it.
GateOperation* GateController::OperationFor(const GateChild* gate) {
    if (gate && gate == leftGate.Get()) return &leftGateOperation;
    if (gate && gate == rightGate.Get()) return &rightGateOperation;
    return nullptr;
}

// Copies `op` into the pair's own field, so the caller's object need not live on and the gate's
// pointer stays valid. Init() is not called, so the remote multipliers are not applied to the new
// operation.
void GateController::ReplaceOperation(GateChild* gate, const GateOperation& op) {
    GateOperation* slot = OperationFor(gate);
    if (!slot) return;
    *slot = op;
    gate->SetOperation(slot, gateData.get());
}

// Closes the other side so that only one gate of the pair can be taken. The left gate deactivates
// itself in TriggerGate() once this handler returns.
void GateController::OnLeftGateActivated() {
    if (leftGate) leftGate->Activate();
    if (rightGate) rightGate->Deactivate();
}

void GateController::OnRightGateActivated() {
    if (rightGate) rightGate->Activate();
    if (leftGate) leftGate->Deactivate();
}

void GateController::HitGate(GateChild* gate) {
    if (!gate) return;
    // A locked fill gate's operation is not changed by hits; once open it improves like any gate.
    if (auto* fill = dynamic_cast<FillGate*>(gate); fill && fill->IsLocked()) return;
    // Gives null for a gate that is not part of this pair, which then stays unchanged.
    GateOperation* op = OperationFor(gate);
    if (!op) return;
    HandleMoneyHit(*op);
    // A hit can flip the operation's type, so the whole look is refreshed and not just the label.
    gate->SetOperation(op, gateData.get());
}

void GateController::OnLeftMoneyHit() {
    HitGate(leftGate.Get());
}
void GateController::OnRightMoneyHit() {
    HitGate(rightGate.Get());
}

}  // namespace Game

// hitCount is registered as not saved, unlike the two step sizes beside it.
MM_REFLECT(Game::GateController, "GateController") {
    type.Base<Engine::Component>()
        .Field("hitCount", &Game::GateController::hitCount, Engine::FieldNotSaved)
        .Field("increase", &Game::GateController::increase)
        .Field("multiply", &Game::GateController::multiply);
}
