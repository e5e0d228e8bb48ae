#pragma once
// The gold of a won level, stored whole: the level counter moves on and the level's base reward is
// paid in one store transaction at the moment the level is won (an offer accepted, a points level
// passed), so a player who closes the game on the success panel keeps the sale, and a kill at any
// instant leaves both or neither. The reward multiplier later pays only its extra.

namespace Game {

class GameplayController;
class PlayerMask;

namespace FinishReward {

/// Wins the level (`FinishGameplay(true, delay)`) with `reward` gold: the counter and the gold are
/// stored together and `gameplay.levelReward` holds the reward for the success panel. The gold display
/// shows the gold a coin flight later (the sale's coins land then).
void WinLevel(GameplayController& gameplay, double reward, float delay);
/// Adds `amount` gold at once through the main gold display (which stores it), or straight into the
/// store when the scene has none. Open a Game::StoreTransaction around it to store it with an action.
void PayGold(double amount);
/// The price on `mask`, or 0 without a mask or a price tag.
double MaskPrice(const PlayerMask* mask);
/// The price on the mask the level's runner character holds, or 0 when there is none.
double RunnerMaskPrice();

}  // namespace FinishReward
}  // namespace Game
