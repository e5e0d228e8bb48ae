/*
 * Runs a single gate: it turns the operation it points at into a label, surface colour, icon and
 * burst colour, and reacts to thrown notes and to being taken. The operation belongs to the pair,
 * which calls Init() and then SetOperation(), and SetOperation() again after a hit has changed the
 * number. A note entering the trigger reaches MoneyHit(), whose event lets the pair change the
 * number before the gate pulses. Taking the gate goes through TriggerGate(), whose event lets the
 * pair play the burst and close the other gate before this one fades. Pulses tween the transform
 * while the fade is keyed to the component, so neither cancels the other.
 */
#include "runner/play/GateChild.h"

#include "runner/play/ParticlePoolController.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "game/RemoteConfigValues.h"
#include "meta/BigNumberConverter.h"
#include "runner/play/ThrowMoney.h"
#include "ui/audio/AudioController.h"

namespace Game {

namespace {
// Stands in while no operation is set, so callers of GetOperation() get a valid reference and need
// no null check.
GateOperation kNoOperation;

// Prints `n` with fixed decimals and puts a comma between groups of three whole digits. With one
// decimal, 1234567 prints as "1234567.0"; commas go in at index 4 and then index 1, giving
// "1,234,567.0".
std::string Grouped(float n, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(n));
    std::string s(buf);
    size_t dot = s.find('.');
    size_t end = dot == std::string::npos ? s.size() : dot;
    size_t start = s[0] == '-' ? 1 : 0;
    // Working from the right keeps the remaining insert positions valid. The index is signed
    // because it drops below zero for short numbers, and stopping above `start` keeps "-123" from
    // becoming "-,123".
    for (int i = static_cast<int>(end) - 3; i > static_cast<int>(start); i -= 3)
        s.insert(i, ",");
    return s;
}
}  // namespace

void GateChild::Awake() {
    // The pulses return to this scale, so it has to be read before any tween touches the
    // transform.
    startScale = transform->LocalScale();
    _hasInfoText = static_cast<bool>(infoText);
}

// Notes are ignored once the gate is inactive. When both the note component and the gate's own
// collider exist, Strike() decides whether the contact counts; if either is absent, the contact
// counts as a hit.
void GateChild::OnTriggerEnter(Engine::Collider& other) {
    if (other.gameObject->Layer() != kThrownNoteLayer || !isActive) return;
    ThrowMoney* note = other.gameObject->GetComponent<ThrowMoney>();
    const Engine::Collider* own = gameObject->GetComponent<Engine::Collider>();
    if (!note || !own || note->Strike(*own)) MoneyHit();
}

// The multiplier is written into op->value itself and currentValue then restarts from it. With a
// positive multiplier of 2, an Increase of 10 becomes 20 in both fields. A null `op` only clears
// the pointer.
void GateChild::Init(GateOperation* op) {
    _gateOperation = op;
    if (!op) return;
    const bool plus =
        op->operationType == OperationType::Increase || op->operationType == OperationType::Multiply;
    op->value *= plus ? TavlinSDK::RemoteConfigValues::positiveGateMultiplier
                      : TavlinSDK::RemoteConfigValues::negativeGateMultiplier;
    op->currentValue = op->value;
}

const GateOperation& GateChild::GetOperation() const {
    return _gateOperation ? *_gateOperation : kNoOperation;
}

// Fire types keep their sign because the label, burst and icon read it to tell a helping gate from
// a harmful one. So -3.7 becomes -3 for Power, 3 for Decrease and 3.7 for Multiply.
float GateChild::Normalise(OperationType type, float n) {
    switch (type) {
        case OperationType::FireSpeed:
        case OperationType::Power:
        case OperationType::Range:
            return std::trunc(n);
        case OperationType::Increase:
        case OperationType::Decrease:
            return std::trunc(std::fabs(n));
        default:
            return std::fabs(n);
    }
}

std::string GateChild::LabelFor(const GateOperation& op) {
    const float n = op.currentValue;
    using Tools::BigNumberConverter;
    switch (op.operationType) {
        case OperationType::Increase:
            return "+" + BigNumberConverter::ConvertBigNumber(n, "$", "");
        case OperationType::Decrease:
            return "-" + BigNumberConverter::ConvertBigNumber(n, "$", "");
        case OperationType::Divide:
            // The two bytes are the UTF-8 form of the division sign. A whole number drops its
            // decimals, so 2 gives "÷2" and 2.5 gives "÷2.5".
            return "\xC3\xB7" + Grouped(n, std::floor(n) == n ? 0 : 1);
        case OperationType::Multiply:
            return "x" + Grouped(n, 1);
        case OperationType::FireSpeed:
        case OperationType::Power:
        case OperationType::Range: {
            char buf[32];
            // %g leaves out trailing zeros, and a negative number brings its own minus sign, so
            // only numbers above zero get a plus: 3 gives "+3", -2 gives "-2" and 0 gives "0".
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(n));
            return (n > 0 ? "+" : "") + std::string(buf);
        }
        default:
            return "";
    }
}

// Surface and burst have separate keys because a fire gate has a surface colour for its kind while
// its burst shows whether it helps. When hasLook is false, `look` is not written and the caller
// must not use it.
void GateChild::LookKeys(bool& hasLook, GateType& look, GateType& particle) const {
    const GateOperation& op = GetOperation();
    hasLook = true;
    particle = GateType::Positive;
    switch (op.operationType) {
        case OperationType::Increase:
        case OperationType::Multiply:
            look = GateType::Positive;
            break;
        case OperationType::Decrease:
        case OperationType::Divide:
            look = particle = GateType::Negative;
            break;
        case OperationType::FireSpeed:
        case OperationType::Power:
        case OperationType::Range:
            look = op.operationType == OperationType::FireSpeed ? GateType::FireSpeed
                   : op.operationType == OperationType::Power   ? GateType::Power
                                                                : GateType::Range;
            // Zero falls on the negative side here, as it does in ShapeOf(), so burst and icon
            // agree.
            particle = op.currentValue > 0 ? GateType::Positive : GateType::Negative;
            break;
        case OperationType::Locked:
            hasLook = false;
            particle = op.currentValue > 0 ? GateType::Positive : GateType::Negative;
            break;
        default:
            hasLook = false;
            break;
    }
}

// The table holds a material name, not a material. If the table, its entry, the renderer or the
// named material is absent, the surface stays as it was.
void GateChild::SetLook(GateType key) {
    const GateMaterials* m = _gateData ? _gateData->Find(key) : nullptr;
    if (!m || !gateRenderer) return;
    if (auto mat = GetWorld().Get<Engine::MaterialLibrary>().Find(m->gateColor))
        gateRenderer->SetSharedMaterial(mat);
}

// Brings everything visible in line with `op`, so it must be called again after any change to the
// operation. A null `op` detaches the gate and leaves its last appearance on screen.
void GateChild::SetOperation(GateOperation* op, const GateData* gateData) {
    _gateOperation = op;
    _gateData = gateData;
    if (!op) return;
    // The normalised number is stored back, so the next hit starts from it: an Increase of 10
    // raised by 2.5 is kept as 12. It comes first because label, burst and icon all read
    // currentValue.
    op->currentValue = Normalise(op->operationType, op->currentValue);
    const std::string label = LabelFor(*op);
    if (!label.empty() && operationText) operationText->text = label;
    bool hasLook = false;
    GateType look = GateType::Positive, particle = GateType::Positive;
    LookKeys(hasLook, look, particle);
    if (hasLook) SetLook(look);
    SetKindIcon(ShapeOf(*op));
    // Kept for Activate(), which may run much later; without a table entry the previous colour
    // stays.
    if (const GateMaterials* m = _gateData ? _gateData->Find(particle) : nullptr)
        _gateActivationParticle = m->activateParticle;
    const bool fire = op->operationType == OperationType::FireSpeed ||
                      op->operationType == OperationType::Power || op->operationType == OperationType::Range;
    if (fire && infoText) {
        infoText->gameObject->SetActive(true);
        infoText->text = op->operationType == OperationType::FireSpeed ? "FIRE SPEED"
                         : op->operationType == OperationType::Power   ? "POWER"
                                                                       : "RANGE";
    }
}

// For fire types the answer depends on the normalised number: 0.5 is truncated to 0 and so gives
// Down, not Ball.
GateChild::KindShape GateChild::ShapeOf(const GateOperation& op) {
    switch (op.operationType) {
        case OperationType::Increase:
        case OperationType::Multiply:
            return KindShape::Up;
        case OperationType::Decrease:
        case OperationType::Divide:
            return KindShape::Down;
        case OperationType::FireSpeed:
        case OperationType::Power:
        case OperationType::Range:
            return op.currentValue > 0 ? KindShape::Ball : KindShape::Down;
        case OperationType::Locked:
            return KindShape::Block;
        default:
            return KindShape::Ring;
    }
}

// The icon object is built on the first call and kept in kindIcon; later calls only swap its mesh
// and transform, which lets a gate change shape when hits flip its operation.
void GateChild::SetKindIcon(KindShape shape) {
    Engine::MeshRenderer* icon = kindIcon.Get();
    if (!icon) {
        Engine::GameObject* go = GetWorld().CreateGameObject("KindIcon", transform);
        go->AddComponent<Engine::MeshFilter>();
        icon = go->AddComponent<Engine::MeshRenderer>();
        // One dark, unlit look for every kind: the shape carries the meaning, and dark reads against
        // both the sky and the road whatever the viewer's colour vision.
        auto& library = GetWorld().Get<Engine::MaterialLibrary>();
        // One library material serves the icons of all gates; the first gate to need it defines
        // it.
        std::shared_ptr<Engine::Material> material = library.Find("GateKindIcon");
        if (!material) {
            material =
                std::make_shared<Engine::Material>("GateKindIcon", glm::vec4(0.08f, 0.08f, 0.12f, 1.0f));
            material->unlit = true;
            library.Define("GateKindIcon", material);
        }
        icon->SetSharedMaterial(material);
        icon->castShadows = icon->receiveShadows = false;
        kindIcon = icon;
    }
    Engine::Transform* t = icon->transform;
    auto* filter = icon->gameObject->GetComponent<Engine::MeshFilter>();
    t->SetLocalPosition({0.0f, 3.35f, 0.0f});
    // Down and Ring set their own rotation below, so it is cleared first. Otherwise a Decrease
    // gate that turned into an Increase would keep its cone upside down.
    t->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    switch (shape) {
        case KindShape::Up:
            filter->primitive = "Cone";
            t->SetLocalScale({0.9f, 0.8f, 0.2f});
            break;
        case KindShape::Down:
            filter->primitive = "Cone";
            t->SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
            t->SetLocalScale({0.9f, 0.8f, 0.2f});
            break;
        case KindShape::Ball:
            filter->primitive = "Sphere";
            t->SetLocalScale(glm::vec3(0.7f));
            break;
        case KindShape::Block:
            filter->primitive = "Cube";
            t->SetLocalScale({0.6f, 0.6f, 0.2f});
            break;
        case KindShape::Ring:
            filter->primitive = "Torus";
            t->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
            t->SetLocalScale(glm::vec3(1.0f));
            break;
    }
}

// The event goes out while isActive is still true; the pair answers by playing this gate's burst
// and deactivating the other one.
void GateChild::TriggerGate() {
    OnTriggerEnterResend.Raise();
    Deactivate();
}

void GateChild::MoneyHit() {
    OnMoneyHit.Raise();
    if (UI::AudioController::Instance) UI::AudioController::Instance->RequestAudio(UI::AudioType::MoneyHit);
    // Notes can land faster than the pulse ends. Stopping the running tween and restoring the
    // scale keeps each pulse starting from startScale, so the gate cannot creep larger. Two yoyo
    // loops of 0.03 s take 0.06 s in all.
    Engine::DOKill(transform);
    transform->SetLocalScale(startScale);
    Engine::DOScale(transform, startScale * 1.05f, 0.03f).SetLoops(2, Engine::LoopType::Yoyo);
}

// Resets the scale like MoneyHit() before tweening. A factor of 1.25 with a duration of 0.1 swells
// the gate to 1.25 times startScale and back in 0.2 s.
void GateChild::Pulse(float factor, float duration, bool withParticle) {
    if (withParticle) Activate();
    Engine::DOKill(transform);
    transform->SetLocalScale(startScale);
    Engine::DOScale(transform, startScale * factor, duration)
        .SetLoops(2, Engine::LoopType::Yoyo)
        .SetEase(Engine::Ease::Linear);
}

void GateChild::Activate() {
    // The activation burst in the look's particle colour, from the middle of the gate's surface.
    if (ParticlePoolController* effects = ParticlePoolController::Current())
        effects->PlayGatePass(transform->TransformPoint({0.0f, 1.4f, 0.0f}), _gateActivationParticle);
}

// Reached both by the gate that was taken, from TriggerGate(), and by its neighbour, from the
// pair. Clearing isActive is enough to stop further note hits, even for a gate without poles,
// which stays visible.
void GateChild::Deactivate() {
    isActive = false;
    if (poleLeft) Disappear();
}

void GateChild::FadeRendererTo(Engine::MeshRenderer* r, float alpha) {
    if (r) r->GetMaterial()->SetAlpha(alpha);
}

// Switches the materials to blending and the shadows off before fading, since alpha has no visible
// effect on an opaque surface and a fading gate should not keep a solid shadow.
void GateChild::Disappear() {
    Engine::MeshRenderer* surface = gateRenderer.Get();
    Engine::MeshRenderer* left = poleLeft.Get();
    if (surface) {
        Engine::Material* m = surface->GetMaterial();
        m->blend = Engine::BlendMode::Transparent;
        surface->castShadows = surface->receiveShadows = false;
    }
    if (left) {
        Engine::Material* m = left->GetMaterial();
        m->blend = Engine::BlendMode::Transparent;
        left->castShadows = left->receiveShadows = false;
        // The right pole and the extra part take over the left pole's material, so the tween below
        // has to change only that one to fade all three.
        auto shared = left->SharedMaterialPtr();
        if (poleRight) {
            poleRight->SetSharedMaterial(shared);
            poleRight->castShadows = poleRight->receiveShadows = false;
        }
        if (part) part->SetSharedMaterial(shared);
    }
    // Turned off at once rather than at the end of the fade, so nothing can trigger the gate
    // during that half second.
    for (Engine::Collider* c : gameObject->GetComponents<Engine::Collider>())
        c->SetEnabled(false);
    // The gate may be destroyed before the tween ends, so the callback holds a Ref and checks it
    // on each step instead of capturing `this`.
    Engine::Ref<GateChild> self(this);
    Engine::DOVirtual::Float(
        1.0f, 0.0f, 0.5f,
        [self](float a) {
            GateChild* g = self.Get();
            if (!g) return;
            g->FadeRendererTo(g->gateRenderer.Get(), a);
            g->FadeRendererTo(g->poleLeft.Get(), a);
            if (g->operationText) g->operationText->color.a = a;
            // The icon is switched off near the end instead of faded, because its material is
            // shared and changing its alpha would affect the icons of other gates.
            if (Engine::MeshRenderer* icon = g->kindIcon.Get()) icon->gameObject->SetActive(a > 0.05f);
            if (g->_hasInfoText && g->infoText) g->infoText->color.a = a;
        },
        this)
        .SetEase(Engine::Ease::OutCirc);
}

}  // namespace Game

// Only these two flags are registered; the renderers and texts are found by AddGate() when the
// pair is built.
MM_REFLECT(Game::GateChild, "GateChild") {
    type.Base<Engine::Component>()
        .Field("isActive", &Game::GateChild::isActive)
        .Field("RewardedGate", &Game::GateChild::RewardedGate);
}
