/*
 * Fills a row's widgets and animates its position and scale through two tweens, each killed before
 * its successor starts. Rank and score are stored even when their widgets do not resolve, because
 * the panel computes with them. A wrap-around is two chained glides tied together by _wrapPending.
 * GlideTo and PlaceAt settle that flag before they move the row, so an interrupted wrap still gets
 * its new identity, and gets it once.
 */
#include "meta/leaderboard/LeaderboardItem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// leaderboardData is not registered here, so it has to be assigned in code. Until then SetRank
// shows plain numbers and SetRandomIdentity does nothing.
MM_REFLECT(UI::Leaderboard::LeaderboardItem, "LeaderboardItem") {
    using T = UI::Leaderboard::LeaderboardItem;
    type.Base<Engine::Component>()
        .Field("rankText", &T::rankText)
        .Field("pointText", &T::pointText)
        .Field("nameText", &T::nameText)
        .Field("playerIcon", &T::playerIcon)
        .Field("countryFlag", &T::countryFlag)
        .Field("rankImage", &T::rankImage)
        .Field("background", &T::background)
        .Field("rectTransform", &T::rectTransform)
        .Field("score", &T::score)
        .Field("rank", &T::rank);
}

namespace UI::Leaderboard {
namespace {

// Range excludes its upper bound, so the highest index drawn is size - 1. The list must not be
// empty; SetRandomIdentity checks that before each call.
template <class T>
const T& Pick(Engine::RandomSource& random, const std::vector<T>& list) {
    return list[static_cast<size_t>(random.Range(0, static_cast<int>(list.size())))];
}

}  // namespace

void LeaderboardItem::SetRank(int value) {
    rank = value;
    const int shown = std::clamp(value, 1, MaxShownRank);
    // With three rank icons, rank 3 shows icon index 2 and rank 4 falls back to the number. A
    // value of 0 or less is shown as rank 1, so it gets the first medal.
    const bool medal = leaderboardData && shown <= static_cast<int>(leaderboardData->rankIcons.size());
    if (Engine::UI::Image* image = rankImage.Get()) {
        image->gameObject->SetActive(medal);
        if (medal) image->sprite = leaderboardData->rankIcons[static_cast<size_t>(shown - 1)];
    }
    if (Engine::UI::Text* text = rankText.Get()) {
        text->gameObject->SetActive(!medal);
        text->text = std::to_string(shown);
    }
}

void LeaderboardItem::SetScore(int value) {
    score = value;
    if (Engine::UI::Text* text = pointText.Get()) text->text = std::to_string(value);
}

void LeaderboardItem::SetName(const std::string& value) {
    if (Engine::UI::Text* text = nameText.Get()) text->text = value;
}

void LeaderboardItem::SetIcon(std::shared_ptr<Engine::Texture> icon) {
    if (!icon) return;
    if (Engine::UI::Image* image = playerIcon.Get()) {
        image->sprite = std::move(icon);
        image->color = glm::vec4(1.0f);
    }
}

void LeaderboardItem::SetFlag(std::shared_ptr<Engine::Texture> flag) {
    if (!flag) return;
    if (Engine::UI::Image* image = countryFlag.Get()) {
        image->sprite = std::move(flag);
        image->color = glm::vec4(1.0f);
    }
}

void LeaderboardItem::SetRandomIdentity() {
    const LeaderboardData* data = leaderboardData.get();
    if (!data) return;
    // A real-looking portrait 3 times in 11 (a draw of 8, 9 or 10 from 0..10), else an avatar.
    const bool real = GetWorld().random.Range(0, 11) > 7;
    // An empty playerIcons list falls back to playerFakeIcons. Any list that is empty leaves that
    // part of the row as it was.
    const auto& portraits = real && !data->playerIcons.empty() ? data->playerIcons : data->playerFakeIcons;
    if (!portraits.empty()) SetIcon(Pick(GetWorld().random, portraits));
    if (!data->countryFlags.empty()) SetFlag(Pick(GetWorld().random, data->countryFlags));
    if (!data->names.empty()) SetName(Pick(GetWorld().random, data->names));
}

void LeaderboardItem::Highlight() {
    _scale.Kill();
    _scale = Engine::DOScale(transform, HighlightScale, HighlightDuration).SetEase(Engine::Ease::OutBack);
}

void LeaderboardItem::StopHighlight() {
    _scale.Kill();
    _scale = Engine::DOScale(transform, 1.0f, UnhighlightDuration);
}

void LeaderboardItem::ClearHighlight() {
    _scale.Kill();
    transform->SetLocalScale(glm::vec3(1.0f));
}

void LeaderboardItem::GlideTo(const glm::vec3& target, float duration) {
    // The jump has to happen before the new tween starts, so that the glide begins above the top
    // slot instead of below the list.
    if (_wrapPending) FinishWrapJump();
    _move.Kill();
    Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(*gameObject);
    Engine::Ref<Engine::UI::RectTransform> ref(rect);
    // The callbacks hold a Ref, not the raw pointer, so a tween that outlives the rect reads zero
    // and writes nothing.
    _move = Engine::DOTween::To([ref] { return ref ? ref->anchoredPosition : glm::vec2(0.0f); },
                                [ref](glm::vec2 p) {
                                    if (Engine::UI::RectTransform* r = ref.Get()) r->SetAnchoredPosition(p);
                                },
                                glm::vec2(target), duration)
                .SetLink(this)
                .SetTarget(rect);
}

void LeaderboardItem::WrapAround(const glm::vec3& exit, const glm::vec3& entry, const glm::vec3& target,
                                 float duration) {
    GlideTo(exit, duration * 0.5f);
    // Set only after GlideTo(exit): were it set earlier, GlideTo would take the wrap as pending
    // and jump to the entry at once.
    _wrapPending = true;
    _wrapEntry = entry;
    _move.OnComplete([this, target, half = duration * 0.5f] {
        // This clears _wrapPending, so the GlideTo that follows does not jump and draw an identity
        // a second time.
        FinishWrapJump();
        GlideTo(target, half);
    });
}

void LeaderboardItem::PlaceAt(const glm::vec3& position) {
    if (_wrapPending) {
        // The jump to _wrapEntry is skipped because the row is placed elsewhere just below; only
        // the identity change is still owed.
        _wrapPending = false;
        SetRandomIdentity();
    }
    _move.Kill();
    Engine::UI::RectTransform::Of(*gameObject)->SetAnchoredPosition(glm::vec2(position));
}

bool LeaderboardItem::IsMoving() const {
    return _wrapPending || _move.IsActive();
}

// Leaves _move alone: in both uses a GlideTo follows, which kills and replaces it.
void LeaderboardItem::FinishWrapJump() {
    _wrapPending = false;
    Engine::UI::RectTransform::Of(*gameObject)->SetAnchoredPosition(glm::vec2(_wrapEntry));
    SetRandomIdentity();
}

}  // namespace UI::Leaderboard
