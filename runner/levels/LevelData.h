#pragma once
// One runner level of the catalogue: the layout text of its road (see RuntimeLevelCreator) and the numbers
// of its finish. The catalogue is a data table ("Levels/LevelCatalogue", member "levelData") read into a
// list of these; the level controller shares the records with the finish and the progress strip.

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Game {

class LevelManager;
class RuntimeLevelCreator;

struct LevelData {
    /// Offer qualities of `offers`, the values of FinishCustomerController::OfferType.
    enum Offer : int { VeryBad = 0, Bad = 1, Normal = 2, Good = 3, VeryGood = 4 };

    /// Id the remote order lists name the level by.
    int levelID = 0;
    /// Layout text of the road: comma-separated stage ids (RuntimeLevelCreator).
    std::string stageIDs;
    /// Points shown on the end boards of a points level, board by board.
    std::vector<int> pointList;
    /// Total points a points level needs to be won.
    int minPoint = 10;
    /// The finish customers make the offers of `offers` instead of drawn ones.
    bool overrideCustomerOffers = false;
    /// One offer quality (an Offer value) per customer, in customer order.
    std::vector<int> offers;
    /// Preview built by the level tools (not serialised); null when there is none.
    Engine::Ref<LevelManager> tempLevel;
    /// Never drawn into the random pool.
    bool isTutorial = false;
    /// The character carries the bonus mask `bonusMaskID` instead of the mask levels.
    bool isBonusLevel = false;
    /// Texture name of the bonus level's icon in the level progress strip.
    std::string bonusIcon;
    /// Mask id of the bonus mask created for a bonus level.
    int bonusMaskID = 0;

    /// Builds the preview `tempLevel` with its finish and turns (replacing an earlier preview).
    void CreateTempLevel(RuntimeLevelCreator& creator);
    /// Builds the preview without finish and with turns straightened, moved 25 units along the world's
    /// right axis per `index`, so that a row of previews stands side by side.
    void CreateTempLevel(RuntimeLevelCreator& creator, int index);
    /// Destroys the preview, if any.
    void DeleteTempLevel();
    /// Adds `increase` to `levelID`.
    void UpdateLevelID(int increase) { levelID += increase; }
};

}  // namespace Game
