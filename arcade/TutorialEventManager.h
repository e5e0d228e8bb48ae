#pragma once
// The arcade tutorial's own event hub: static events that the factory raises and the tutorial steps, the
// tutorial card, the guide line, the HUD and the upgrade rows listen to. Reset when the World ends.

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "game/GameTypes.h"

namespace ArcadeIdle::Scripts::Managers {

/// What a tutorial card shows: its text, the count to reach and the arcade money paid when it is done.
struct TutorialInfo {
    std::string info;
    int amount = 1;
    int reward = 0;
};

class TutorialEventManager {
public:
    TutorialEventManager() = delete;

    /// The kind of a grouped upgrade (the values of Upgradeable::ArcadeUpgradeType).
    using UpgradeKind = int32_t;

    /// A step's start condition was met (its id).
    static Engine::Event<int> TutorialStartConditionMet;
    /// A carried pile accepted an item of this kind.
    static Engine::Event<Game::CollectableType> CollectableCollected;
    /// The guide line should point at this world position.
    static Engine::Event<glm::vec3> TutorialTargetSet;
    /// A step's card should show (its info and id).
    static Engine::Event<const TutorialInfo&, int> TutorialStarted;
    /// A counting step progressed: completed of max.
    static Engine::Event<float, float> TutorialUpdated;
    /// A step is done (its id).
    static Engine::Event<int> TutorialFinished;
    /// A step's progress as a fraction, set at once.
    static Engine::Event<float> TutorialPercentChanged;
    /// The HUD's upgrade button was pressed while it was highlighted.
    static Engine::Event<> UpgradeButtonClicked;
    /// The upgrade rows of this grouped kind become free until UpgradeTutorialStopped.
    static Engine::Event<UpgradeKind> UpgradeTutorialStarted;
    /// The free upgrade of this grouped kind is over.
    static Engine::Event<UpgradeKind> UpgradeTutorialStopped;

    static void OnTutorialStartConditionMet(int id);
    static void OnCollectableCollected(Game::CollectableType collectableType);
    static void OnTutorialTargetSet(const glm::vec3& position);
    static void OnTutorialStarted(const TutorialInfo& info, int id);
    static void OnTutorialUpdated(float completed, float max);
    static void OnTutorialFinished(int id);
    static void OnTutorialPercentChanged(float percent);
    static void OnUpgradeButtonClicked();
    static void OnUpgradeTutorialStarted(UpgradeKind kind);
    static void OnUpgradeTutorialStopped(UpgradeKind kind);
};

}  // namespace ArcadeIdle::Scripts::Managers
