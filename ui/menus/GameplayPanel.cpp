/*
 * Shows the run's money value and offers the two rewarded fires during play. Game events drive it:
 * a start value is written at once, while a later change rolls the number from what is shown to
 * the new target with a colour flash and a punch in scale. _targetValue holds where the number is
 * heading and _shownValue what it reads now; they differ while a roll runs. The reward events hide
 * the offer buttons and set flags that the next OnShowPanel uses up.
 */
#include "ui/menus/GameplayPanel.h"

#include <cmath>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/LevelSaveData.h"
#include "ui/menus/FireOffer.h"

MM_REFLECT(UI::Panels::GameplayPanel, "GameplayPanel") {
    using T = UI::Panels::GameplayPanel;
    type.Base<UI::UIPanel>()
        .Field("maskValueText", &T::maskValueText)
        .Field("levelText", &T::levelText)
        .Field("valueParent", &T::valueParent)
        .Field("doubleFire", &T::doubleFire)
        .Field("goldenFire", &T::goldenFire)
        .Field("rollSeconds", &T::rollSeconds)
        .Field("punchScale", &T::punchScale)
        .Field("riseColor", &T::riseColor)
        .Field("fallColor", &T::fallColor);
}

namespace UI::Panels {

void GameplayPanel::Awake() {
    Game::EventManager::MaskPointChanged.Subscribe(this, &GameplayPanel::UpdateMaskPoint);
    Game::EventManager::StartMaskPointChanged.Subscribe(this, &GameplayPanel::SetStartValue);
    // Taken before any roll tints the label, since this is the colour that each flash fades back
    // to.
    if (Engine::UI::Text* text = maskValueText.Get()) _textColor = text->color;
    Game::EventManager::GameplayStarted.Subscribe(this, &GameplayPanel::ActivatePoint);
    Game::EventManager::RoadFinished.Subscribe(this, &GameplayPanel::DeActivatePoint);
    if (Engine::UI::Button* b = doubleFire.Get()) b->onClick.Subscribe(this, &GameplayPanel::GetDoubleFire);
    if (Engine::UI::Button* b = goldenFire.Get()) b->onClick.Subscribe(this, &GameplayPanel::GetGoldenFire);
    Game::EventManager::GoldenFireRewardGiven.Subscribe(this, &GameplayPanel::OnGoldenFireGiven);
    Game::EventManager::DoubleFireRewardGiven.Subscribe(this, &GameplayPanel::OnDoubleFireGiven);
}

void GameplayPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    // At level 4 the double fire offer can show (4 > 3) but golden fire cannot; that one starts at
    // level 6.
    const int level = Save::LevelSaveData::GetLevel();
    if (Engine::UI::Button* b = doubleFire.Get())
        b->gameObject->SetActive(level > DoubleFireAfterLevel && !_doubleFireGiven);
    if (Engine::UI::Button* b = goldenFire.Get())
        b->gameObject->SetActive(level > GoldenFireAfterLevel && !_goldenFireGiven);
    // Cleared after use, so a reward hides its offer for this showing and the offer can return at
    // the next.
    _doubleFireGiven = false;
    _goldenFireGiven = false;
}

void GameplayPanel::ShowValue(float value) {
    // Recorded even without a label, so the next roll starts from the right number.
    _shownValue = value;
    Engine::UI::Text* text = maskValueText.Get();
    if (!text) return;
    if (formatValue) {
        text->text = formatValue(value);
        return;
    }
    // This runs on every step of a roll, so the error is logged once rather than each time.
    if (!_formatReported) {
        _formatReported = true;
        Engine::Log::Error("GameplayPanel: no money format set (formatValue); writing whole numbers");
    }
    // lround has no defined result for infinity or NaN, so those are written as 0; 1234.6 becomes
    // "$1235".
    text->text = "$" + std::to_string(std::isfinite(value) ? std::lround(value) : 0L);
}

void GameplayPanel::SetStartValue(float startValue) {
    // Stopped first, or the old roll would write over the start value.
    _roll.Kill();
    _targetValue = startValue;
    ShowValue(startValue);
    if (Engine::UI::Text* text = maskValueText.Get()) {
        // The stopped roll may have left the label tinted and enlarged, so both are put back.
        text->color = _textColor;
        text->transform->SetLocalScale(glm::vec3(1.0f));
    }
}

void GameplayPanel::UpdateMaskPoint(float maskValue) {
    // Compared with the target, not the shown number, so a repeated event does not restart a roll
    // already heading there.
    if (maskValue == _targetValue) return;
    // Rise or fall is also judged against the old target. If the number reads 120 on its way to
    // 200 and 150 arrives, it flashes fallColor although the digits go on up from 120.
    const glm::vec4 flash = maskValue > _targetValue ? riseColor : fallColor;
    _targetValue = maskValue;
    _roll.Kill();
    // Written as a negation so that a NaN duration also takes the immediate path.
    if (!(rollSeconds > 0.0f)) {
        ShowValue(maskValue);
        return;
    }
    // Copied because ShowValue changes _shownValue at every step, and the roll needs a fixed
    // start.
    const float from = _shownValue;
    Engine::Ref<Engine::UI::Text> label = maskValueText;
    // One tween carries the roll, the flash fading back and the punch (up and back down in the same time).
    _roll = Engine::DOVirtual::Float(
                0.0f, 1.0f, rollSeconds,
                [this, from, maskValue, flash, label](float t) {
                    // The last step writes the exact target, free of rounding. Before that the
                    // number is eased on its own: from 100 to 200 at t 0.5, OutQuad gives 175. The
                    // tween itself is linear so that the colour and punch get a plain t.
                    ShowValue(t >= 1.0f
                                  ? maskValue
                                  : Engine::DOVirtual::EasedValue(from, maskValue, t, Engine::Ease::OutQuad));
                    Engine::UI::Text* text = label.Get();
                    if (!text) return;
                    text->color = flash + (_textColor - flash) * t;
                    // The sine is 0 at both ends and 1 halfway, so with punchScale 1.2 the label
                    // grows to 1.2 at t 0.5 and is back at 1 when the roll ends.
                    const float punch = 1.0f + (punchScale - 1.0f) * std::sin(3.14159265f * t);
                    text->transform->SetLocalScale(glm::vec3(punch, punch, 1.0f));
                },
                this)
                .SetEase(Engine::Ease::Linear);
}

void GameplayPanel::ActivatePoint() {
    if (Engine::GameObject* parent = valueParent.Get()) parent->SetActive(true);
}

void GameplayPanel::DeActivatePoint() {
    if (Engine::GameObject* parent = valueParent.Get()) parent->SetActive(false);
}

void GameplayPanel::GetDoubleFire() {
    // The callback captures this, which is sound because this is also passed as the owner that
    // must still exist when it runs.
    RequestFireReward(this, "DoubleFire", [this] { GetDoubleFireReward(); });
}

void GameplayPanel::GetGoldenFire() {
    RequestFireReward(this, "GoldenFire", [this] { GetGoldenFireReward(); });
}

void GameplayPanel::GetDoubleFireReward() {
    // The button is not hidden here but in OnDoubleFireGiven, which listens for the reward event
    // and so also covers a reward given outside this panel.
    Game::EventManager::OnDoubleFireRewardGiven();
    SendDesignEvent("Rewarded:DoubleFireGameplay");
}

void GameplayPanel::GetGoldenFireReward() {
    Game::EventManager::OnGoldenFireRewardGiven();
    SendDesignEvent("Rewarded:GoldenFireGameplay");
}

void GameplayPanel::OnDoubleFireGiven() {
    if (Engine::UI::Button* b = doubleFire.Get()) b->gameObject->SetActive(false);
    // Keeps the offer hidden at the next OnShowPanel, which would otherwise turn the button on
    // again from the level alone.
    _doubleFireGiven = true;
}

void GameplayPanel::OnGoldenFireGiven() {
    if (Engine::UI::Button* b = goldenFire.Get()) b->gameObject->SetActive(false);
    _goldenFireGiven = true;
}

}  // namespace UI::Panels
