/*
 * Defines the tutorial's static events and the thin functions that raise them, so senders and
 * listeners need only this class and not each other. Each function passes its arguments on
 * unchanged and keeps no state, so an event reaches its subscribers as of that moment and is not
 * stored for later ones.
 */
#include "arcade/TutorialEventManager.h"

#include "engine/core/StaticState.h"

namespace ArcadeIdle::Scripts::Managers {

Engine::Event<int> TutorialEventManager::TutorialStartConditionMet;
Engine::Event<Game::CollectableType> TutorialEventManager::CollectableCollected;
Engine::Event<glm::vec3> TutorialEventManager::TutorialTargetSet;
Engine::Event<const TutorialInfo&, int> TutorialEventManager::TutorialStarted;
Engine::Event<float, float> TutorialEventManager::TutorialUpdated;
Engine::Event<int> TutorialEventManager::TutorialFinished;
Engine::Event<float> TutorialEventManager::TutorialPercentChanged;
Engine::Event<> TutorialEventManager::UpgradeButtonClicked;
Engine::Event<TutorialEventManager::UpgradeKind> TutorialEventManager::UpgradeTutorialStarted;
Engine::Event<TutorialEventManager::UpgradeKind> TutorialEventManager::UpgradeTutorialStopped;
// Static events outlive a World, so each one defined above is also listed here; a new event needs
// both lines.
MM_STATIC_RESET(TutorialEventManager::TutorialStartConditionMet);
MM_STATIC_RESET(TutorialEventManager::CollectableCollected);
MM_STATIC_RESET(TutorialEventManager::TutorialTargetSet);
MM_STATIC_RESET(TutorialEventManager::TutorialStarted);
MM_STATIC_RESET(TutorialEventManager::TutorialUpdated);
MM_STATIC_RESET(TutorialEventManager::TutorialFinished);
MM_STATIC_RESET(TutorialEventManager::TutorialPercentChanged);
MM_STATIC_RESET(TutorialEventManager::UpgradeButtonClicked);
MM_STATIC_RESET(TutorialEventManager::UpgradeTutorialStarted);
MM_STATIC_RESET(TutorialEventManager::UpgradeTutorialStopped);

void TutorialEventManager::OnTutorialStartConditionMet(int id) {
    TutorialStartConditionMet.Raise(id);
}
// PlayerStack calls this for accepted items only. An ordinary item is announced before it joins
// the pile, so a listener reading the count still sees the old number; money is announced once its
// flight has been set up.
void TutorialEventManager::OnCollectableCollected(Game::CollectableType collectableType) {
    CollectableCollected.Raise(collectableType);
}
void TutorialEventManager::OnTutorialTargetSet(const glm::vec3& position) {
    TutorialTargetSet.Raise(position);
}
// The info travels by reference, so a listener that needs it after the call should keep a copy.
void TutorialEventManager::OnTutorialStarted(const TutorialInfo& info, int id) {
    TutorialStarted.Raise(info, id);
}
void TutorialEventManager::OnTutorialUpdated(float completed, float max) {
    TutorialUpdated.Raise(completed, max);
}
void TutorialEventManager::OnTutorialFinished(int id) {
    TutorialFinished.Raise(id);
}
void TutorialEventManager::OnTutorialPercentChanged(float percent) {
    TutorialPercentChanged.Raise(percent);
}
void TutorialEventManager::OnUpgradeButtonClicked() {
    UpgradeButtonClicked.Raise();
}
void TutorialEventManager::OnUpgradeTutorialStarted(UpgradeKind kind) {
    UpgradeTutorialStarted.Raise(kind);
}
void TutorialEventManager::OnUpgradeTutorialStopped(UpgradeKind kind) {
    UpgradeTutorialStopped.Raise(kind);
}

}  // namespace ArcadeIdle::Scripts::Managers
