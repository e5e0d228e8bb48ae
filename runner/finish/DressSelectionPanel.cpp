/*
 * Runs the garment picking as a chain of delayed calls: the mask event schedules StartSelection,
 * which fills the buttons and slows the game, and a click enters SelectDress, which reports the
 * choice and schedules StartSelection again. `_stageOpen` guards the shared time scale and rejects
 * late clicks, and the single `_nextStage` tween holds the one pending opening. The chain ends
 * when `index` runs past the stage list or a gameplay finish cancels it.
 */
#include "runner/finish/DressSelectionPanel.h"

#include <nlohmann/json.hpp>
#include "engine/core/Log.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Time.h"
#include "game/EventManager.h"

namespace Game {
MM_JSON_VIA_REFLECTION(DressData)
MM_JSON_VIA_REFLECTION(DressList)
}  // namespace Game

MM_REFLECT(Game::DressList, "DressList") {
    type.Field("dresses", &Game::DressList::dresses);
}

MM_REFLECT(Game::DressSelectionData, "DressSelectionData") {
    type.Field("dresses", &Game::DressSelectionData::dresses);
}

MM_REFLECT(Game::DressSelectionPanel, "DressSelectionPanel") {
    using P = Game::DressSelectionPanel;
    type.Base<Engine::Component>()
        .Field("dresses", &P::dresses)
        .Field("dressButtons", &P::dressButtons)
        .Field("index", &P::index)
        .Field("content", &P::content);
}

namespace Game {

Engine::GameObject* DressSelectionPanel::Content() const {
    return content ? content.Get() : gameObject;
}

bool DressSelectionPanel::IsShown() const {
    return Content()->ActiveSelf();
}

void DressSelectionPanel::SetShown(bool shown) {
    Content()->SetActive(shown);
}

void DressSelectionPanel::SetButtonsShown(bool shown) {
    for (const Engine::Ref<DressButton>& button : dressButtons)
        if (DressButton* b = button.Get()) b->gameObject->SetActive(shown);
}

void DressSelectionPanel::Awake() {
    for (const Engine::Ref<DressButton>& button : dressButtons)
        if (DressButton* b = button.Get()) b->OnClick.Subscribe(this, &DressSelectionPanel::SelectDress);
    EventManager::MaskPutted.Subscribe(this, &DressSelectionPanel::OnMaskPutted);
    EventManager::GameplayFinished.Subscribe(this, &DressSelectionPanel::OnGameplayFinished);
    SetShown(false);
}

void DressSelectionPanel::OnDestroy() {
    // Only an open stage has slowed the game, so a time scale set elsewhere is left untouched.
    if (_stageOpen) Engine::Time::SetTimeScale(1.0f);
    _stageOpen = false;
}

void DressSelectionPanel::OnMaskPutted() {
    _nextStage.Kill();
    _nextStage = Engine::DOVirtual::DelayedCall(
        FirstStageDelay, [this] { StartSelection(); }, this);
}

// With three stages, the third pick leaves `index` at 3, so the call it scheduled lands in the
// closing branch and raises the finished event.
void DressSelectionPanel::StartSelection() {
    // Past the last stage the picking is over: the box stays away rather than showing empty.
    if (index < 0 || index >= static_cast<int>(dresses.size())) {
        SetShown(false);
        SetButtonsShown(false);
        EventManager::OnDressSelectionFinished();
        return;
    }
    // The buttons all come back first because the previous stage may have hidden some: with four
    // buttons, a stage of two choices turns off buttons 2 and 3.
    SetButtonsShown(true);
    SetShown(true);
    const std::vector<DressData>& choices = dresses[index].dresses;
    if (choices.size() > dressButtons.size())
        Engine::Log::Error("DressSelectionPanel on '", gameObject->Path(), "': stage ", index, " has ",
                           choices.size(), " choices for ", dressButtons.size(),
                           " buttons; the rest are left out");
    for (size_t i = 0; i < dressButtons.size(); ++i) {
        DressButton* button = dressButtons[i].Get();
        if (!button) continue;
        // A stage with fewer choices than buttons leaves the extra buttons out.
        if (i >= choices.size()) {
            button->gameObject->SetActive(false);
            continue;
        }
        button->SetDress(choices[i]);
    }
    _stageOpen = true;
    Engine::Time::SetTimeScale(SlowMotionScale);
}

void DressSelectionPanel::SelectDress(DressData data) {
    if (!_stageOpen) return;  // a click after the stage closed picks nothing
    // Closed before the event goes out, so a click arriving during its handlers is refused.
    _stageOpen = false;
    // Raised before the increment, since listeners match the stage that was just open.
    EventManager::OnDressSelected(index, data.dressIndex);
    ++index;
    // Restored before the delay starts: at 0.05 the 1.5 game seconds would last 30 real ones.
    Engine::Time::SetTimeScale(1.0f);
    SetShown(false);
    _nextStage.Kill();
    _nextStage = Engine::DOVirtual::DelayedCall(
        NextStageDelay, [this] { StartSelection(); }, this);
}

void DressSelectionPanel::OnGameplayFinished(bool) {
    // Drops a scheduled opening that would otherwise show the picker after the level ended.
    _nextStage.Kill();
    if (_stageOpen) Engine::Time::SetTimeScale(1.0f);
    _stageOpen = false;
    index = 0;
    SetShown(false);
}

}  // namespace Game
