/*
 * Runs one machine's production cycle from a per-frame step. ExecuteProcess claims an input item,
 * adds up scaled time as progress, swaps the input for a product part way and hands that to the
 * output pile at the end. Taking the claimed item and ending the pause happen in delayed calls,
 * which meet the step through shared flags: _hasCollectableItem marks a claim, _isReplaced the
 * swap and _readyToWork the end of the pause. Those calls hold a Ref and check it, because the
 * machine may be gone when they run.
 */
#include "arcade/production/ProductionLineBase.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "arcade/ActivationArea.h"
#include "arcade/Collectable.h"
#include "arcade/CollectableManager.h"
#include "arcade/production/ProductionLineWorker.h"
#include "arcade/production/SpeedMeter.h"
#include "arcade/stacks/StackBase.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Time.h"

namespace ArcadeIdle::Data {
// Keys are the field names and absent ones take the struct's defaults, so {} gives 0.6 and 1.5.
// The macro has to stand in the struct's own namespace for the json library to find its functions.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ProducerData, workerSpeedMultiplier, playerSpeedMultiplier)
}
namespace ArcadeIdle::Scripts::Data {
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ProductionLineBaseData, productionTime, input, output)
}

MM_REFLECT(ArcadeIdle::Scripts::ProductionLine::ProductionLineBase, "ProductionLineBase") {
    using T = ArcadeIdle::Scripts::ProductionLine::ProductionLineBase;
    type.Base<Engine::Component>()
        .Field("producerData", &T::producerData)
        .Field("producedItemSpawnPosition", &T::producedItemSpawnPosition)
        .Field("speedMeter", &T::speedMeter)
        .Field("data", &T::data)
        .Field("placeholder", &T::placeholder)
        .Field("workerArea", &T::workerArea)
        .Field("productionLineWorker", &T::productionLineWorker)
        .Field("inputStack", &T::inputStack)
        .Field("outputStack", &T::outputStack)
        .Field("currentSpeed", &T::currentSpeed)
        .Field("replacePercent", &T::replacePercent)
        .Field("upgradeSpeed", &T::upgradeSpeed, Engine::FieldNotSaved);
}

namespace ArcadeIdle::Scripts::ProductionLine {

using Stack::Collectable;
using Stack::CollectableManager;

namespace {
// The pause after each product, seconds of real time.
constexpr float kPause = 0.5f;
// Delay between claiming an input item and taking it off the pile, seconds of real time.
constexpr float kClaimDelay = 0.1f;
}  // namespace

void ProductionLineBase::Awake() {
    // Copied once, so a later change to this multiplier does not reach the machine, whereas the
    // player's multiplier is read on each arrival.
    workerSpeed = producerData.workerSpeedMultiplier;
    if (ActivationArea* area = workerArea.Get()) {
        area->areaActivated.Subscribe(this, &ProductionLineBase::ActivateWorker);
        area->areaDeActivated.Subscribe(this, &ProductionLineBase::DeActivateWorker);
    }
    SetStacks();
    if (SpeedMeter* meter = speedMeter.Get()) meter->Deactivate();
}

// ReplacePlaceholder makes the kind held in producedItemType while the pile takes data.output, so
// both are set together here. Call this again after changing data.
void ProductionLineBase::SetStacks() {
    inputItemType = data.input;
    producedItemType = data.output;
    if (Stack::StackBase* in = inputStack.Get()) in->SetStackType(data.input);
    if (Stack::StackBase* out = outputStack.Get()) out->SetStackType(data.output);
}

const char* ProductionLineBase::StateName() const {
    // Presence is tested first, so a machine left during its pause reports "idle", and "halted"
    // means an unfinished item is still claimed.
    if (!_hasPlayer && !_hasWorker) return _hasCollectableItem ? "halted" : "idle";
    if (!_readyToWork) return "pause";
    return _hasCollectableItem ? "working" : "waiting";
}

void ProductionLineBase::ExecuteProcess() {
    if (!(_hasPlayer || _hasWorker) || !_readyToWork) return;
    if (!_hasCollectableItem) {
        productionPercentChanged.Raise(_percent);
        if (GetProduceItem() && _hasWorker)
            if (ProductionLineWorker* worker = productionLineWorker.Get()) worker->StartWork();
        if (!_hasCollectableItem) return;
    }
    float d = Engine::Time::DeltaTime() * currentSpeed;
    // With the default factors a lone worker runs at 0.6, so a 0.5 s product takes about 0.83 s.
    if (_hasWorker) d *= _speedUp * workerSpeed;
    _time += d * upgradeSpeed;
    // A production time of zero or less completes in one step instead of dividing by it.
    _percent = data.productionTime > 0.0f ? std::clamp(_time / data.productionTime, 0.0f, 1.0f) : 1.0f;
    // The swap comes before the finish test because CreateOutput needs the product made here, even
    // when one long frame passes both marks. With the defaults it falls at 0.25 s of accumulated
    // time. Progress is clamped to 1, so a larger replacePercent would never be reached.
    if (!_isReplaced && _percent >= replacePercent) {
        _isReplaced = true;
        ReplacePlaceholder();
    }
    if (_percent >= 1.0f) FinishProduce();
    UpdateGauge();
    productionPercentChanged.Raise(_percent);
}

// Claiming only sets the flag: the item stays on the pile for kClaimDelay while progress already
// runs.
bool ProductionLineBase::GetProduceItem() {
    Stack::StackBase* in = inputStack.Get();
    if (!in || !in->HasCollectable()) return false;
    productionStarted.Raise();
    _hasCollectableItem = true;
    Engine::Ref<ProductionLineBase> self(this);
    Engine::DOVirtual::DelayedCall(
        kClaimDelay,
        [self] {
            ProductionLineBase* machine = self.Get();
            Stack::StackBase* pile = machine ? machine->inputStack.Get() : nullptr;
            // If ReplacePlaceholder has already taken the item for this cycle, taking another here
            // would spend two inputs on one product.
            if (!pile || !pile->HasCollectable() || machine->_inputItem || machine->_isReplaced) return;
            Collectable* item = pile->RemoveCollectable();
            if (!item) return;
            item->OnCollected(nullptr, false);
            if (Engine::Transform* spot = machine->placeholder.Get()) item->SetParent(spot);
            Engine::DOLocalMove(item->transform, glm::vec3(0.0f), 0.6f);
            machine->_inputItem = item;
        },
        this, true);
    return true;
}

void ProductionLineBase::ReplacePlaceholder() {
    Stack::StackBase* in = inputStack.Get();
    // A machine fast enough to reach the swap before the claimed item arrived consumes it now.
    if (!_inputItem && in && in->HasCollectable()) {
        Collectable* item = in->RemoveCollectable();
        if (item) item->OnCollected(nullptr, false);
        _inputItem = item;
    }
    if (CollectableManager* manager = CollectableManager::Instance) {
        if (Collectable* product = manager->GetCollectable(producedItemType)) {
            product->OnCollected(nullptr, false);
            Engine::Transform* spot = placeholder.Get();
            product->transform->SetParent(spot ? spot : transform, false);
            product->transform->SetLocalPosition(glm::vec3(0.0f));
            product->transform->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            _producedItem = product;
        }
    }
    if (Collectable* input = _inputItem.Get()) input->Deactivate();
    _inputItem = {};
}

void ProductionLineBase::FinishProduce() {
    _time = 0.0f;
    _percent = 0.0f;
    _readyToWork = false;
    _isReplaced = false;
    _hasCollectableItem = false;
    if (_hasWorker)
        if (ProductionLineWorker* worker = productionLineWorker.Get()) worker->StopWork();
    Engine::Ref<ProductionLineBase> self(this);
    Engine::DOVirtual::DelayedCall(
        kPause,
        [self] {
            if (ProductionLineBase* machine = self.Get()) machine->_readyToWork = true;
        },
        this, true);
    // The product must be on the pile before productionFinished is raised, because
    // ProductionLineConnector takes it from there in its handler.
    CreateOutput();
    ++_producedCount;
    productionFinished.Raise(_hasPlayer);
    productionPercentChanged.Raise(0.0f);
}

void ProductionLineBase::CreateOutput() {
    Collectable* product = _producedItem.Get();
    _producedItem = {};
    if (!product) return;
    // Without an output pile the product is deactivated, so it does not stay visible on the
    // machine.
    if (Stack::StackBase* out = outputStack.Get())
        out->AddCollectable(product);
    else
        product->Deactivate();
}

void ProductionLineBase::UpdateGauge() {
    if (SpeedMeter* meter = speedMeter.Get()) meter->SetSpeed(_hasWorker, _hasPlayer);
}

void ProductionLineBase::ActivateWorker() {
    _hasPlayer = true;
    _speedUp = producerData.playerSpeedMultiplier;
    if (SpeedMeter* meter = speedMeter.Get()) meter->Activate();
    // Cancels the pending hide from DeActivateWorker. If the player leaves at 0 s, returns at 0.5
    // s and leaves again at 0.8 s, the old call would hide the gauge at 1.0 s instead of 1.8 s.
    _speedMeterTween.Kill();
    _speedMeterTween = {};
    UpdateGauge();
}

void ProductionLineBase::DeActivateWorker() {
    _speedUp = 1.0f;
    _hasPlayer = false;
    if (!_hasWorker) productionStopped.Raise();
    UpdateGauge();
    Engine::Ref<ProductionLineBase> self(this);
    _speedMeterTween = Engine::DOVirtual::DelayedCall(
        1.0f,
        [self] {
            ProductionLineBase* machine = self.Get();
            if (!machine || machine->_hasPlayer) return;
            if (SpeedMeter* meter = machine->speedMeter.Get()) meter->Deactivate();
        },
        this, true);
}

void ProductionLineBase::StopProduce() {
    _isActive = false;
    productionStopped.Raise();
}

void ProductionLineBase::AddInputProduct(Collectable* item) {
    if (Stack::StackBase* in = inputStack.Get(); in && item) in->AddCollectableNoMove(item);
}

void ProductionLineBase::Create() {
    gameObject->SetActive(true);
}

}  // namespace ArcadeIdle::Scripts::ProductionLine
