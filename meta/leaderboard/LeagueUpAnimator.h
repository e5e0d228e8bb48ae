#pragma once
// The league-up panel's animator: named states played as tween timelines on the panel's parts. The
// one state is "LeagueUp": the title pops in, the old badge shrinks back, the arrow slides in and the
// new badge pops in over its slowly turning rays. Playing a state again starts it over.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace UI::Leaderboard {

class LeagueUpAnimator : public Engine::Component {
public:
    /// The state name of the league-up animation.
    static constexpr std::string_view LeagueUpState = "LeagueUp";
    /// Seconds the "LeagueUp" timeline takes (the rays keep turning after it).
    static constexpr float LeagueUpDuration = 1.1f;

    Engine::Ref<Engine::Transform> title;
    Engine::Ref<Engine::Transform> oldLeague;
    Engine::Ref<Engine::Transform> arrow;
    Engine::Ref<Engine::Transform> newLeague;
    Engine::Ref<Engine::Transform> rays;

    /// Plays `state`; an unknown state is logged and nothing changes.
    void Play(std::string_view state);
    /// The state played last ("" before any).
    const std::string& CurrentState() const { return _state; }
    /// True while a state's timeline plays.
    bool IsPlaying() const { return _timeline.IsActive(); }

private:
    std::string _state;
    Engine::Tween _timeline;
    Engine::Tween _spin;
};

}  // namespace UI::Leaderboard
