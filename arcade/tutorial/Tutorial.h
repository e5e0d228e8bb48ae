#pragma once
// One step of the factory's tutorial chain and the kinds of step the chain is authored from. A step is
// inert until the TutorialManager shows it (OnShow, then StartTutorial); once done it raises its own
// `tutorialFinished` (the next step listens and meets its condition) and then
// TutorialEventManager::TutorialFinished(ID), on which the manager pays the reward and moves on.
//
// A step's start condition is stored as the integer preference named after the step object's name
// (1 = met), so step objects need names unique in the whole store (the factory check holds to it). A
// step before the saved progress is `passed`: it never starts or finishes.

#include <functional>
#include <string>

#include "arcade/TutorialEventManager.h"
#include "arcade/upgrades/Upgradeable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/GameTypes.h"

namespace ArcadeIdle::Scripts::Stack {
class StackBase;
}
namespace ArcadeIdle::Scripts::ProductionLine {
class ProductionLineBase;
}
namespace ArcadeIdle::Scripts::UnlockSystem {
class UnlockItem;
}

namespace ArcadeIdle::Scripts {

class Tutorial : public Engine::Component {
public:
    /// The card's text, the count to reach and the reward.
    Managers::TutorialInfo tutorialInfo;
    /// Raised once when the step is done (before TutorialEventManager::TutorialFinished).
    Engine::Event<> tutorialFinished;
    /// Position in the manager's list (set by the manager).
    int ID = 0;
    /// How many steps to go back when the game resumes at this step.
    int backIndex = 0;
    /// The step may start (the authored default until a value is stored under the step's name).
    bool conditionMet = false;
    /// The step whose completion meets this step's condition (may be empty).
    Engine::Ref<Tutorial> prevTutorial;
    /// Before the saved progress: never starts or finishes.
    bool passed = false;
    /// Guards against starting or finishing twice.
    bool started = false;
    bool finished = false;

    /// Stores 1 under the step's name and meets the condition.
    virtual void SetConditionMet();
    /// Activates the step's object and starts it.
    virtual void OnShow();
    /// Deactivates the step's object.
    virtual void OnHide();
    /// Nothing when passed or started; else marks it started and shows the card 0.85 s later.
    virtual void StartTutorial();
    /// Nothing when passed or finished; else raises tutorialFinished, then TutorialFinished(ID).
    virtual void FinishTutorial();

    /// Where the guide line points while the step runs (null for steps off the floor).
    virtual Engine::Transform* Target() const { return nullptr; }
    /// The unlockable the step opens (null for other kinds).
    virtual UnlockSystem::UnlockItem* Unlockable() const { return nullptr; }
    /// Progress towards tutorialInfo.amount.
    virtual float Completed() const { return finished ? static_cast<float>(tutorialInfo.amount) : 0.0f; }
    /// What is wrong with the authored step ("" when it can run): a missing reference, a bad amount.
    virtual std::string Problem() const;

    /// Seconds between the start and the card.
    static constexpr float CardDelay = 0.85f;
    /// Real seconds after the start at which an unlock step finishes if its unlockable is already open.
    static constexpr float UnlockedCheckDelay = 1.0f;

    /// Reads the stored condition and chains to prevTutorial.
    void Awake() override;
    void OnDestroy() override;

protected:
    /// Raises TutorialTargetSet at `target`'s position (nothing without one).
    static void PointAt(const Engine::Transform* target);
    /// One counted event of a counting step: `collected` + 1, TutorialUpdated, and true once it reaches
    /// the amount.
    bool Count(int& collected);
    /// UnlockedCheckDelay real seconds later runs `finish` when `item` is unlocked by then or `noted` is
    /// set (an unlock the step saw before it started).
    Engine::Tween FinishIfUnlockedLater(UnlockSystem::UnlockItem* item, const bool& noted,
                                        std::function<void()> finish);
    /// "needs '<field>'" when `ref` is empty.
    template <class T>
    static std::string Needs(const Engine::Ref<T>& ref, const char* field) {
        return ref.Get() ? std::string() : std::string("needs '") + field + "'";
    }

    /// The pending card call of the base start.
    Engine::Tween _startCall;
};

/// Pick up `amount` items of `collectableType` (any pile, the player's own pick-ups only).
class CollectableTutorial : public Tutorial {
public:
    /// Where the guide line points.
    Engine::Ref<Engine::Transform> movePoint;
    /// The kind counted.
    Game::CollectableType collectableType = Game::CollectableType::Sample;
    /// Real seconds between the start and the counting (0: at once).
    float delay = 0.0f;
    /// Counted so far.
    int collected = 0;

    void StartTutorial() override;
    Engine::Transform* Target() const override { return movePoint.Get(); }
    float Completed() const override { return static_cast<float>(collected); }
    std::string Problem() const override;
    void OnDestroy() override;

private:
    void Begin();
    void OnCollected(Game::CollectableType type);
    Engine::Tween _delayCall;
};

/// The two pile steps: `amount` items counted on one event of `stackBase`.
class PileTutorial : public Tutorial {
public:
    /// The pile counted.
    Engine::Ref<Stack::StackBase> stackBase;
    /// Where the guide line points (the pile's pad).
    Engine::Ref<Engine::Transform> target;
    /// Counted so far.
    int collected = 0;

    void StartTutorial() override;
    Engine::Transform* Target() const override { return target.Get(); }
    float Completed() const override { return static_cast<float>(collected); }
    std::string Problem() const override;
    void OnDestroy() override;

protected:
    /// The pile's event that counts.
    virtual Engine::Event<>& Counted(Stack::StackBase& pile) const = 0;

private:
    void OnCounted();
};

/// Put `amount` items onto `stackBase` (its collectableAdded).
class TransferCollectableTutorial : public PileTutorial {
protected:
    Engine::Event<>& Counted(Stack::StackBase& pile) const override;
};

/// Take `amount` items from `stackBase` (its collectableRemoved).
class GetFromStackTutorial : public PileTutorial {
protected:
    Engine::Event<>& Counted(Stack::StackBase& pile) const override;
};

/// Run the machine: a product finished while the player stands at it (a worker's alone does not count).
class ProducerTutorial : public Tutorial {
public:
    /// The machine to run.
    Engine::Ref<ProductionLine::ProductionLineBase> productionLineBase;
    /// Where the guide line points (the machine's pad).
    Engine::Ref<Engine::Transform> target;

    void StartTutorial() override;
    Engine::Transform* Target() const override { return target.Get(); }
    std::string Problem() const override;
    void OnDestroy() override;

private:
    void OnProductionFinished(bool withPlayer);
};

/// Hold `amount` arcade money.
class EarnMoneyTutorial : public Tutorial {
public:
    void StartTutorial() override;
    float Completed() const override;
    void OnDestroy() override;

private:
    void Check();
    void OnEarned(Game::CurrencyType type, glm::vec2 position, int count, int amount);
    void OnSpent(Game::CurrencyType type, double amount);
    void Finish();
    void Unsubscribe();
    bool _isActive = false;
    bool _isFinished = false;
};

/// Open an unlockable (pay off its price).
class UnlockTutorial : public Tutorial {
public:
    /// Where the guide line points (the unlock pad, whose pointer plays).
    Engine::Ref<Engine::Transform> target;
    /// The unlockable to open.
    Engine::Ref<UnlockSystem::UnlockItem> unlockItem;

    void Awake() override;
    void StartTutorial() override;
    UnlockSystem::UnlockItem* Unlockable() const override;
    Engine::Transform* Target() const override { return target.Get(); }
    float Completed() const override;
    std::string Problem() const override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void OnUnlocked(bool isNormalUnlock);
    void OnPercent(float percent);
    Engine::Tween _cardCall;
    Engine::Tween _checkCall;
};

/// Open an unlockable, shown only once the balance covers its remaining price.
class UnlockTutorialGold : public Tutorial {
public:
    /// Where the guide line points (the unlock pad, whose pointer plays).
    Engine::Ref<Engine::Transform> target;
    /// The unlockable to open.
    Engine::Ref<UnlockSystem::UnlockItem> unlockItem;

    void SetConditionMet() override;
    void StartTutorial() override;
    UnlockSystem::UnlockItem* Unlockable() const override;
    Engine::Transform* Target() const override { return target.Get(); }
    float Completed() const override;
    std::string Problem() const override;
    /// True once the balance covers the unlockable's remaining price.
    bool Affordable() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Watch(bool on);
    void OnEarned(Game::CurrencyType type, glm::vec2 position, int count, int amount);
    void OnNoted(bool isNormalUnlock);
    void OnUnlocked(bool isNormalUnlock);
    void OnPercent(float percent);
    bool _isStarted = false;
    bool _finished = false;
    bool _watching = false;
    Engine::Tween _cardCall;
    Engine::Tween _checkCall;
};

/// Hire a worker: open the worker's unlockable, which stays hidden until the step's condition is met.
class UnlockWorkerTutorial : public Tutorial {
public:
    /// The worker's unlockable.
    Engine::Ref<UnlockSystem::UnlockItem> workerArea;
    /// Where the guide line points (the worker's unlock pad).
    Engine::Ref<Engine::Transform> target;

    void SetConditionMet() override;
    void StartTutorial() override;
    UnlockSystem::UnlockItem* Unlockable() const override;
    Engine::Transform* Target() const override { return target.Get(); }
    std::string Problem() const override;

    void Awake() override;
    /// Keeps the worker's unlockable hidden while the condition is not met (the unlock order may open it
    /// at any time before).
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnNoted(bool isNormalUnlock);
    void OnUnlocked(bool isNormalUnlock);
    bool _finished = false;
    bool _hidden = false;
    Engine::Tween _checkCall;
};

/// Press the HUD's upgrade button.
class OpenUpgradePanelTutorial : public Tutorial {
public:
    /// The step started: the HUD highlights its upgrade button.
    static Engine::Event<> OpenUpgradePanelTutorialStarted;

    void StartTutorial() override;
    void OnDestroy() override;

private:
    void OnClicked();
};

/// Buy an upgrade of `upgradeType` in the upgrade info panel (its row is free meanwhile).
class UpgradeTutorial : public Tutorial {
public:
    using ArcadeUpgradeType = ::ArcadeIdle::Upgrade::Scripts::Upgradeable::ArcadeUpgradeType;
    /// The kind offered for free and counted.
    ArcadeUpgradeType upgradeType = ArcadeUpgradeType::MoveSpeed;

    void StartTutorial() override;
    void OnDestroy() override;

private:
    void OnUpgraded(ArcadeUpgradeType type);
    Engine::Tween _listenCall;
};

}  // namespace ArcadeIdle::Scripts
