#pragma once
// Validates the runner level content of a World's asset folder: the stage table, every stage template, the
// sample level and finish templates, the random stages, the level catalogue and the default order lists,
// the ids a level refers to in other tables (its bonus mask, the accessories its accessory gates offer),
// and (optionally) builds every catalogue level the way the game does. Used by tools/levelcheck and by the
// content test.

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/RemoteConfigValues.h"
#include "runner/levels/LevelObjects.h"
#include "runner/play/BonusGateData.h"
#include "runner/play/MaskLevel.h"

namespace Runner {

struct LevelCheckOptions {
    /// The level objects' content (LevelController and RuntimeLevelCreator with their fields).
    std::string levelSystem = std::string(kLevelSystemPath);
    /// The order lists whose every id needs a catalogue entry.
    std::string levelOrder = TavlinSDK::RemoteConfigValues::DefaultLevelOrder;
    std::string repeatingLevels = TavlinSDK::RemoteConfigValues::DefaultRepeatingLevels;
    /// The mask level table, whose bonusMasks hold every bonus level's bonusMaskID.
    std::string maskLevels = std::string(Game::kMaskLevelsPath);
    /// The accessory looks, which hold every accessory an accessory gate offers.
    std::string bonusGateData = std::string(Game::kBonusGateDataPath);
    /// Build every catalogue level with finish and turns and report what the build logs; otherwise only
    /// the layout codes are looked up in the stage table.
    bool buildLevels = true;
};

/// One line per problem found, each naming the file, level or object it is about; empty when the content
/// is sound. Everything the check creates in `world` is destroyed before it returns.
std::vector<std::string> CheckLevelContent(Engine::World& world, const LevelCheckOptions& options = {});

}  // namespace Runner
