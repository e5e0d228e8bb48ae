#pragma once
// The direct sale: a pile whose items are sold as they land. Each item flies to its slot like on any
// pile (and goes back to its pool there when `destroyOnCollect` is set); once it has landed its price
// comes out as money notes at `moneySpawnPosition`, which fly onto `moneyStack`, the money pile the
// player empties from its pad. The sold items are not counted on the pile (`stackCount` stays).
//
// Price of one item = its kind's bonus (bought with upgrades, replaced by every new upgrade step; 0 when
// none) + its base price in `sellPriceData`.

#include <map>
#include <memory>

#include "arcade/stacks/StackBase.h"

namespace ArcadeIdle::Data {
struct SellPriceData;
}

namespace ArcadeIdle::Scripts::Stack {

class SellArea : public StackBase {
public:
    /// The base prices (loaded from "Arcade/SellPrices" when created without).
    std::shared_ptr<const ::ArcadeIdle::Data::SellPriceData> sellPriceData;
    /// The money pile that receives the notes.
    Engine::Ref<StackBase> moneyStack;
    /// Where new notes appear before flying onto the money pile (the area itself when unset).
    Engine::Ref<Engine::Transform> moneySpawnPosition;
    /// Price bonuses by kind; empty at start.
    std::map<CollectableType, int> sellPriceDictionary;

    /// Raised for every item sold, with its kind and price (once its notes are out).
    Engine::Event<CollectableType, int> itemSold;

    /// Sells `item`: it flies onto the pile and its price is paid when it lands. Always true.
    bool AddCollectable(Collectable* item) override;
    /// A price bonus for `type`: replaces the earlier one.
    void UpdatePrice(CollectableType type, int bonus);
    /// The price of one item of `type`.
    int Price(CollectableType type) const;
    /// Pays one item's price as notes onto the money pile.
    void GetMoney(CollectableType type);
    /// The same as GetMoney.
    void OnItemSold(CollectableType type) { GetMoney(type); }
    /// The highest price over the listed kinds, never below 5.
    int MaxPrice() const;
    /// Items sold since the scene was created.
    int SoldCount() const { return _soldCount; }
    /// Arcade money paid out as notes since the scene was created.
    long long PaidOut() const { return _paidOut; }

    /// The pile's creation step, the prices and the price-upgrade subscription.
    void Awake() override;
    void OnDestroy() override;

private:
    int _soldCount = 0;
    long long _paidOut = 0;
};

}  // namespace ArcadeIdle::Scripts::Stack
