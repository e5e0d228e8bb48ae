#pragma once
// The garment picker of the points finish, on the gameplay screen. 1 s (game time) after MaskPutted the
// first stage opens: each button shows one choice of `dresses[index]` and the game runs in slow motion
// (time scale SlowMotionScale). A click raises DressSelected(index, choice), moves to the next stage,
// restores the time scale to 1, hides the panel and opens the next stage 1.5 s (game time) later. When
// no stage is left DressSelectionFinished is raised and the buttons are hidden.
//
// The time scale is shared engine state: it is 0.05 only while a stage is open. A gameplay finish (or the
// panel's destruction) with a stage open restores it to 1, and GameplayFinished resets `index` to 0 so
// the next points level starts from its first stage. The panel's own object stays active so that it
// keeps listening; `content` is what shows and hides.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "runner/finish/DressSelectionButton.h"

namespace Game {

/// The choices of one picking stage.
struct DressList {
    std::vector<DressData> dresses;
};

/// The content of the picker: one DressList per stage (the data table "Finish/Dresses").
struct DressSelectionData {
    std::vector<DressList> dresses;
};

class DressSelectionPanel : public Engine::Component {
public:
    /// The time scale while a stage is open.
    static constexpr float SlowMotionScale = 0.05f;
    /// Game seconds from MaskPutted to the first stage.
    static constexpr float FirstStageDelay = 1.0f;
    /// Game seconds from a pick to the next stage.
    static constexpr float NextStageDelay = 1.5f;

    // Serialised fields.
    /// One DressList per stage, in stage order.
    std::vector<DressList> dresses;
    /// The garment buttons, button i showing choice i of the open stage.
    std::vector<Engine::Ref<DressButton>> dressButtons;
    /// The stage open or next to open (0 at start).
    int index = 0;
    /// What shows and hides (the panel's own object when empty).
    Engine::Ref<Engine::GameObject> content;

    /// Wires every button to SelectDress, subscribes to the bus and hides the panel.
    void Awake() override;
    /// Restores the time scale if a stage is still open.
    void OnDestroy() override;

    /// Bus handler of MaskPutted: the first stage opens FirstStageDelay game seconds later.
    void OnMaskPutted();
    /// Opens stage `index` (see the class comment), or raises DressSelectionFinished when none is left.
    void StartSelection();
    /// A button's choice: raises DressSelected, moves to the next stage and opens it NextStageDelay later.
    void SelectDress(DressData data);
    /// Bus handler of GameplayFinished: `index` back to 0, the panel hidden, the time scale restored.
    void OnGameplayFinished(bool success);

    /// True while a stage is open (and the game is in slow motion).
    bool IsStageOpen() const { return _stageOpen; }
    /// True while the panel is shown.
    bool IsShown() const;

private:
    Engine::GameObject* Content() const;
    void SetShown(bool shown);
    void SetButtonsShown(bool shown);

    bool _stageOpen = false;
    Engine::Tween _nextStage;
};

}  // namespace Game
