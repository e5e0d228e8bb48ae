#pragma once
// Runs the factory's tutorial chain: shows the current step, pays each finished step's reward and stores
// the progress under IndexKey. Other parts of the factory key their behaviour to `unlockIndex`.
//
// When created it reads the stored index; at or past the end of the chain the tutorial is over and
// nothing is shown. Otherwise it resumes `backIndex` steps before the stored one (in memory only: the
// replayed steps pay again and store the index again as they complete), marks the steps before as
// passed and shows the current step 0.5 s later. A step whose condition is not met keeps the chain
// waiting (checked every frame); the factory stays playable. A step whose authored data is broken (the
// factory check logs it when the factory is built) is passed over without a reward when it comes up, so
// the chain never stalls on it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace ArcadeIdle::Scripts {
class Tutorial;
}

namespace ArcadeIdle::Scripts::Managers {

class TutorialManager : public Engine::Component {
public:
    enum class TutorialState : int32_t { None = 0, Active = 1, WaitingCondition = 2, Finished = 3 };

    /// The stored number of completed steps.
    static constexpr std::string_view IndexKey = "ArcadeTutorialIndex";
    /// The analytics design event of a completed step (followed by the new unlockIndex).
    static constexpr std::string_view FinishedEvent = "Tutorial Finished:";
    /// Seconds from creation to the first step.
    static constexpr float ShowDelay = 0.5f;
    /// Seconds from a met condition to the step's show.
    static constexpr float NextDelay = 0.15f;

    /// Position of the current step, the number of steps completed (lowered in memory on resume by the
    /// step's backIndex); 0 before the chain is loaded.
    static int unlockIndex;

    /// The ordered steps.
    std::vector<Engine::Ref<Tutorial>> tutorials;
    /// The step shown last.
    int activeTutorialID = -1;
    TutorialState tutorialState = TutorialState::None;

    /// Handler of TutorialFinished: for the current step pays its reward, stores the next index and shows
    /// the next step once its condition is met; other ids are ignored.
    void CheckFinish(int id);
    /// unlockIndex + 1, stored under IndexKey.
    void IncreaseIndex();
    /// Shows the current step when its condition is met (finishes one that is already done).
    void ShowCurrentTutorial();
    /// Stores `index` under IndexKey.
    void UpdateSaveData(int index);

    /// The step at unlockIndex, or null past the end.
    Tutorial* CurrentTutorial() const;
    /// True while a step is shown and not finished.
    bool TutorialActive() const { return _tutorialActive; }
    /// One line per broken step ("step N 'name': what"), empty when the chain can run.
    std::vector<std::string> Problems() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// After the current step: the next one shows NextDelay later once its condition is met.
    void Advance();
    /// State Active and ShowCurrentTutorial NextDelay later.
    void ShowSoon();
    /// ShowCurrentTutorial `seconds` later (replacing a pending show).
    void ShowAfter(float seconds);
    bool _tutorialActive = false;
    bool _over = false;
    Engine::Tween _showCall;
};

const char* ToString(TutorialManager::TutorialState state);

}  // namespace ArcadeIdle::Scripts::Managers
