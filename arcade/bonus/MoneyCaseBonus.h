#pragma once
// The money case bonus item: taking it hides the case (its pad no longer reacts) while the offer is
// open. When the money reward is granted the case shows itself again, plays its "MoneyCase" animation
// (the lid flies open) and its burst of notes, and is gone 2 s of real time later. An offer that ends
// without the reward (refused, no ad, ad closed early) removes the hidden case at once, so no stale case
// waits to pop at a later reward.

#include "arcade/BonusItemDataContainer.h"
#include "arcade/bonus/BonusItemBase.h"

namespace Engine {
class ParticleSystem;
}

namespace ArcadeIdle::Scripts::BonusItems {

class BonusItemAnimator;

class MoneyCaseBonus : public BonusItemBase {
public:
    /// Real seconds the opened case stays before it is destroyed.
    static constexpr float ShowSeconds = 2.0f;

    /// Plays "MoneyCase".
    Engine::Ref<BonusItemAnimator> animator;
    /// The notes that burst out.
    Engine::Ref<Engine::ParticleSystem> particleSystem;

    /// Takes the item, then hides it and waits for the reward.
    void OnTriggered() override;
    /// Bus ActivateBonus: the money reward opens the hidden case.
    void CheckBonus(Game::BonusItemType type, const Game::BonusItemDataContainer& data);
    /// Destroys the case.
    void Destroyed();

    /// Subscribes to ActivateBonus and to offers ending unpaid.
    void Start() override;

private:
    void OnOfferEnded(Game::BonusItemType type);
    bool _waiting = false;
};

}  // namespace ArcadeIdle::Scripts::BonusItems
