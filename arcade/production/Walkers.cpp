// Walking on the navigation mesh and the porters that do it.

#include <cmath>

#include <glm/geometric.hpp>

#include "arcade/BonusItemDataContainer.h"
#include "arcade/Collectable.h"
#include "arcade/PlayerStack.h"
#include "arcade/bonus/CarrierBonus.h"
#include "arcade/production/Carrier.h"
#include "arcade/production/CarrierAnimationController.h"
#include "arcade/production/NavmeshMover.h"
#include "arcade/stacks/StackBase.h"
#include "engine/anim/Animator.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/Tween.h"
#include "game/EventManager.h"

MM_REFLECT(ArcadeIdle::Scripts::NavmeshMover, "NavmeshMover") {
    using T = ArcadeIdle::Scripts::NavmeshMover;
    // The target and the turn flag belong to one walk and are set by StartMove, so they are not
    // saved.
    type.Base<Engine::Component>()
        .Field("target", &T::target, Engine::FieldNotSaved)
        .Field("navMeshAgent", &T::navMeshAgent)
        .Field("setRotation", &T::setRotation, Engine::FieldNotSaved);
}
MM_REFLECT(ArcadeIdle::Scripts::Carrier, "Carrier") {
    using T = ArcadeIdle::Scripts::Carrier;
    type.Base<Engine::Component>()
        .Field("navmeshMover", &T::navmeshMover)
        .Field("carrierStack", &T::carrierStack)
        .Field("ID", &T::ID)
        .Field("carryCount", &T::carryCount)
        .Field("inputStack", &T::inputStack)
        .Field("outputStacks", &T::outputStacks)
        .Field("activeOnStart", &T::activeOnStart)
        .Field("targetLimit", &T::targetLimit);
}
MM_REFLECT(ArcadeIdle::Scripts::CarrierAnimationController, "CarrierAnimationController") {
    using T = ArcadeIdle::Scripts::CarrierAnimationController;
    type.Base<Engine::Component>()
        .Field("animator", &T::animator)
        .Field("playerController", &T::playerController)
        .Field("playerStack", &T::playerStack);
}

namespace ArcadeIdle::Scripts {

// ---------------------------------------------------------------- NavmeshMover

void NavmeshMover::Begin(std::function<void()> callback) {
    // A walk that is replaced before it ends still runs its callback, so whoever waits for it is
    // not left hanging. A customer sent up the queue while still walking in depends on this: its
    // first callback sets isWaitSalesman, which Customer::Move does not. The member is cleared
    // before the call so that a walk started from inside the callback cannot run it a second time.
    if (_isMoving && OnMoveFinishedCallBack) {
        std::function<void()> earlier = std::move(OnMoveFinishedCallBack);
        OnMoveFinishedCallBack = nullptr;
        earlier();
    }
    OnMoveStarted.Raise();
    _isMoving = true;
    // Update tests for arrival only while _isMoveState is set, and the delayed call below sets it
    // after 0.25 s. Even a walk to the spot where the walker already stands therefore takes at
    // least that long.
    _isMoveState = false;
    OnMoveFinishedCallBack = std::move(callback);
    // Left running, that turn would complete into FinishMove and end the new walk early.
    Engine::DOKill(transform);  // a pending turn of an earlier arrival
    Engine::Ref<NavmeshMover> self(this);
    Engine::DOVirtual::DelayedCall(
        0.25f,
        [self] {
            if (NavmeshMover* m = self.Get(); m && m->_isMoving) m->_isMoveState = true;
        },
        this);
}

void NavmeshMover::StartMove(Engine::Transform* destination, std::function<void()> callback) {
    Engine::NavMeshAgent* agent = navMeshAgent.Get();
    if (agent && agent->IsOnNavMesh()) agent->isStopped = false;
    // Begin comes before the new target is stored because it may run the previous walk's callback,
    // which can start a walk of its own. Setting the target and destination afterwards lets this
    // call win.
    Begin(std::move(callback));
    target = destination;
    if (agent && destination) {
        agent->SetDestination(destination->Position());
        agent->updateRotation = true;
    }
    // On arrival the walker also turns to the destination's rotation.
    setRotation = true;
}

void NavmeshMover::StartMove(const glm::vec3& position, std::function<void()> callback) {
    Begin(std::move(callback));
    // A bare position has no rotation to take on, so the walk finishes without the closing turn.
    target = {};
    if (Engine::NavMeshAgent* agent = navMeshAgent.Get()) {
        agent->SetDestination(position);
        agent->updateRotation = true;
    }
    setRotation = false;
}

// StartMove gives the agent a position, not the transform, so a target that moves during the walk
// is followed only when this is called.
void NavmeshMover::UpdateTarget() {
    Engine::Transform* t = target.Get();
    if (Engine::NavMeshAgent* agent = navMeshAgent.Get(); agent && t) agent->SetDestination(t->Position());
}

void NavmeshMover::Update() {
    Engine::NavMeshAgent* agent = navMeshAgent.Get();
    if (!_isMoveState || !agent) return;
    const float d = glm::distance(transform->Position(), agent->Destination());
    if (d > 0.1f && !_isMoving) {
        _isMoving = true;
    } else if (d < 0.25f && _isMoving) {
        // Cleared first so that the arrival is handled once: Update returns early while the turn
        // below is running. _isMoving stays true until the turn ends, so a walk started during the
        // turn still runs this walk's callback from Begin.
        _isMoveState = false;
        Engine::Transform* t = target.Get();
        if (!setRotation || !t) {
            FinishMove();
            return;
        }
        // The agent must stop steering the rotation, or it would work against the turn. The next
        // StartMove switches it back on.
        agent->updateRotation = false;
        Engine::Ref<NavmeshMover> self(this);
        Engine::DORotateQuaternion(transform, t->Rotation(), 0.25f).OnComplete([self] {
            if (NavmeshMover* m = self.Get()) m->FinishMove();
        });
    }
}

void NavmeshMover::FinishMove() {
    // The state is reset and the callback moved out before it is called, because callbacks often
    // start the next walk, as Carrier::SendCollectable does. Resetting afterwards would wipe out
    // that new walk. OnMoveEnd is raised last, so its listeners may hear it after the
    // OnMoveStarted of the following walk.
    _isMoving = false;
    _isMoveState = false;
    std::function<void()> callback = std::move(OnMoveFinishedCallBack);
    OnMoveFinishedCallBack = nullptr;
    if (callback) callback();
    OnMoveEnd.Raise();
}

// ---------------------------------------------------------------- Carrier

void Carrier::Awake() {
    // A porter that is active from the start ignores bonuses. The others subscribe before hiding
    // themselves, and Activate relies on the event reaching them while they are inactive.
    if (activeOnStart) return;
    Game::EventManager::ActivateBonus.Subscribe(this, &Carrier::Activate);
    Game::EventManager::DeactivateBonus.Subscribe(this, &Carrier::Deactivate);
    gameObject->SetActive(false);
}

void Carrier::Start() {
    // Show may already have sent the porter off before Start runs; a second StartMove would
    // restart that walk.
    if (carrierState == CarrierState::None) StartMove();
}

bool Carrier::Selected(Game::BonusItemType type) const {
    // Every bonus porter hears the same event, and the bonus's current ID picks the one that
    // answers.
    return !activeOnStart && type == Game::BonusItemType::Carrier && BonusItems::CarrierBonus::ID == ID;
}

void Carrier::Activate(Game::BonusItemType type, const Game::BonusItemDataContainer&) {
    if (Selected(type)) Show();
}

void Carrier::Deactivate(Game::BonusItemType type) {
    if (Selected(type)) Hide();
}

void Carrier::Show() {
    gameObject->SetActive(true);
    StartMove();
}

void Carrier::Hide() {
    carrierState = CarrierState::None;
    // The walk under way is abandoned: its arrival must not run when the porter is shown again.
    if (NavmeshMover* mover = navmeshMover.Get()) mover->OnMoveFinishedCallBack = nullptr;
    gameObject->SetActive(false);
}

const char* Carrier::StateName() const {
    switch (carrierState) {
        case CarrierState::WaitingInput:
            return "WaitingInput";
        case CarrierState::GoToInput:
            return "GoToInput";
        case CarrierState::GotoOutput:
            return "GotoOutput";
        default:
            return "None";
    }
}

void Carrier::StartMove() {
    NavmeshMover* mover = navmeshMover.Get();
    Stack::StackBase* source = inputStack.Get();
    if (!mover || !source) return;
    carrierState = CarrierState::GoToInput;
    Engine::Ref<Carrier> self(this);
    // The callback looks the porter up again when it runs, so one destroyed during the walk is
    // skipped.
    mover->StartMove(source->GetPoint(), [self] {
        if (Carrier* c = self.Get()) c->GetCollectable();
    });
    OnMoveSpeedChanged.Raise(1.0f);
}

void Carrier::Update() {
    // GetCollectable takes at most one item per call, so loading goes on here frame by frame. With
    // carryCount 3, the arrival takes the first item and the next two updates take the others,
    // after which the porter leaves.
    if (carrierState == CarrierState::WaitingInput) GetCollectable();
}

void Carrier::GetCollectable() {
    Stack::StackBase* source = inputStack.Get();
    Stack::PlayerStack* carried = carrierStack.Get();
    NavmeshMover* mover = navmeshMover.Get();
    const Stack::StackBase* best = FindBestOutputStack();
    // A targetLimit of 0 or less means no limit. Otherwise the load already carried counts as
    // delivered: with a limit of 10 and 7 items on the pile, a porter carrying 2 may take one more
    // (9 < 10), but one carrying 3 waits.
    const bool room =
        targetLimit <= 0 || !best || best->GetCount() + (carried ? carried->GetCount() : 0) < targetLimit;
    if (source && carried && mover && room && source->HasCollectable() && carried->HasSpace()) {
        if (Stack::Collectable* item = source->RemoveCollectable()) carried->AddCollectable(item);
        // The choice is made again after loading and then kept. SendCollectable unloads here even
        // if another pile becomes emptier during the walk.
        outputStack = FindBestOutputStack();
        Stack::StackBase* to = outputStack.Get();
        if (to && carried->GetCount() >= carryCount) {
            Engine::Ref<Carrier> self(this);
            mover->StartMove(to->GetPoint(), [self] {
                if (Carrier* c = self.Get()) c->SendCollectable();
            });
            OnMoveSpeedChanged.Raise(1.0f);
            carrierState = CarrierState::GotoOutput;
            return;
        }
    }
    carrierState = CarrierState::WaitingInput;
    OnMoveSpeedChanged.Raise(0.0f);
}

// Picks the active pile with the fewest items; on a tie the earlier one wins, so counts of 4, 2
// and 2 give the second pile. When no pile qualifies, because all are inactive or hold 999 or
// more, the last listed one is returned. Only an empty list, or an empty last reference in that
// fallback, gives null.
Stack::StackBase* Carrier::FindBestOutputStack() const {
    if (outputStacks.empty()) return nullptr;
    Stack::StackBase* best = outputStacks.back().Get();
    int bound = 999;
    for (const Engine::Ref<Stack::StackBase>& ref : outputStacks) {
        Stack::StackBase* pile = ref.Get();
        if (!pile || !pile->gameObject->ActiveInHierarchy() || pile->GetCount() >= bound) continue;
        best = pile;
        bound = pile->GetCount();
    }
    return best;
}

void Carrier::SendCollectable() {
    Stack::PlayerStack* carried = carrierStack.Get();
    Stack::StackBase* to = outputStack.Get();
    // Unloads from the top of the load down. The loop relies on RemoveLast shrinking the carried
    // count on each pass.
    while (carried && to && carried->GetCount() > 0)
        if (Stack::Collectable* item = carried->RemoveLast()) to->AddCollectable(item);
    ++_deliveries;
    // Closes the round: the porter heads back to the input pile.
    StartMove();
}

// ---------------------------------------------------------------- CarrierAnimationController

namespace {
const int kMoveSpeed = Engine::Animator::StringToHash("MoveSpeed");
const int kCarry = Engine::Animator::StringToHash("Carry");
}  // namespace

void CarrierAnimationController::Awake() {
    if (Carrier* carrier = playerController.Get())
        carrier->OnMoveSpeedChanged.Subscribe(this, &CarrierAnimationController::OnMoveSpeed);
    if (Stack::PlayerStack* stack = playerStack.Get())
        stack->stackCountChanged.Subscribe(this, &CarrierAnimationController::OnCount);
}

// Shared with the salesman's animation. Speeds of 0.5 and above already give the full value of 1,
// while 0.3 gives 0.6.
void ShowWalkerSpeed(Engine::Animator* animator, float speed) {
    if (animator) animator->SetFloat(kMoveSpeed, std::clamp(2.0f * speed, 0.0f, 1.0f));
}

void ShowWalkerCarrying(Engine::Animator* animator, int count) {
    if (!animator) return;
    // The flag and the weight of layer 1 switch together, so that layer has no influence while
    // nothing is carried.
    animator->SetBool(kCarry, count > 0);
    animator->SetLayerWeight(1, count > 0 ? 1.0f : 0.0f);
}

void CarrierAnimationController::OnMoveSpeed(float speed) {
    ShowWalkerSpeed(animator.Get(), speed);
}

void CarrierAnimationController::OnCount(int count) {
    ShowWalkerCarrying(animator.Get(), count);
}

}  // namespace ArcadeIdle::Scripts
