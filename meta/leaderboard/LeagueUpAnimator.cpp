/*
 * Plays the league-up animation as one timeline of scale tweens plus a separate endless spin for
 * the rays. Play accepts a single state name, stops whatever an earlier call started, and resets
 * each assigned part before adding its tweens; parts left unassigned are skipped.
 */
#include "meta/leaderboard/LeagueUpAnimator.h"

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"

MM_REFLECT(UI::Leaderboard::LeagueUpAnimator, "LeagueUpAnimator") {
    using T = UI::Leaderboard::LeagueUpAnimator;
    type.Base<Engine::Component>()
        .Field("title", &T::title)
        .Field("oldLeague", &T::oldLeague)
        .Field("arrow", &T::arrow)
        .Field("newLeague", &T::newLeague)
        .Field("rays", &T::rays);
}

namespace UI::Leaderboard {

void LeagueUpAnimator::Play(std::string_view state) {
    if (state != LeagueUpState) {
        Engine::Log::Error("LeagueUpAnimator '", gameObject->Path(), "': no state '", state, "'");
        return;
    }
    _state = std::string(state);
    _timeline.Kill();
    _spin.Kill();
    Engine::Sequence timeline = Engine::DOTween::Sequence(this);
    if (Engine::Transform* t = title.Get()) {
        // Start scales are set at once, not by the tween, so a part waiting for its turn does not
        // show the size a previous play left.
        t->SetLocalScale(glm::vec3(0.0f));
        timeline.Insert(0.0f, Engine::DOScale(t, 1.0f, 0.35f).SetEase(Engine::Ease::OutBack));
    }
    if (Engine::Transform* t = oldLeague.Get()) {
        t->SetLocalScale(glm::vec3(1.0f));
        timeline.Insert(0.15f, Engine::DOScale(t, 0.8f, 0.3f).SetEase(Engine::Ease::InOutQuad));
    }
    if (Engine::Transform* t = arrow.Get()) {
        t->SetLocalScale(glm::vec3(0.0f));
        timeline.Insert(0.3f, Engine::DOScale(t, 1.0f, 0.25f).SetEase(Engine::Ease::OutBack));
    }
    if (Engine::Transform* t = newLeague.Get()) {
        t->SetLocalScale(glm::vec3(0.0f));
        // Overshoots to 1.2 by 0.85 s, where the next tween takes over and settles to 1 by 1.1 s.
        timeline.Insert(0.5f, Engine::DOScale(t, 1.2f, 0.35f).SetEase(Engine::Ease::OutBack));
        timeline.Insert(0.85f, Engine::DOScale(t, 1.0f, 0.25f));
    }
    if (Engine::Transform* t = rays.Get()) {
        t->SetLocalScale(glm::vec3(0.0f));
        t->SetLocalEulerAngles(glm::vec3(0.0f));
        timeline.Insert(0.5f, Engine::DOScale(t, 1.0f, 0.4f).SetEase(Engine::Ease::OutBack));
        // Kept out of the timeline because it loops forever, one turn in 8 s. FastBeyond360 makes
        // it turn the full circle; a shortest-path rotation to -360 degrees would not move.
        _spin = Engine::DOLocalRotate(t, {0.0f, 0.0f, -360.0f}, 8.0f, Engine::RotateMode::FastBeyond360)
                    .SetEase(Engine::Ease::Linear)
                    .SetLoops(-1);
    }
    // Pads the timeline to the fixed length, so it lasts at least that long even when parts are
    // missing.
    if (timeline.Duration() < LeagueUpDuration)
        timeline.AppendInterval(LeagueUpDuration - timeline.Duration());
    _timeline = timeline;
}

}  // namespace UI::Leaderboard
