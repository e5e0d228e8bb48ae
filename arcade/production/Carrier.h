#pragma once
// A porter that walks between piles on the navigation mesh: it loads `carryCount` items from its source
// pile one per frame (standing idle while the source is empty or its targets are full), walks to the
// least filled active target pile, unloads everything there and walks back. The factory's own porters
// work from the start (`activeOnStart`); the others are bonus porters: hidden until a carrier bonus that
// selects their ID is granted (ActivateBonus), hidden again when it ends (DeactivateBonus).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/GameTypes.h"

namespace Game {
struct BonusItemDataContainer;
}

namespace ArcadeIdle::Scripts::Stack {
class PlayerStack;
class StackBase;
}  // namespace ArcadeIdle::Scripts::Stack

namespace ArcadeIdle::Scripts {

class NavmeshMover;

class Carrier : public Engine::Component {
public:
    enum class CarrierState : int32_t { None = 0, WaitingInput = 1, GoToInput = 2, GotoOutput = 3 };

    /// Its walking.
    Engine::Ref<NavmeshMover> navmeshMover;
    /// What it carries.
    Engine::Ref<Stack::PlayerStack> carrierStack;
    /// Which carrier bonus shows it.
    int ID = 0;
    /// Load size (within the carried pile's capacity).
    int carryCount = 3;
    /// The source pile.
    Engine::Ref<Stack::StackBase> inputStack;
    /// The candidate target piles.
    std::vector<Engine::Ref<Stack::StackBase>> outputStacks;
    /// What it does now.
    CarrierState carrierState = CarrierState::None;
    /// 1 while walking, 0 while waiting.
    Engine::Event<float> OnMoveSpeedChanged;
    /// The chosen target.
    Engine::Ref<Stack::StackBase> outputStack;
    /// Works from the scene's start instead of waiting hidden.
    bool activeOnStart = false;
    /// A porter that works for good keeps its target from growing without end: it loads nothing while
    /// the least filled target and its load would reach this many items (0: no limit).
    int targetLimit = 0;

    /// Shows the carrier and starts its round.
    void Show();
    /// Hides it; what it carries stays with it.
    void Hide();
    /// Bus ActivateBonus: a carrier bonus that selects this porter (CarrierBonus::ID) shows it.
    void Activate(Game::BonusItemType type, const Game::BonusItemDataContainer& data);
    /// Bus DeactivateBonus: the carrier bonus ended; the selected porter hides (keeping what it carries).
    void Deactivate(Game::BonusItemType type);
    /// Walks to the source.
    void StartMove();
    /// Loads one item (on arrival and every frame while waiting).
    void GetCollectable();
    /// Unloads everything onto the target and starts the next round.
    void SendCollectable();
    /// The active pile with the fewest items (the earliest on ties; the last when none qualifies).
    Stack::StackBase* FindBestOutputStack() const;
    /// Does nothing.
    void StopMove() {}
    /// Rounds delivered since the scene was created.
    int Deliveries() const { return _deliveries; }
    /// The state's name, for the console.
    const char* StateName() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool Selected(Game::BonusItemType type) const;

    int _deliveries = 0;
};

}  // namespace ArcadeIdle::Scripts
