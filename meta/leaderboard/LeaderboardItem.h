#pragma once
// One row of the leaderboard: rank (a medal for the top ranks, else the number), portrait, flag, name
// and score on a rounded background. The panel moves rows between slots with GlideTo and, when the
// list scrolls, sends the bottom row round to the top with WrapAround; a row always finishes a
// wrap-around (its jump to the top and its new identity) before it takes another move, so a row moved
// again mid-wrap never glides across the list.

#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "meta/leaderboard/LeaderboardData.h"

namespace Engine {
class Texture;
}
namespace Engine::UI {
class Image;
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace UI::Leaderboard {

class LeaderboardItem : public Engine::Component {
public:
    /// Scale of a highlighted row.
    static constexpr float HighlightScale = 1.175f;
    /// Seconds of growing into the highlight and of shrinking back.
    static constexpr float HighlightDuration = 0.25f;
    static constexpr float UnhighlightDuration = 0.4f;
    /// Largest rank a row shows.
    static constexpr int MaxShownRank = 999999;

    /// The pictures and names a random identity is drawn from (shared by every row).
    std::shared_ptr<const LeaderboardData> leaderboardData;
    Engine::Ref<Engine::UI::Text> rankText;
    Engine::Ref<Engine::UI::Text> pointText;
    Engine::Ref<Engine::UI::Text> nameText;
    Engine::Ref<Engine::UI::Image> playerIcon;
    Engine::Ref<Engine::UI::Image> countryFlag;
    /// The medal shown instead of the number for the top ranks.
    Engine::Ref<Engine::UI::Image> rankImage;
    Engine::Ref<Engine::UI::Image> background;
    Engine::Ref<Engine::UI::RectTransform> rectTransform;
    /// The score and rank as last set (the rank unclamped).
    int score = 0;
    int rank = 0;

    /// Shows `value` clamped to 1..MaxShownRank: the medal of that rank when there is one, else the number.
    void SetRank(int value);
    /// Shows `value` as a plain integer.
    void SetScore(int value);
    void SetName(const std::string& value);
    /// Puts a portrait on the row (null keeps the current one).
    void SetIcon(std::shared_ptr<Engine::Texture> icon);
    /// Puts a flag on the row (null keeps the current one).
    void SetFlag(std::shared_ptr<Engine::Texture> flag);
    /// A random portrait (from playerIcons 3 times in 11, else playerFakeIcons), flag and name.
    void SetRandomIdentity();
    /// Grows to HighlightScale (out-back) / shrinks back to 1.
    void Highlight();
    void StopHighlight();
    /// Stops any highlight tween and stands at scale 1.
    void ClearHighlight();

    /// Glides to the local position `target` in `duration` seconds from wherever it is now.
    void GlideTo(const glm::vec3& target, float duration);
    /// Slides to `exit` in half of `duration`, then jumps to `entry` with a new random identity and slides
    /// to `target` in the other half.
    void WrapAround(const glm::vec3& exit, const glm::vec3& entry, const glm::vec3& target, float duration);
    /// Stops any glide (finishing a pending wrap-around's jump) and stands at `position`.
    void PlaceAt(const glm::vec3& position);
    /// True while a glide or wrap-around is under way.
    bool IsMoving() const;

private:
    void FinishWrapJump();

    Engine::Tween _move;
    Engine::Tween _scale;
    bool _wrapPending = false;
    glm::vec3 _wrapEntry{0.0f};
};

}  // namespace UI::Leaderboard
