#pragma once
// Puts bonus items into the factory from time to time, once the factory tutorial is past
// TutorialIndex. Every `spawnDurationRange` seconds (drawn anew each time) it makes one attempt: with
// MaxLiveItems items live the attempt is skipped; otherwise the candidate list (money three times as
// often as each other kind) is shuffled and the first kind with no live item and a template and spot is
// spawned at the first spot of its SpawnPositions.
//
// Counts: an item's bonusDeactivated (taken or expired) lowers its kind's count by one, once per item;
// a refused offer changes no count (the item was already counted out when it was taken), so at most
// MaxLiveItems items and one per kind are live at any time.

#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/GameTypes.h"

namespace ArcadeIdle::Scripts::BonusItems {

class BonusItemBase;
class SpawnPositions;

class BonusSpawner : public Engine::Component {
public:
    using BonusItemType = Game::BonusItemType;

    /// Spawning waits until TutorialManager::unlockIndex is above this.
    static constexpr int TutorialIndex = 20;
    /// At most this many items live at once.
    static constexpr int MaxLiveItems = 3;

    /// The interval used when the authored one is not 0 < min <= max.
    static constexpr glm::vec2 DefaultSpawnDurationRange{20.0f, 40.0f};

    /// Seconds between spawn attempts (min, max), drawn anew each time.
    glm::vec2 spawnDurationRange = DefaultSpawnDurationRange;
    /// The item template of each kind, by the kind's number (an empty entry: the kind never spawns).
    std::vector<Engine::PrefabRef> bonusTemplates;
    /// The spots of each kind, by the kind's number.
    std::vector<Engine::Ref<SpawnPositions>> bonusSpawnPositions;
    /// Live items per kind.
    std::map<BonusItemType, int> bonusCounts;
    /// The kinds that spawn and their templates (from bonusTemplates).
    std::map<BonusItemType, Engine::PrefabRef> bonusSpawnDict;

    /// Live items of every kind.
    int GetTotalCount() const;
    /// An item of `type` left the world: its count drops by one.
    void UpdateBonusCount(BonusItemType type);
    /// Spawns an item of `type` at its spot and counts it; null when the kind has no template or spot.
    BonusItemBase* Spawn(BonusItemType type);
    /// The kind the next attempt would spawn, or none when the field is full.
    bool PickKind(BonusItemType& out);
    /// The items in the world now.
    std::vector<BonusItemBase*> LiveItems() const;
    /// Seconds until the next attempt.
    float TimeToNextAttempt() const { return _time; }
    /// The interval as authored (before an unsound one was replaced by the default).
    glm::vec2 AuthoredSpawnDurationRange() const { return _awake ? _authoredRange : spawnDurationRange; }

    /// True for an interval with 0 < min <= max.
    static bool IsSoundRange(glm::vec2 range) { return range.x > 0.0f && range.y >= range.x; }

    /// Replaces an unsound interval by the default, draws the first interval and zeroes the counts.
    void Awake() override;
    /// Counts down and makes the attempts.
    void Update() override;

private:
    float DrawInterval();
    Engine::Transform* SpotOf(BonusItemType type) const;

    float _time = 0.0f;
    bool _awake = false;
    glm::vec2 _authoredRange{0.0f};
    std::vector<Engine::Ref<BonusItemBase>> _live;
};

}  // namespace ArcadeIdle::Scripts::BonusItems
