#pragma once
// The pad of a selling pile: one item per tick, the first of its `sellables` (in list order) that the
// player carries.

#include <vector>

#include "arcade/stacks/StackCollectArea.h"
#include "game/GameTypes.h"

namespace ArcadeIdle::Scripts::Stack {

class SellCollectArea : public StackCollectArea {
public:
    /// Kinds the pad takes, in order of preference.
    std::vector<Game::CollectableType> sellables;

    void CheckItem() override;
};

}  // namespace ArcadeIdle::Scripts::Stack
