#pragma once
// The customer finish of a runner level, on the finish area's root. When the finish starts it lines up
// three customers drawn from `customerPrefabs`; on RoadFinished it takes the runner's mask onto the desk,
// prices the customers' offers and calls them to the desk one by one. A declined offer sends that
// customer out and, 1.5 s of real time later, brings the next; an accepted one hands the mask to the
// customer and finishes the level as won 2.75 s later. `_customerIndex` only grows, and the level is
// finished at most once.
//
// A level whose road holds the points finish (an EndGirlController) ends with the fashion show instead:
// this finish then lines up no customers, leaves the finish camera and the mask to the model, and does
// nothing on RoadFinished, so the two never both take the mask.

#include <memory>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/spline/SplineComputer.h"

namespace Game {

class FinishCustomerController;
class PlayerMask;
struct LevelData;

class FinishController : public Engine::Component {
public:
    /// Number of customers lined up.
    static constexpr int CustomerCount = 3;

    /// The spot on the desk where the mask rests; also the finish camera's target.
    Engine::Ref<Engine::Transform> maskPlacementPoint;
    /// The customers' walking path, 0 at the back of the line to 1 at the exit.
    Engine::Ref<Engine::SplineComputer> customerSpline;
    /// The customers created, in queue order.
    std::vector<Engine::Ref<FinishCustomerController>> customers;
    /// The pool of looks; each chosen template is removed from it.
    std::vector<Engine::PrefabRef> customerPrefabs;
    /// Where the customers are created (the finish area itself when empty).
    Engine::Ref<Engine::Transform> customerParent;
    /// The runner character whose mask is sold; the level controller's character when empty.
    Engine::Ref<Engine::GameObject> runner;
    /// The finished level's data; the level controller's active level when null.
    std::shared_ptr<const LevelData> levelData;

    void Awake() override;
    /// Points the finish camera at the desk and lines up the customers.
    void Start() override;

    /// Lines up CustomerCount customers from `customerPrefabs` (see the class comment).
    void CreateCustomers();
    /// Bus handler of RoadFinished: the mask moves onto the desk in 1 s, then the offers are priced
    /// and the first customer called.
    void MoveMaskToDesk();
    /// Prices each customer's offer from the mask's price: the level's offer qualities when it
    /// overrides them, drawn ones otherwise.
    void SetOffers();
    /// The customer whose turn it is walks up to the desk, or, when already there, leaves and the next
    /// one is called 1.5 s (real time) later. Nothing once every customer has had a turn.
    void NextCustomer();
    /// Bus handler of OfferActionTaken.
    void OnOfferActionTaken(bool accept, float offer);
    /// The reaction to a sale: the buyer turns to the desk and takes the mask, SaleCoinCount coins
    /// burst from the desk and fly to the gold counter, and the coin sound plays and the counter's
    /// icon bounces as they land. The
    /// coins only show the sale: the gold is paid by the success panel's reward.
    void PlaySaleReaction(FinishCustomerController* buyer);

    /// Coins that fly from the desk to the gold counter on a sale.
    static constexpr int SaleCoinCount = 14;
    /// How much the gold counter's icon grows as the coins land.
    static constexpr float CounterBounceScale = 1.3f;
    /// Seconds the buyer takes to turn to the desk.
    static constexpr float BuyerTurnSeconds = 0.3f;

    /// The customer whose turn it is.
    int CustomerIndex() const { return _customerIndex; }
    /// The mask being sold (null before the road ended).
    PlayerMask* Mask() const;
    /// True once an offer was accepted.
    bool IsSold() const { return _sold; }
    /// True when the level ends with the points finish, so the customers stand down.
    bool IsPointsFinish() const { return _pointsFinish; }

private:
    Engine::GameObject* FindRunner() const;
    std::shared_ptr<const LevelData> FindLevelData() const;

    Engine::Ref<PlayerMask> _mask;
    int _customerIndex = 0;
    bool _maskAtDesk = false;
    bool _sold = false;
    bool _pointsFinish = false;
};

}  // namespace Game
