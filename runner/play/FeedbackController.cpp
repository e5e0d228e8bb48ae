/*
 * Shows a short word with a sound and a pop, then hides it after one second. The positive,
 * negative and custom variants choose the word, colour and cue and all pass through Show, which
 * cancels what is left of the previous feedback before starting its own.
 */
#include "runner/play/FeedbackController.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "ui/audio/AudioController.h"

namespace Game {

// Keeps the authored text out of sight until the first Show.
void FeedbackController::Awake() {
    if (feedbackText) feedbackText->gameObject->SetActive(false);
}

void FeedbackController::Show(const std::string& text, const glm::vec4& color, int cue) {
    // Requested before the text is checked, so the cue does not depend on a text being assigned.
    if (UI::AudioController::Instance)
        UI::AudioController::Instance->RequestAudio(static_cast<UI::AudioType>(cue));
    Engine::TextMesh* t = feedbackText.Get();
    if (!t) return;
    t->text = text;
    t->color = color;
    t->gameObject->SetActive(true);
    // Cancels the previous hide timer. Otherwise a word shown 0.6 s after another would vanish at
    // 1.0 s instead of 1.6 s.
    Engine::DOTween::Kill(&_killTween);
    Engine::Transform* tr = t->gameObject->transform;
    // Ends a pop still running, so that it cannot drive the scale while the new one starts from
    // 0.6.
    Engine::DOKill(tr);
    tr->SetLocalScale(glm::vec3(0.6f));
    Engine::DOScale(tr, 1.0f, 0.2f).SetEase(Engine::Ease::OutBack);  // the "feedback" pop
    // The callback runs a second later and tests this reference first, since the text may have
    // been destroyed by then.
    Engine::Ref<Engine::TextMesh> ref = t;
    Engine::DOVirtual::DelayedCall(
        1.0f,
        [ref] {
            if (ref) ref->gameObject->SetActive(false);
        },
        this)
        .SetTarget(&_killTween);
}

void FeedbackController::ShowPositiveFeedback() {
    // With no words configured the cue and the pop still run, with an empty text.
    const std::string word =
        positiveFeedbacks.empty()
            ? ""
            : positiveFeedbacks[GetWorld().random.Range(0, (int)positiveFeedbacks.size())];
    Show(word, positiveColor, static_cast<int>(UI::AudioType::GatePositive));
}

void FeedbackController::ShowNegativeFeedback() {
    const std::string word =
        negativeFeedbacks.empty()
            ? ""
            : negativeFeedbacks[GetWorld().random.Range(0, (int)negativeFeedbacks.size())];
    Show(word, negativeColor, static_cast<int>(UI::AudioType::GateNegative));
}

void FeedbackController::ShowCustomFeedback(const std::string& text) {
    Show(text, positiveColor, static_cast<int>(UI::AudioType::MoneyCollect));
}

// Hiding leaves the old word in the text object, so the active state decides whether it counts as
// shown.
std::string FeedbackController::ShownText() const {
    Engine::TextMesh* t = feedbackText.Get();
    return t && t->gameObject->ActiveSelf() ? t->text : std::string();
}

}  // namespace Game

MM_REFLECT(Game::FeedbackController, "FeedbackController") {
    type.Base<Engine::Component>().Field("feedbackText", &Game::FeedbackController::feedbackText);
}
