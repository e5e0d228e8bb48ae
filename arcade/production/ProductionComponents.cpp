// The machine's companions: gauge, worker, part animator, presentation, chaining and the source.

#include <algorithm>
#include <cmath>

#include "arcade/Collectable.h"
#include "arcade/CollectableManager.h"
#include "arcade/production/ConveyorAnimator.h"
#include "arcade/production/FreeCollectableProducer.h"
#include "arcade/production/MachineAnimator.h"
#include "arcade/production/ProductionLineAnimator.h"
#include "arcade/production/ProductionLineBase.h"
#include "arcade/production/ProductionLineConnector.h"
#include "arcade/production/ProductionLineUpgrade.h"
#include "arcade/production/ProductionLineWorker.h"
#include "arcade/production/ProductionParticle.h"
#include "arcade/production/SpeedMeter.h"
#include "arcade/stacks/StackBase.h"
#include "engine/anim/Animator.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/PreferenceStore.h"
#include "game/PlayerPrefKeys.h"

namespace PL = ArcadeIdle::Scripts::ProductionLine;

MM_REFLECT(PL::SpeedMeter, "SpeedMeter") {
    type.Base<Engine::Component>()
        .Field("canvas", &PL::SpeedMeter::canvas)
        .Field("pin", &PL::SpeedMeter::pin)
        .Field("pinRange", &PL::SpeedMeter::pinRange);
}
MM_REFLECT(PL::ProductionLineWorker, "ProductionLineWorker") {
    type.Base<Engine::Component>()
        .Field("productionLineBase", &PL::ProductionLineWorker::productionLineBase)
        .Field("animator", &PL::ProductionLineWorker::animator);
}
MM_REFLECT(PL::MachineAnimator, "MachineAnimator") {
    type.Base<Engine::Component>()
        .Field("offset", &PL::MachineAnimator::offset)
        .Field("euler", &PL::MachineAnimator::euler)
        .Field("motion", &PL::MachineAnimator::motion)
        .Field("spin", &PL::MachineAnimator::spin);
}
MM_REFLECT(PL::ProductionLineAnimator, "ProductionLineAnimator") {
    type.Base<Engine::Component>()
        .Field("animator", &PL::ProductionLineAnimator::animator)
        .Field("productionLineBase", &PL::ProductionLineAnimator::productionLineBase);
}
// uvOffset is running state that OnPercent advances, so it is flagged as not saved, unlike the
// settings beside it.
MM_REFLECT(PL::ConveyorAnimator, "ConveyorAnimator") {
    type.Base<Engine::Component>()
        .Field("productionLineBase", &PL::ConveyorAnimator::productionLineBase)
        .Field("uvAnimationRate", &PL::ConveyorAnimator::uvAnimationRate)
        .Field("textureName", &PL::ConveyorAnimator::textureName)
        .Field("uvOffset", &PL::ConveyorAnimator::uvOffset, Engine::FieldNotSaved);
}
MM_REFLECT(PL::ProductionParticle, "ProductionParticle") {
    type.Base<Engine::Component>()
        .Field("productionLineBase", &PL::ProductionParticle::productionLineBase)
        .Field("particleSystem", &PL::ProductionParticle::particleSystem);
}
MM_REFLECT(PL::ProductionLineConnector, "ProductionLineConnector") {
    type.Base<Engine::Component>()
        .Field("inputBase", &PL::ProductionLineConnector::inputBase)
        .Field("outputBase", &PL::ProductionLineConnector::outputBase);
}
MM_REFLECT(PL::ProductionLineUpgrade, "ProductionLineUpgrade") {
    using T = PL::ProductionLineUpgrade;
    type.Base<Engine::Component>()
        .Field("otherProductionLineBase", &T::otherProductionLineBase)
        .Field("productionLineConnector", &T::productionLineConnector)
        .Field("outputStack", &T::outputStack)
        .Field("outputStackRenderer", &T::outputStackRenderer)
        .Field("outputStackLinePosition", &T::outputStackLinePosition)
        .Field("getArea", &T::getArea)
        .Field("level", &T::level)
        .Field("maxLevel", &T::maxLevel);
}
MM_REFLECT(PL::FreeCollectableProducer, "FreeCollectableProducer") {
    using T = PL::FreeCollectableProducer;
    type.Base<Engine::Component>()
        .Field("producedItem", &T::producedItem)
        .Field("producePoint", &T::producePoint)
        .Field("stack", &T::stack)
        .Field("produceDuration", &T::produceDuration)
        .Field("maxCount", &T::maxCount);
}

namespace ArcadeIdle::Scripts::ProductionLine {

namespace {
// ProductionLineAnimator sends these ids and MachineAnimator compares against the same constants,
// so both sides must keep using them.
const int kProduce = Engine::Animator::StringToHash("Produce");
const int kSpeed = Engine::Animator::StringToHash("Speed");
const int kWork = Engine::Animator::StringToHash("Work");
}  // namespace

// ---------------------------------------------------------------- SpeedMeter

void SpeedMeter::Awake() {
    _currentAngle = _targetAngle = pinRange.x;
    _distance = pinRange.y - pinRange.x;
}

// The worker counts for 0.4 of the span and the player for 0.6, so both together reach the far
// end. With pinRange (-90, 90) the span is 180: nobody gives -90, the worker -18, the player 18,
// both 90. Only the target changes here; Update moves the needle.
void SpeedMeter::SetSpeed(bool hasWorker, bool hasPlayer) {
    _targetAngle = pinRange.x + ((hasWorker ? 0.4f : 0.0f) + (hasPlayer ? 0.6f : 0.0f)) * _distance;
}

void SpeedMeter::Update() {
    // Closes a share of the remaining gap each frame, about 8% at 60 frames per second. The clamp
    // caps the share at the whole gap, so a frame of 0.2 s or longer lands on the target instead
    // of overshooting it.
    _currentAngle +=
        (_targetAngle - _currentAngle) * std::clamp(Engine::Time::DeltaTime() * 5.0f, 0.0f, 1.0f);
    if (Engine::Transform* needle = pin.Get())
        needle->SetLocalRotation(glm::angleAxis(glm::radians(_currentAngle), glm::vec3(0, 0, 1)));
}

void SpeedMeter::Activate() {
    if (Engine::GameObject* dial = canvas.Get()) dial->SetActive(true);
}

void SpeedMeter::Deactivate() {
    if (Engine::GameObject* dial = canvas.Get()) dial->SetActive(false);
    // Resets both angles so that the dial next appears at its low end rather than where it was
    // hidden.
    _currentAngle = _targetAngle = pinRange.x;
}

// ---------------------------------------------------------------- ProductionLineWorker

std::string ProductionLineWorker::Key() const {
    // A machine named "Press" stores its worker under "PressWorker". Names must differ between
    // machines to keep their workers apart, and renaming a machine leaves its saved hire under the
    // old key.
    const ProductionLineBase* machine = productionLineBase.Get();
    return (machine ? machine->gameObject->Name() : std::string()) + "Worker";
}

// A missing entry reads as 0, not hired. SetWorker only sets a flag that the machine's own Awake
// does not touch, so the two may wake in either order.
void ProductionLineWorker::Awake() {
    _isActive = Game::PlayerPrefKeys::Store().GetInt(Key(), 0) == 1;
    if (ProductionLineBase* machine = productionLineBase.Get()) machine->SetWorker(_isActive);
    Show();
}

void ProductionLineWorker::ActivateWorker(bool) {
    _isActive = true;
    Game::PlayerPrefKeys::Store().SetInt(Key(), 1);
    if (ProductionLineBase* machine = productionLineBase.Get()) machine->SetWorker(true);
    Show();
}

void ProductionLineWorker::Show() {
    if (Engine::Animator* character = animator.Get()) character->gameObject->SetActive(_isActive);
}

// ProductionLineBase calls this when it claims an item and StopWork when the product is done, so
// the character rests through the pause and while the input pile is empty.
void ProductionLineWorker::StartWork() {
    if (Engine::Animator* character = animator.Get()) character->SetBool(kWork, true);
}

void ProductionLineWorker::StopWork() {
    if (Engine::Animator* character = animator.Get()) character->SetBool(kWork, false);
}

// ---------------------------------------------------------------- MachineAnimator

void MachineAnimator::Awake() {
    // Pose works relative to this rest pose, so it has to be taken before the first Play or Update
    // moves the transform.
    _restPosition = transform->LocalPosition();
    _restRotation = transform->LocalRotation();
}

void MachineAnimator::SetFloat(int id, float value) {
    if (id == kSpeed) _speed = value;
}

// Here time is the machine's progress, not seconds. The motion curve turns it into a weight
// between rest (0) and the full offset and euler (1), and values outside that range are cut off.
// Other states and layers are ignored.
void MachineAnimator::Play(int stateId, int layer, float time) {
    if (stateId != kProduce || layer != 0) return;
    _weight = std::clamp(motion.Evaluate(std::clamp(time, 0.0f, 1.0f)), 0.0f, 1.0f);
    Pose();
}

void MachineAnimator::Update() {
    if (spin != 0.0f && _speed > 0.0f) {
        // At speed 1, spin is degrees per second. Wrapping (350 + 20 becomes 10) keeps the angle
        // small over long runs, and it is kept while stopped so that spinning resumes without a
        // jump.
        _spinAngle = std::fmod(_spinAngle + spin * _speed * Engine::Time::DeltaTime(), 360.0f);
        Pose();
    }
}

void MachineAnimator::Pose() {
    transform->SetLocalPosition(_restPosition + offset * _weight);
    const glm::quat turn = glm::quat(glm::radians(euler * _weight));
    // The spin is the innermost factor, so the part turns about its own Y axis even while euler
    // tilts it. Placed before the turn, it would spin about the untilted axis.
    transform->SetLocalRotation(_restRotation * turn *
                                glm::angleAxis(glm::radians(_spinAngle), glm::vec3(0, 1, 0)));
}

// ---------------------------------------------------------------- ProductionLineAnimator

void ProductionLineAnimator::Awake() {
    if (ProductionLineBase* machine = productionLineBase.Get()) {
        machine->productionStarted.Subscribe(this, &ProductionLineAnimator::OnStarted);
        machine->productionStopped.Subscribe(this, &ProductionLineAnimator::OnStopped);
        machine->productionPercentChanged.Subscribe(this, &ProductionLineAnimator::OnPercent);
    }
}

// Speed stays 1 through the pause and the wait for input, since only productionStopped sets it
// back.
void ProductionLineAnimator::OnStarted() {
    if (MachineAnimator* a = animator.Get()) a->SetFloat(kSpeed, 1.0f);
}

void ProductionLineAnimator::OnStopped() {
    if (MachineAnimator* a = animator.Get()) a->SetFloat(kSpeed, 0.0f);
}

// The machine also raises 0 after each product, which brings the part back to the start of its
// curve.
void ProductionLineAnimator::OnPercent(float percent) {
    if (MachineAnimator* a = animator.Get()) a->Play(kProduce, 0, percent);
}

// ---------------------------------------------------------------- ConveyorAnimator

void ConveyorAnimator::Awake() {
    if (ProductionLineBase* machine = productionLineBase.Get())
        machine->productionPercentChanged.Subscribe(this, &ConveyorAnimator::OnPercent);
}

void ConveyorAnimator::Start() {
    _renderer = GetComponent<Engine::MeshRenderer>();
    if (Engine::MeshRenderer* r = _renderer.Get()) r->GetMaterial();  // its own instance from now on
}

// The progress value is unused: each raise moves the belt by the frame's time. The machine also
// raises while it waits for input, so the belt runs then too, and stands still during the pause
// and when nobody is there.
void ConveyorAnimator::OnPercent(float) {
    uvOffset += uvAnimationRate * Engine::Time::DeltaTime();
    // Keeps only the fraction, so 0.95 + 0.1 becomes 0.05. On a repeating texture the dropped
    // whole step does not show.
    uvOffset = glm::vec2(std::fmod(uvOffset.x, 1.0f), std::fmod(uvOffset.y, 1.0f));
    if (Engine::MeshRenderer* r = _renderer.Get())
        if (Engine::Material* m = r->GetMaterial()) m->SetTextureOffset(textureName, uvOffset);
}

// ---------------------------------------------------------------- ProductionParticle

void ProductionParticle::Awake() {
    if (ProductionLineBase* machine = productionLineBase.Get()) {
        machine->productionStarted.Subscribe(this, &ProductionParticle::OnStarted);
        machine->productionStopped.Subscribe(this, &ProductionParticle::OnStopped);
    }
}

void ProductionParticle::OnStarted() {
    if (Engine::ParticleSystem* p = particleSystem.Get()) p->Play();
}

void ProductionParticle::OnStopped() {
    if (Engine::ParticleSystem* p = particleSystem.Get()) p->Stop();
}

// ---------------------------------------------------------------- chaining

void ProductionLineConnector::Activate() {
    ProductionLineBase* in = inputBase.Get();
    ProductionLineBase* out = outputBase.Get();
    // A call with an end missing leaves _active false, so a later call can still succeed. Once
    // active, further calls return here, which keeps the handler from being subscribed twice and
    // moving two items per product.
    if (!in || !out || _active) return;
    _active = true;
    if (Stack::StackBase* line = out->inputStack.Get()) line->SetStackRowColumn(1);
    in->productionFinished.Subscribe(this, &ProductionLineConnector::GetItemFromInput);
}

// Relies on FinishProduce putting the product on the output pile before it raises
// productionFinished. One item moves per product, so older ones on the pile are left for
// ProductionLineUpgrade to hand over.
void ProductionLineConnector::GetItemFromInput(bool) {
    ProductionLineBase* in = inputBase.Get();
    ProductionLineBase* out = outputBase.Get();
    Stack::StackBase* from = in ? in->outputStack.Get() : nullptr;
    if (!from || !out || !from->HasCollectable()) return;
    if (Stack::Collectable* item = from->RemoveCollectable()) out->AddInputProduct(item);
}

void ProductionLineUpgrade::Awake() {
    if (Engine::Transform* pile = outputStack.Get()) outputStackInitialPosition = pile->Position();
}

void ProductionLineUpgrade::Upgrade() {
    if (_upgraded) return;
    _upgraded = true;
    Engine::Transform* pile = outputStack.Get();
    if (pile)
        if (Engine::Transform* line = outputStackLinePosition.Get()) pile->SetPosition(line->Position());
    if (Engine::Renderer* r = outputStackRenderer.Get()) r->SetEnabled(false);
    if (Engine::GameObject* pad = getArea.Get()) pad->SetActive(false);
    ProductionLineBase* next = otherProductionLineBase.Get();
    if (next) next->Create();
    ProductionLineConnector* connector = productionLineConnector.Get();
    ProductionLineBase* self = GetComponent<ProductionLineBase>();
    if (connector) {
        // Both ends are assigned before Activate, which returns without doing anything if either
        // is empty.
        connector->inputBase = self;
        connector->outputBase = next;
        connector->Activate();
    }
    upgraded.Raise(this);
    Stack::StackBase* from = self ? self->outputStack.Get() : nullptr;
    // Hands over the products made before chaining, which the connector would leave behind: with 5
    // waiting, all 5 go now. The loop ends when the pile is empty, so RemoveCollectable has to
    // shrink it on each pass.
    while (from && next && from->HasCollectable())
        if (Stack::Collectable* item = from->RemoveCollectable()) next->AddInputProduct(item);
}

// ---------------------------------------------------------------- FreeCollectableProducer

void FreeCollectableProducer::Awake() {
    if (Stack::StackBase* pile = stack.Get()) pile->SetStackType(producedItem);
    _time = 0.25f;
}

// With produceDuration 2 and _speedUp 2 an item comes about once a second. At most one is made per
// frame, and time past zero is dropped.
void FreeCollectableProducer::Update() {
    _time -= Engine::Time::DeltaTime() * _speedUp;
    if (_time >= 0.0f) return;
    // Restarted before the checks, so a full pile or a failed fetch costs a whole interval, and a
    // pile that gains room may wait up to that long for its next item.
    _time = produceDuration;
    Stack::StackBase* pile = stack.Get();
    Stack::CollectableManager* manager = Stack::CollectableManager::Instance;
    if (!pile || !manager || pile->GetCount() >= Limit()) return;
    Stack::Collectable* item = manager->GetCollectable(producedItem);
    if (!item) return;
    Engine::Transform* point = producePoint.Get();
    // Placed first so that this does not undo where AddCollectable puts the item.
    item->transform->SetPosition(point ? point->Position() : transform->Position());
    pile->AddCollectable(item);
    ++_producedCount;
}

}  // namespace ArcadeIdle::Scripts::ProductionLine
