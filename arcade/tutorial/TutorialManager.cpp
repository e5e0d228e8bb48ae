/*
 * Drives a list of steps one at a time, using a static index and a single delayed call. Awake
 * settles the index and schedules a show; ShowCurrentTutorial then shows the step, skips it or
 * leaves the chain waiting. A finished step comes back through CheckFinish, which moves the index
 * and hands over to Advance. Advance schedules the next show, or sets a waiting state that Update
 * polls. Step IDs must equal list positions, because CheckFinish compares them with the index.
 */
#include "arcade/tutorial/TutorialManager.h"

#include <algorithm>

#include <glm/vec2.hpp>

#include "arcade/TutorialEventManager.h"
#include "arcade/tutorial/Tutorial.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/store/PreferenceStore.h"
#include "game/EventManager.h"
#include "game/PlayerPrefKeys.h"
#include "game/StoreTransaction.h"

MM_REFLECT(ArcadeIdle::Scripts::Managers::TutorialManager, "TutorialManager") {
    type.Base<Engine::Component>().Field("tutorials",
                                         &ArcadeIdle::Scripts::Managers::TutorialManager::tutorials);
}

namespace ArcadeIdle::Scripts::Managers {

int TutorialManager::unlockIndex = 0;
MM_STATIC_RESET(TutorialManager::unlockIndex);

const char* ToString(TutorialManager::TutorialState state) {
    switch (state) {
        case TutorialManager::TutorialState::None:
            return "None";
        case TutorialManager::TutorialState::Active:
            return "Active";
        case TutorialManager::TutorialState::WaitingCondition:
            return "WaitingCondition";
        case TutorialManager::TutorialState::Finished:
            return "Finished";
    }
    // Reached only for a value outside the four enumerators, such as one cast from an integer.
    return "None";
}

// Each check runs only while `problem` is still empty, so a step reports its first fault alone.
// ShowCurrentTutorial skips on the step's own Problem(), not on the chain checks made here.
std::vector<std::string> TutorialManager::Problems() const {
    std::vector<std::string> problems;
    for (size_t i = 0; i < tutorials.size(); ++i) {
        const Tutorial* step = tutorials[i].Get();
        const std::string where = "step " + std::to_string(i);
        if (!step) {
            problems.push_back(where + ": no step at this entry of 'tutorials'");
            continue;
        }
        std::string problem = step->Problem();
        // No earlier step can meet the condition of step 0, so without an authored one or a
        // prevTutorial the chain would begin by waiting.
        if (problem.empty() && i == 0 && !step->conditionMet && !step->prevTutorial.Get())
            problem = "the first step must be authored with its condition met";
        if (problem.empty() && step->backIndex < 0) problem = "backIndex must not be negative";
        // Step 2 may go back 2, to step 0; a backIndex of 3 is reported.
        if (problem.empty() && step->backIndex > static_cast<int>(i))
            problem = "backIndex goes back before the first step";
        if (problem.empty())
            for (size_t j = 0; j < i; ++j)
                if (const Tutorial* other = tutorials[j].Get(); other && other->Name() == step->Name())
                    problem =
                        "has the name of step " + std::to_string(j) + " (conditions are stored by name)";
        if (!problem.empty()) problems.push_back(where + " '" + step->Name() + "': " + problem);
    }
    return problems;
}

Tutorial* TutorialManager::CurrentTutorial() const {
    return unlockIndex >= 0 && unlockIndex < static_cast<int>(tutorials.size()) ? tutorials[unlockIndex].Get()
                                                                                : nullptr;
}

void TutorialManager::Awake() {
    unlockIndex = std::max(0, Game::PlayerPrefKeys::Store().GetInt(IndexKey, 0));
    const int count = static_cast<int>(tutorials.size());
    for (int i = 0; i < count; ++i)
        if (Tutorial* step = tutorials[i].Get()) step->ID = i;
    if (unlockIndex >= count) {
        // The chain is over: every step stays inert.
        _over = true;
        tutorialState = TutorialState::Finished;
        for (const Engine::Ref<Tutorial>& ref : tutorials)
            if (Tutorial* step = ref.Get()) step->passed = true;
        return;
    }
    // With 5 stored and a backIndex of 2 on step 5, play resumes at step 3 and steps 0 to 2 become
    // passed below. The clamp turns a backIndex of 7 there into step 0.
    if (const Tutorial* current = CurrentTutorial())
        unlockIndex = std::clamp(unlockIndex - current->backIndex, 0, count - 1);
    for (int i = 0; i < unlockIndex; ++i)
        if (Tutorial* step = tutorials[i].Get()) step->passed = true;
    ShowAfter(ShowDelay);
    TutorialEventManager::TutorialFinished.Subscribe(this, &TutorialManager::CheckFinish);
}

void TutorialManager::OnDestroy() {
    TutorialEventManager::TutorialFinished.Unsubscribe(this, &TutorialManager::CheckFinish);
}

void TutorialManager::ShowCurrentTutorial() {
    Tutorial* step = CurrentTutorial();
    if (!step) return;
    if (!step->Problem().empty()) {
        // Broken content: passed over without a reward, so the rest of the chain still runs.
        step->passed = true;
        // The skip is stored too, so a later load counts this step as completed.
        IncreaseIndex();
        Advance();
        return;
    }
    if (!step->conditionMet) {
        tutorialState = TutorialState::WaitingCondition;
        return;
    }
    tutorialState = TutorialState::Active;
    // A step can finish before its turn, and CheckFinish ignored its id then because the index was
    // lower. It is settled here instead, with its reward.
    if (step->finished) {
        CheckFinish(step->ID);
        return;
    }
    // Set before OnShow so that, if the step finishes inside that call, the clearing done by
    // Advance is not overwritten.
    _tutorialActive = true;
    step->OnShow();
    activeTutorialID = step->ID;
}

void TutorialManager::CheckFinish(int id) {
    // The index moves on below, so a repeated event for the same id no longer matches and pays
    // nothing.
    if (_over || id != unlockIndex) return;
    Tutorial* step = CurrentTutorial();
    if (!step) return;
    const int reward = step->tutorialInfo.reward;
    {
        // The reward and the step's completion reach the store together: a restart never pays a step
        // twice or skips one unpaid.
        Game::StoreTransaction completion;
        if (reward > 0)
            Game::EventManager::OnGameCurrencyEarned(Game::CurrencyType::ArcadeMoney, glm::vec2(0.5f, 0.9f),
                                                     reward, reward);
        IncreaseIndex();
        completion.Commit();
    }
    // The index has already moved: finishing step 0 logs "Tutorial Finished:1".
    GetWorld().Get<Engine::Analytics>().DesignEvent(std::string(FinishedEvent) + std::to_string(unlockIndex));
    // `step` was fetched before the index moved; CurrentTutorial() would now give the next step.
    step->OnHide();
    Advance();
}

void TutorialManager::Advance() {
    _tutorialActive = false;
    Tutorial* next = CurrentTutorial();
    if (!next) {
        tutorialState = TutorialState::Finished;
        return;
    }
    if (!next->conditionMet) {
        tutorialState = TutorialState::WaitingCondition;
        return;
    }
    ShowSoon();
}

void TutorialManager::ShowSoon() {
    // Leaving WaitingCondition at once matters: otherwise Update would call this every frame, and
    // each call would restart the delay before it could run out.
    tutorialState = TutorialState::Active;
    ShowAfter(NextDelay);
}

void TutorialManager::ShowAfter(float seconds) {
    _showCall.Kill();
    Engine::Ref<TutorialManager> self(this);
    _showCall = Engine::DOVirtual::DelayedCall(
        seconds,
        [self] {
            // The Ref is resolved when the call fires, and nothing happens if the manager is gone.
            if (TutorialManager* m = self.Get()) m->ShowCurrentTutorial();
        },
        this);
}

void TutorialManager::Update() {
    if (tutorialState != TutorialState::WaitingCondition) return;
    const Tutorial* step = CurrentTutorial();
    if (!step || !step->conditionMet) return;
    ShowSoon();
}

void TutorialManager::IncreaseIndex() {
    ++unlockIndex;
    UpdateSaveData(unlockIndex);
}

void TutorialManager::UpdateSaveData(int index) {
    // Overwrites the stored value even with a lower one: resumed at 3 from a stored 5, finishing
    // step 3 stores 4.
    Game::PlayerPrefKeys::Store().SetInt(IndexKey, index);
}

}  // namespace ArcadeIdle::Scripts::Managers
