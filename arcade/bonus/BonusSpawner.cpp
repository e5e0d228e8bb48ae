/*
 * Runs a countdown that now and then places a bonus item, and keeps count of the items it placed.
 * Awake builds the table of kinds that can spawn and their zero counts; Update then counts down,
 * lets PickKind choose a kind and hands it to Spawn. Spawn raises the kind's count and subscribes
 * to the item, whose bonusDeactivated later lowers it through UpdateBonusCount. The counts decide
 * what may spawn, while a separate list of references serves those who ask for the items
 * themselves.
 */
#include "arcade/bonus/BonusSpawner.h"

#include <algorithm>
#include <array>
#include <utility>

#include "arcade/bonus/BonusItemBase.h"
#include "arcade/bonus/CarrierBonus.h"
#include "arcade/bonus/SpawnPositions.h"
#include "arcade/tutorial/TutorialManager.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

// Only the authored fields are registered; the template table, the counts and the countdown are
// runtime state built from them in Awake.
MM_REFLECT(ArcadeIdle::Scripts::BonusItems::BonusSpawner, "BonusSpawner") {
    using T = ArcadeIdle::Scripts::BonusItems::BonusSpawner;
    type.Base<Engine::Component>()
        .Field("spawnDurationRange", &T::spawnDurationRange)
        .Field("bonusTemplates", &T::bonusTemplates)
        .Field("bonusSpawnPositions", &T::bonusSpawnPositions);
}

namespace ArcadeIdle::Scripts::BonusItems {

namespace {
// Money comes three times as often as each other kind.
constexpr std::array<Game::BonusItemType, 6> kCandidates = {
    Game::BonusItemType::Glove,   Game::BonusItemType::Skate, Game::BonusItemType::Money,
    Game::BonusItemType::Carrier, Game::BonusItemType::Money, Game::BonusItemType::Money};
}  // namespace

void BonusSpawner::Awake() {
    // The factory check reports an unsound interval; the spawner goes on with the default.
    _awake = true;
    // Saved before the next line can overwrite it, so the check can still report what was
    // authored.
    _authoredRange = spawnDurationRange;
    if (!IsSoundRange(spawnDurationRange)) spawnDurationRange = DefaultSpawnDurationRange;
    bonusSpawnDict.clear();
    // The position in the list is the kind's number, and entries past the fourth are ignored. A
    // kind with an empty template gets no entry here, hence no count below, and PickKind passes
    // over it.
    for (size_t i = 0; i < bonusTemplates.size() && i < 4; ++i)
        if (!bonusTemplates[i].Empty()) bonusSpawnDict[static_cast<BonusItemType>(i)] = bonusTemplates[i];
    bonusCounts.clear();
    for (const auto& entry : bonusSpawnDict)
        bonusCounts[entry.first] = 0;
    _time = DrawInterval();
}

float BonusSpawner::DrawInterval() {
    return GetWorld().random.Range(spawnDurationRange.x, spawnDurationRange.y);
}

int BonusSpawner::GetTotalCount() const {
    int total = 0;
    for (const auto& entry : bonusCounts)
        total += entry.second;
    return total;
}

// Stops at zero, and ignores a kind that has no count instead of adding one.
void BonusSpawner::UpdateBonusCount(BonusItemType type) {
    auto it = bonusCounts.find(type);
    if (it != bonusCounts.end()) it->second = std::max(0, it->second - 1);
}

// While the tutorial is at or below TutorialIndex the countdown does not move, so the first
// attempt comes a full interval after that point. The next interval is drawn before the attempt,
// so an attempt that finds nothing to spawn also waits a full interval.
void BonusSpawner::Update() {
    if (Managers::TutorialManager::unlockIndex <= TutorialIndex) return;
    if (_time > 0.0f) {
        _time -= Engine::Time::DeltaTime();
        return;
    }
    _time = DrawInterval();
    BonusItemType type;
    if (PickKind(type)) Spawn(type);
}

// Shuffles by giving each candidate a random key and sorting by it. With every kind free, Money
// comes first in 3 of 6 cases and each other kind in 1 of 6; with Money live its three entries are
// skipped and the others are equally likely. Each call that gets past the limit draws new keys, so
// two calls can differ.
bool BonusSpawner::PickKind(BonusItemType& out) {
    if (GetTotalCount() >= MaxLiveItems) return false;
    std::array<std::pair<float, BonusItemType>, kCandidates.size()> keyed;
    for (size_t i = 0; i < kCandidates.size(); ++i)
        keyed[i] = {GetWorld().random.Value(), kCandidates[i]};
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, type] : keyed) {
        auto it = bonusCounts.find(type);
        if (it != bonusCounts.end() && it->second <= 0 && SpotOf(type)) {
            out = type;
            return true;
        }
    }
    return false;
}

// Null when the kind has no entry, its reference is unset, its list is empty or its first spot is
// gone.
Engine::Transform* BonusSpawner::SpotOf(BonusItemType type) const {
    const size_t i = static_cast<size_t>(type);
    const SpawnPositions* spots = i < bonusSpawnPositions.size() ? bonusSpawnPositions[i].Get() : nullptr;
    return spots && !spots->positions.empty() ? spots->positions.front().Get() : nullptr;
}

// Does not test the limits on live items; callers do that first.
BonusItemBase* BonusSpawner::Spawn(BonusItemType type) {
    auto it = bonusSpawnDict.find(type);
    Engine::Transform* spot = SpotOf(type);
    if (it == bonusSpawnDict.end() || !spot) return nullptr;
    Engine::GameObject* go = it->second.Instantiate(GetWorld(), {.parent = spot});
    BonusItemBase* item = go ? go->GetComponent<BonusItemBase>() : nullptr;
    if (!item) {
        Engine::Log::Error("BonusSpawner '", gameObject->Path(), "': the template '", it->second.Path(),
                           "' has no bonus item; nothing spawned");
        // The instance already exists at this point, so it is removed again to leave nothing
        // uncounted at the spot.
        if (go) GetWorld().Destroy(go);
        return nullptr;
    }
    item->bonusItemType = type;
    if (auto* carrier = dynamic_cast<CarrierBonus*>(item)) carrier->currentID = 0;
    // Raised only once the item is certain, and paired with the subscription below: without it the
    // count would never fall and the kind would stay blocked.
    ++bonusCounts[type];
    item->bonusDeactivated.Subscribe(this, &BonusSpawner::UpdateBonusCount);
    // Drops references to items that no longer exist, so the list does not grow with every spawn.
    _live.erase(std::remove_if(_live.begin(), _live.end(),
                               [](const Engine::Ref<BonusItemBase>& r) { return !r.Get(); }),
                _live.end());
    _live.emplace_back(item);
    return item;
}

// An item that was taken may still exist for a while, so it is filtered out here as well as those
// already gone.
std::vector<BonusItemBase*> BonusSpawner::LiveItems() const {
    std::vector<BonusItemBase*> items;
    for (const Engine::Ref<BonusItemBase>& ref : _live)
        if (BonusItemBase* item = ref.Get(); item && !item->IsTaken()) items.push_back(item);
    return items;
}

}  // namespace ArcadeIdle::Scripts::BonusItems
