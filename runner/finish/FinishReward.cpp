/*
 * Stores the gold of a won level and finds the mask price that other finish code pays out.
 * WinLevel keeps one store transaction open across the finish of the level and the payment, so
 * both are committed together. PayGold adds gold without a coin flight, and WinLevel falls back on
 * it when the gameplay has no main currency display. In the price functions a missing object on
 * the way gives 0.
 */
#include "runner/finish/FinishReward.h"

#include "engine/core/GameObject.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "game/StoreTransaction.h"
#include "meta/CurrencyController.h"
#include "meta/CurrencySaveController.h"
#include "runner/levels/LevelController.h"
#include "runner/play/PlayerMask.h"
#include "runner/play/PriceTag.h"

namespace Game::FinishReward {

void WinLevel(GameplayController& gameplay, double reward, float delay) {
    StoreTransaction sale;
    // Set before FinishGameplay, so whatever the finish sets off can already read this level's
    // reward.
    gameplay.levelReward = reward;
    gameplay.FinishGameplay(true, delay, {});
    if (reward > 0.0) {
        // Stored now; the counter takes it when coins flown to it at the sale land.
        if (Casual::Scripts::CurrencyController* gold = gameplay.mainCurrency.Get())
            gold->EarnShownLater(reward, 0.0f, glm::vec2(0.0f), 0);
        else
            PayGold(reward);
    }
    sale.Commit();
}

void PayGold(double amount) {
    GameManager* gm = GameManager::Instance;
    GameplayController* gameplay = gm ? gm->gameplayController.Get() : nullptr;
    if (Casual::Scripts::CurrencyController* gold = gameplay ? gameplay->mainCurrency.Get() : nullptr) {
        gold->AddCurrencyNoAnim(amount);
        return;
    }
    using Casual::Scripts::CurrencySaveController;
    // Without a display the stored total is read, raised and written back: 100 stored and an
    // amount of 20 give 120.
    CurrencySaveController::SetCurrencyAmount(
        CurrencyType::Gold, CurrencySaveController::GetCurrentAmount(CurrencyType::Gold) + amount);
}

double RunnerMaskPrice() {
    GameManager* gm = GameManager::Instance;
    GameplayController* gameplay = gm ? gm->gameplayController.Get() : nullptr;
    // A level controller of another type fails the cast and ends at price 0, just like a missing
    // player.
    auto* levels = gameplay ? dynamic_cast<LevelController*>(gameplay->levelController.Get()) : nullptr;
    PlayerControllerBase* player = levels ? levels->playerController.Get() : nullptr;
    return MaskPrice(player ? player->gameObject->GetComponentInChildren<PlayerMask>() : nullptr);
}

double MaskPrice(const PlayerMask* mask) {
    const PriceTag* tag = mask ? mask->priceTag.Get() : nullptr;
    return tag ? tag->GetPrice() : 0.0;
}

}  // namespace Game::FinishReward
