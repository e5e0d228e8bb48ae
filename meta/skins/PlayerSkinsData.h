#pragma once
// The arcade player's skin catalogue, read from "Arcade/PlayerSkins": for every skin its name (also its
// key in the store), its bonuses (extra pile capacity, walking speed factor), its prices (arcade money,
// or a number of rewarded ads), its card icon and its model (which carries an Animator and a
// PlayerStack). The first skin is always owned.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Prefab.h"

namespace ArcadeIdle::Data {

struct PlayerSkinData {
    /// The skin's name; also its key in the store.
    std::string displayName;
    /// Capacity added to the carried pile.
    int extraStackSize = 0;
    /// Factor on the walking speed.
    float moveSpeedMultiplier = 1.0f;
    /// Arcade money to unlock.
    int price = 0;
    /// Rewarded ads to unlock.
    int rewardedPrice = 0;
    /// The card icon: a texture name in the material library ("" draws a portrait of the model's look).
    std::string sprite;
    /// The character model worn with this skin.
    Engine::PrefabRef model;

    /// "skinunlock_" + displayName is set.
    bool IsUnlocked() const;
    /// "skinrewarded_" + displayName: rewarded ads watched for it.
    int RewardedWatched() const;
};

struct PlayerSkinsData {
    /// The skins in selection order.
    std::vector<PlayerSkinData> data;

    /// The catalogue at `resourcePath` ({"data": [...]}); bad entries are logged and left out.
    static std::shared_ptr<PlayerSkinsData> Load(std::string_view resourcePath = "Arcade/PlayerSkins");
};

}  // namespace ArcadeIdle::Data
