/*
 * Turns gate, pickup and obstacle calls into a new totalPoint and keeps the held mask model in
 * step with it. Each change is clamped at zero and announced through EventManager; CheckMask then
 * picks a level from the sorted masks, ChangeMask swaps the model, and UpdatePriceTag refreshes
 * label, listeners and model scale. Awake has to fill masks before Start sorts them, because the
 * level walk relies on ascending prices. Once a bonus mask is held, _isBonusMask blocks level
 * changes while the value can still move.
 */
#include "runner/play/PlayerPointController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/EventManager.h"
#include "runner/play/BonusMaskController.h"
#include "runner/play/FeedbackController.h"
#include "runner/play/MoneyBoxController.h"
#include "runner/play/ParticlePoolController.h"
#include "runner/play/PlayerMask.h"
#include "runner/play/PriceTag.h"
#include "runner/play/RunnerUpgradeController.h"
#include "ui/audio/AudioController.h"

namespace Game {

Engine::Event<OperationType, float> PlayerPointController::operationActivated;
Engine::Event<int> PlayerPointController::maskCreated;
MM_STATIC_RESET(PlayerPointController::operationActivated);
MM_STATIC_RESET(PlayerPointController::maskCreated);

namespace {
// Also the base of the turn in ChangeMask, so a mask that spins in comes to rest in the same pose
// as one created without animation.
const glm::vec3 kMaskRotation{-15.0f, 180.0f, 0.0f};

void Cue(UI::AudioType type) {
    if (UI::AudioController::Instance) UI::AudioController::Instance->RequestAudio(type);
}
}  // namespace

// Works on the numbers alone and leaves clamping to the caller: 100 through a Decrease gate of 150
// returns -50, which HandleGateOperation raises to 0.
float PlayerPointController::GateArithmetic(float value, OperationType type, float v, float accessoryFactor) {
    switch (type) {
        case OperationType::Increase:
            return value + v;
        case OperationType::Decrease:
            return value - v;
        case OperationType::Divide:
            // The lower bound of 1 rules out division by zero and keeps the gate from raising the
            // value: 100 with v = 0 stays 100, with v = 4 it becomes 25.
            return value / std::clamp(v, 1.0f, 99.0f);
        case OperationType::Multiply:
            return value * std::clamp(v, 1.0f, 99.0f);
        case OperationType::Golden:
        case OperationType::Rainbow:
            return value * 1.3f;
        case OperationType::Diamond:
            return value * 2.0f;
        case OperationType::Accessory:
            return value * accessoryFactor;
        case OperationType::Silver:
            return value * 1.25f;
        default:
            return value;  // Custom, Locked and the fire gates leave the value alone
    }
}

bool PlayerPointController::IsSpecialOperation(OperationType t) {
    return t == OperationType::Golden || t == OperationType::Rainbow || t == OperationType::Diamond ||
           t == OperationType::Accessory || t == OperationType::Silver;
}

bool PlayerPointController::IsFireOperation(OperationType t) {
    return t == OperationType::FireSpeed || t == OperationType::Power || t == OperationType::Range ||
           t == OperationType::DoubleFire || t == OperationType::GoldenFire;
}

void PlayerPointController::Awake() {
    RunnerUpgradeController::runnerUpgrade.Subscribe(this, &PlayerPointController::UpdateMask);
    MoneyBoxController::MoneyBoxExploded.Subscribe(this, &PlayerPointController::OnMoneyBoxExploded);
    // Content in either list counts as authored and suppresses the load, so the file never
    // overwrites half of a hand-made setup.
    if (masks.empty() && bonusMasks.empty()) {
        MaskLevelTable table = LoadMaskLevels(maskLevelsPath);
        masks = std::move(table.masks);
        bonusMasks = std::move(table.bonusMasks);
    }
    if (masks.size() < 2) {
        Engine::Log::Error(Name(), ": PlayerPointController needs at least two mask levels, has ",
                           masks.size());
        // Replaces the whole level list, including a single authored level, but leaves bonusMasks
        // as they are.
        masks = LoadMaskLevels("").masks;
    }
}

void PlayerPointController::OnDestroy() {
    // These events are static and can outlive the controller, so a subscription left behind could
    // call into a destroyed object.
    RunnerUpgradeController::runnerUpgrade.Unsubscribe(this, &PlayerPointController::UpdateMask);
    MoneyBoxController::MoneyBoxExploded.Unsubscribe(this, &PlayerPointController::OnMoneyBoxExploded);
}

void PlayerPointController::OnMoneyBoxExploded(int money) {
    AddPoint(money);
}

PlayerMask* PlayerPointController::CurrentMask() const {
    return _currentMask.Get();
}
PriceTag* PlayerPointController::CurrentPriceTag() const {
    return priceTag.Get();
}

void PlayerPointController::Start() {
    // While this is set, ChangeMask swaps instantly even though UpdateMask asks for the animated
    // version, so no shrinking and growing models show at the start.
    _start = true;
    // A bonus mask created before Start already supplies model and value, so the start value must
    // not replace them.
    if (!_isBonusMask) {
        // Levels with equal prices keep their authored order; the walk from the top then picks the
        // last of them.
        std::stable_sort(masks.begin(), masks.end(),
                         [](const MaskData& a, const MaskData& b) { return a.maskPrice < b.maskPrice; });
        _sorted = true;
        CreateMask(0);
        // The 0 selects the direct label update in UpdateMask instead of the pulse.
        UpdateMask(RunnerUpgradeType::StartValue, 0.0f);
    }
    _start = false;
    EventManager::OnStartMaskPointChanged(totalPoint);
}

Engine::GameObject* PlayerPointController::CreateModel(const MaskData& data) {
    Engine::Transform* parent = maskParent ? maskParent->transform : transform;
    Engine::GameObject* model = BuildMaskModel(GetWorld(), parent, data.mask);
    model->transform->SetLocalEulerAngles(kMaskRotation);
    return model;
}

// An index outside masks is ignored. The last level has no successor, so listeners of pointChanged
// receive 0 as the next threshold.
void PlayerPointController::CreateMask(int index) {
    if (index < 0 || index >= static_cast<int>(masks.size())) return;
    if (index > 0) oldMaskPoint = masks[index - 1].maskPrice;
    const bool hasNext = index + 1 < static_cast<int>(masks.size());
    if (hasNext) nextMaskPoint = masks[index + 1].maskPrice;
    Engine::GameObject* model = CreateModel(masks[index]);
    _currentMask = model->GetComponent<PlayerMask>();
    priceTag = _currentMask ? _currentMask->priceTag : Engine::Ref<PriceTag>();
    if (priceTag) priceTag->SetPrice(masks[index].maskPrice);
    pointChanged.Raise(oldMaskPoint, masks[index].maskPrice, hasNext ? masks[index + 1].maskPrice : 0.0f);
}

void PlayerPointController::UpdateMask(RunnerUpgradeType type, float value) {
    if (type != RunnerUpgradeType::StartValue || _isBonusMask) return;
    // Makes ChangeMask animate the swap; it is cleared below so that later gates and pickups swap
    // instantly.
    _isUpdate = true;
    totalPoint =
        std::max(0.0f, startValue * RunnerUpgradeController::Percentage(RunnerUpgradeType::StartValue));
    const bool changed = CheckMask();
    // An animated swap starts the new model at scale 0, and a pulse multiplies the current scale,
    // so a changed mask gets the plain update instead.
    if (value == 0.0f || changed)
        UpdatePriceTag(totalPoint);
    else
        PulseThenUpdate(1.25f);
    EventManager::OnStartMaskPointChanged(totalPoint);
    if (upgradeParticle) upgradeParticle->Play();
    _isUpdate = false;
    if (_currentMask) maskCreated.Raise(_currentMask->maskID);
}

// The surface change goes onto the held model before any level check, so that an instant swap can
// pass it on through Inherit. The label is updated last, when value, thresholds and model all
// belong together.
void PlayerPointController::HandleGateOperation(const GateOperation& op) {
    const float before = totalPoint;
    float value = GateArithmetic(
        totalPoint, op.operationType, op.currentValue,
        op.operationType == OperationType::Accessory ? GetWorld().random.Range(1.2f, 1.5f) : 1.0f);
    if (PlayerMask* mask = _currentMask.Get()) {
        switch (op.operationType) {
            case OperationType::Golden:
                mask->SetGolden();
                break;
            case OperationType::Rainbow:
                mask->SetRainbow();
                break;
            case OperationType::Diamond:
                mask->AddDiamond();
                break;
            case OperationType::Silver:
                mask->SetSilver();
                break;
            default:
                break;
        }
    }
    if (op.operationType == OperationType::Accessory && _bonusMaskController)
        _bonusMaskController->AddAccessory(static_cast<int>(op.value));
    if (IsFireOperation(op.operationType)) operationActivated.Raise(op.operationType, op.currentValue);
    const bool special = IsSpecialOperation(op.operationType);
    totalPoint = std::max(0.0f, value);
    // Measured after the clamp: a Decrease gate at value 0 gives a delta of 0 and therefore no
    // feedback.
    const float delta = totalPoint - before;
    if (delta != 0.0f && feedbackController) {
        if (delta >= 0.0f)
            feedbackController->ShowPositiveFeedback();
        else
            feedbackController->ShowNegativeFeedback();
    }
    EventManager::OnMaskPointChanged(totalPoint);
    // A special gate short-circuits CheckMask, so the model that just received its surface or
    // accessory stays in hand even if the new value reaches another level.
    if (special || CheckMask()) {
        LevelChangeSpin();
        Cue(delta > 0.0f ? UI::AudioType::MaskLvlUp : UI::AudioType::MaskLvlDown);
    } else if (GetWorld().random.Range(0, 2) == 1) {
        PlayAnim(delta >= 0.0f ? "Anim1" : "Anim2");
    } else if (delta >= 0.0f) {
        if (PlayerMask* mask = _currentMask.Get()) {
            glm::vec3 e = mask->transform->LocalEulerAngles();
            // Adding 360 degrees ends the turn in the orientation it started from.
            Engine::DOLocalRotate(mask->transform, e + glm::vec3(0, 360, 0), 0.4f,
                                  Engine::RotateMode::FastBeyond360);
        }
    } else {
        PlayAnim("Anim2");
    }
    UpdatePriceTag(totalPoint);
}

void PlayerPointController::AddPoint(int point) {
    totalPoint = std::max(0.0f, totalPoint + static_cast<float>(point));
    EventManager::OnMaskPointChanged(totalPoint);
    // After a level change the label is set at once on the new model; otherwise it waits until the
    // pulse has finished.
    if (CheckMask()) {
        LevelChangeSpin();
        Cue(UI::AudioType::MaskLvlUp);
        UpdatePriceTag(totalPoint);
    } else {
        PulseThenUpdate(1.2f);
    }
}

void PlayerPointController::RemovePoint(float amount) {
    totalPoint = std::max(0.0f, totalPoint - amount);
    if (amount != 0.0f && feedbackController) feedbackController->ShowNegativeFeedback();
    EventManager::OnMaskPointChanged(totalPoint);
    const bool changed = CheckMask();
    // Drawn even when the level stays the same, so the random sequence advances equally in both
    // cases.
    const int axis = GetWorld().random.Range(0, 2);
    if (changed) {
        if (PlayerMask* mask = _currentMask.Get()) {
            glm::vec3 e = mask->transform->LocalEulerAngles();
            Engine::DOLocalRotate(mask->transform,
                                  e + (axis == 1 ? glm::vec3(0, 360, 0) : glm::vec3(360, 0, 0)), 0.4f,
                                  Engine::RotateMode::FastBeyond360);
        }
        // A negative amount adds to the value, hence the case for the rising sound.
        Cue(amount < 0.0f ? UI::AudioType::MaskLvlUp : UI::AudioType::MaskLvlDown);
    } else {
        PlayAnim("Anim2");
    }
    UpdatePriceTag(totalPoint);
}

// With value 100, percent 0.1 and min 20, the 10 is lifted to 20 and 80 remain. With value 15 the
// amount is also 20, more than is there, and RemovePoint stops at 0.
void PlayerPointController::RemovePointPercent(float percent, int min) {
    float amount = totalPoint * percent;
    const float lo = static_cast<float>(min);
    if (amount < lo)
        amount = lo;
    else if (amount > totalPoint)
        amount = totalPoint;
    RemovePoint(amount);
}

// Applies the same rule as CheckMask without touching thresholds or model. It needs ascending
// prices and also returns 0 for an empty list, so check the size before indexing with the result.
int PlayerPointController::LevelIndexFor(float value) const {
    for (int i = static_cast<int>(masks.size()) - 1; i >= 0; --i)
        if (masks[i].maskPrice <= value) return i;
    return 0;
}

// Narrows the thresholds on the way down. With prices 0, 100, 300 and 1000 and a value of 150, the
// steps past 1000 and 300 leave oldMaskPoint at 100 and nextMaskPoint at 300, and then the level
// priced 100 is chosen.
bool PlayerPointController::CheckMask() {
    if (_isBonusMask || masks.empty()) return false;
    for (int i = static_cast<int>(masks.size()) - 1; i >= 0; --i) {
        if (masks[i].maskPrice <= totalPoint) return ChangeMask(masks[i]);
        if (i > 0) oldMaskPoint = masks[i - 1].maskPrice;
        nextMaskPoint = masks[i].maskPrice;
    }
    // Reached when the value is below every price. The last step left the first price in
    // nextMaskPoint, so it moves to the second level while the first model is shown.
    if (masks.size() > 1) nextMaskPoint = masks[1].maskPrice;
    return ChangeMask(masks[0]);
}

// Levels are compared by maskID, so reaching the level already shown, or one sharing its model ID,
// reports no change and builds nothing.
bool PlayerPointController::ChangeMask(const MaskData& data) {
    PlayerMask* old = _currentMask.Get();
    if (_isBonusMask || (old && old->maskID == data.mask.maskID)) return false;
    const bool instant = !_isUpdate || _start;
    if (instant) {
        // Listeners run while _currentMask still refers to the outgoing model.
        maskChanged.Raise();
        Engine::GameObject* model = CreateModel(data);
        PlayerMask* created = model->GetComponent<PlayerMask>();
        // Must come before Destroy, since the state is read from the old mask.
        if (old && created) created->Inherit(*old);
        if (old) GetWorld().Destroy(old->gameObject);
        _currentMask = created;
    } else {
        if (old) {
            // Tweens still running on the old model, such as the price scale, would compete with
            // the shrink.
            Engine::DOKill(old->transform);
            // By the time the shrink ends, _currentMask refers to the new model, so the callback
            // holds on to the old object itself.
            Engine::GameObject* oldObject = old->gameObject;
            Engine::DOScale(old->transform, 0.0f, 0.5f).OnComplete([oldObject, this] {
                GetWorld().Destroy(oldObject);
            });
        }
        Engine::GameObject* model = CreateModel(data);
        // The new model pops in over a ring of light spreading around it.
        model->transform->SetLocalScale(glm::vec3(0.0f));
        Engine::DOScale(model->transform, 1.0f, 0.5f).SetEase(Engine::Ease::OutBack);
        if (ParticlePoolController* effects = ParticlePoolController::Current())
            effects->Play(data.maskPrice >= _currentMaskPrice
                              ? ParticlePoolController::EffectType::MaskLevelUp
                              : ParticlePoolController::EffectType::MaskLevelDown,
                          model->transform->Position());
        Engine::DOLocalRotate(model->transform, kMaskRotation + glm::vec3(0, 360, 0), 0.4f,
                              Engine::RotateMode::FastBeyond360);
        _currentMask = model->GetComponent<PlayerMask>();
    }
    // The label belongs to the model, so this reference has to be renewed with each swap.
    priceTag = _currentMask ? _currentMask->priceTag : Engine::Ref<PriceTag>();
    // Set last because the effect choice above compares the new price with the previous one.
    _currentMaskPrice = data.maskPrice;
    return true;
}

void PlayerPointController::UpdatePriceTag(float value) {
    if (priceTag) priceTag->SetPrice(value);
    pointChanged.Raise(oldMaskPoint, value, nextMaskPoint);
    PlayerMask* mask = _currentMask.Get();
    if (!mask) return;
    // Scales the mask from 0.8 at the lower threshold to 1.2 at the next: with thresholds 100 and
    // 300, a value of 150 is a quarter of the way and gives 0.9. An empty range falls back to 1.
    const float range = nextMaskPoint - oldMaskPoint;
    const float target =
        range > 0.0f ? 0.8f + 0.4f * std::clamp((value - oldMaskPoint) / range, 0.0f, 1.0f) : 1.0f;
    Engine::DOScale(mask->transform, target, 0.2f).SetEase(Engine::Ease::OutBack);
}

void PlayerPointController::LevelChangeSpin() {
    PlayerMask* mask = _currentMask.Get();
    if (!mask) return;
    const bool up = GetWorld().random.Range(0, 2) == 1;
    glm::vec3 e = mask->transform->LocalEulerAngles();
    Engine::DOLocalRotate(mask->transform, e + (up ? glm::vec3(0, 360, 0) : glm::vec3(360, 0, 0)), 0.4f,
                          Engine::RotateMode::FastBeyond360);
}

void PlayerPointController::PulseThenUpdate(float factor) {
    PlayerMask* mask = _currentMask.Get();
    if (!mask) {
        UpdatePriceTag(totalPoint);
        return;
    }
    const glm::vec3 scale = mask->transform->LocalScale();
    // Two yoyo loops swell the mask and bring it back in about 0.2 seconds. The callback reads
    // totalPoint only then, so points gained during the pulse are included in the label.
    Engine::DOScale(mask->transform, scale * factor, 0.1f)
        .SetLoops(2, Engine::LoopType::Yoyo)
        .SetEase(Engine::Ease::Linear)
        .OnComplete([this] { UpdatePriceTag(totalPoint); });
}

// Moves the parent rather than the mask, which leaves the mask's own spin and scale tweens
// undisturbed. Without maskParent only the state name is stored; there is no fallback to the
// character's transform, as that would shift the whole character.
void PlayerPointController::PlayAnim(const char* state) {
    animatorState = state;
    Engine::Transform* parent = maskParent ? maskParent->transform : nullptr;
    if (!parent) return;
    const glm::vec3 rest = parent->LocalPosition();
    const glm::vec3 offset = animatorState == "Anim1" ? glm::vec3(0, 0.15f, 0) : glm::vec3(0, -0.12f, -0.05f);
    Engine::DOLocalMove(parent, rest + offset, 0.12f).SetLoops(2, Engine::LoopType::Yoyo);
}

// An unknown ID leaves everything unchanged. Otherwise the value is replaced by the bonus mask's
// price, not added to it, and the old mask's surface state is not inherited.
void PlayerPointController::CreateBonusMaskWithID(int bonusMaskID) {
    auto it = std::find_if(bonusMasks.begin(), bonusMasks.end(),
                           [&](const MaskData& d) { return d.mask.maskID == bonusMaskID; });
    if (it == bonusMasks.end()) return;
    maskChanged.Raise();
    Engine::GameObject* model = CreateModel(*it);
    _isBonusMask = true;
    PlayerMask* created = model->GetComponent<PlayerMask>();
    priceTag = created ? created->priceTag : Engine::Ref<PriceTag>();
    if (PlayerMask* old = _currentMask.Get()) GetWorld().Destroy(old->gameObject);
    _currentMask = created;
    // Assigned only here, so Accessory gates add an accessory only while a bonus mask with this
    // component is held.
    _bonusMaskController = model->GetComponent<BonusMaskController>();
    totalPoint = it->maskPrice;
    UpdatePriceTag(totalPoint);
    maskCreated.Raise(bonusMaskID);
}

}  // namespace Game

// masks and bonusMasks are not registered, so they come from maskLevelsPath unless code fills them
// before Awake.
MM_REFLECT(Game::PlayerPointController, "PlayerPointController") {
    using C = Game::PlayerPointController;
    type.Base<Game::PlayerPointControllerBase>()
        .Field("feedbackController", &C::feedbackController)
        .Field("maskParent", &C::maskParent)
        .Field("maskLevelsPath", &C::maskLevelsPath)
        .Field("totalPoint", &C::totalPoint)
        .Field("startValue", &C::startValue);
}
