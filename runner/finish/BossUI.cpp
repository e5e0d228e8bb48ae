/*
 * Draws the strip as a window over consecutive level numbers. UpdateState finds the level
 * controller, derives the first level from its counter, then walks the markers in order and gives
 * each the look its level data calls for. The strip keeps no drawing state, so each call sets
 * every linked marker anew.
 */
#include "runner/finish/BossUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/render/MaterialLibrary.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "runner/finish/BossUIItem.h"
#include "runner/levels/LevelController.h"

MM_REFLECT(Game::BossUI, "BossUI") {
    using T = Game::BossUI;
    type.Base<Engine::Component>()
        .Field("bossUIItems", &T::bossUIItems)
        .Field("levelController", &T::levelController);
}

namespace Game {

int BossUI::FirstShownLevel(int levelCount) {
    // Integer division drops the remainder: 12 gives 10 and 7 gives 5, while 3 gives 0, which
    // becomes 1.
    const int start = (levelCount / 5) * 5;
    return start == 0 ? 1 : start;
}

LevelController* BossUI::FindLevelController() const {
    if (LevelController* own = levelController.Get()) return own;
    GameManager* gm = GameManager::Instance;
    GameplayController* gameplay = gm ? gm->gameplayController.Get() : nullptr;
    return gameplay ? dynamic_cast<LevelController*>(gameplay->levelController.Get()) : nullptr;
}

void BossUI::UpdateState() {
    LevelController* levels = FindLevelController();
    if (!levels) {
        Engine::Log::Error("BossUI on ", gameObject->Name(), ": no level controller; strip not drawn");
        return;
    }
    const int n = levels->levelCount;
    int s = FirstShownLevel(n);
    for (const auto& ref : bossUIItems) {
        BossUIItem* item = ref.Get();
        if (!item) {
            // A missing marker still uses up its level number, so the markers after it keep
            // theirs.
            ++s;
            continue;
        }
        item->gameObject->SetActive(true);
        std::shared_ptr<const LevelData> data = levels->GetLevel(s);
        if (data && data->isBonusLevel) {
            std::shared_ptr<Engine::Texture> icon;
            if (!data->bonusIcon.empty())
                icon = Engine::World::Current()->Get<Engine::MaterialLibrary>().GetTexture(data->bonusIcon);
            item->SetBossLevel(std::move(icon));
        } else {
            item->SetDefaultLevel(s);
        }
        item->SetDone(s < n);
        // The pin comes last because both Set calls above hide it. With n = 7 the markers for 5
        // and 6 are done, 7 gets the pin, and 8 and 9 get neither.
        if (s == n) item->ActivatePin();
        ++s;
    }
}

}  // namespace Game
