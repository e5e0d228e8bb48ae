#pragma once
// The arcade player's skin catalogue: for every skin its model (which carries a CharacterAnimator and a
// PlayerStack), its extra pile capacity and its walking speed factor. Read from "Arcade/PlayerSkins".

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Prefab.h"

namespace ArcadeIdle::Data {

struct PlayerSkinData {
    /// The skin's name.
    std::string name;
    /// The character model worn with this skin.
    Engine::PrefabRef model;
    /// Capacity added to the carried pile.
    int extraStackSize = 0;
    /// Factor on the walking speed.
    float moveSpeedMultiplier = 1.0f;
};

struct PlayerSkinsData {
    /// The skins in selection order.
    std::vector<PlayerSkinData> data;

    /// The catalogue at `resourcePath` ({"data": [...]}); bad entries are logged and left out.
    static std::shared_ptr<PlayerSkinsData> Load(std::string_view resourcePath = "Arcade/PlayerSkins");
};

}  // namespace ArcadeIdle::Data
