/*
 * Steps the level counter in the shared preference store, each step being a read followed by a
 * write.
 */
#include "game/LevelSaveData.h"

#include <algorithm>

#include "engine/store/PreferenceStore.h"
#include "game/PlayerPrefKeys.h"

namespace Save {

int LevelSaveData::GetLevel() {
    Engine::PreferenceStore& store = Game::PlayerPrefKeys::Store();
    if (!store.HasKey(Key)) store.SetInt(Key, Game::PlayerPrefKeys::Defaults::Level);
    return store.GetInt(Key, Game::PlayerPrefKeys::Defaults::Level);
}

void LevelSaveData::SetLevel(int level) {
    Game::PlayerPrefKeys::Store().SetInt(Key, level);
}

int LevelSaveData::IncreaseLevel() {
    const int current = GetLevel();
    // Compared before adding, since MaxLevel + 1 would overflow int.
    const int level = current < MaxLevel ? current + 1 : MaxLevel;
    SetLevel(level);
    return level;
}

int LevelSaveData::DecreaseLevel() {
    // Raising to 2 first keeps the result at 1 or more: counters 1 and 2 both give 1.
    const int level = std::max(GetLevel(), 2) - 1;
    SetLevel(level);
    return level;
}

}  // namespace Save
