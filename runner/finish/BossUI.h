#pragma once
// The level progress strip of the main menu: markers for a window of levels around the current level
// counter n. The window starts at (n / 5) × 5, or 1 below level 5 (counters 1–4 show 1 onward, 5–9
// show 5 onward); each marker is the level number, or the boss icon and label of a bonus level; the
// marker of level n carries the pin.

#include <vector>

#include "engine/core/Object.h"
#include "ui/menus/LevelProgressStrip.h"

namespace Game {

class BossUIItem;
class LevelController;

class BossUI : public UI::LevelProgressStripBase {
public:
    /// The markers in strip order.
    std::vector<Engine::Ref<BossUIItem>> bossUIItems;
    /// The level catalogue read; the game's level controller when empty.
    Engine::Ref<LevelController> levelController;

    /// The first level the strip shows for counter `levelCount`.
    static int FirstShownLevel(int levelCount);

    /// Redraws the markers from the level catalogue's counter (logged and skipped without one).
    void UpdateState() override;

private:
    LevelController* FindLevelController() const;
};

}  // namespace Game
