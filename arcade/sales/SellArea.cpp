/*
 * Sells items as they land and pays for them in notes. AddCollectable sends the item flying and
 * schedules GetMoney for the moment the flight ends; GetMoney prices the kind, drops the notes on
 * the money pile and raises itemSold. The salesman calls GetMoney directly, without a flight.
 * Bonuses arrive through the static price event, which outlives the area, so OnDestroy must drop
 * the subscription made in Awake.
 */
#include "arcade/sales/SellArea.h"

#include <algorithm>

#include "arcade/Collectable.h"
#include "arcade/CollectableManager.h"
#include "arcade/production/ProductionUpgradeable.h"
#include "arcade/sales/SellPriceData.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/tween/Tween.h"

MM_REFLECT(ArcadeIdle::Scripts::Stack::SellArea, "SellArea") {
    using T = ArcadeIdle::Scripts::Stack::SellArea;
    type.Base<ArcadeIdle::Scripts::Stack::StackBase>()
        .Field("moneyStack", &T::moneyStack)
        .Field("moneySpawnPosition", &T::moneySpawnPosition);
}

namespace ArcadeIdle::Scripts::Stack {

using ProductionLine::ProductionUpgradeable;

void SellArea::Awake() {
    StackBase::Awake();
    if (!sellPriceData) sellPriceData = ::ArcadeIdle::Data::SellPriceData::Load();
    ProductionUpgradeable::collectablePriceUpgrade.Subscribe(this, &SellArea::UpdatePrice);
}

void SellArea::OnDestroy() {
    ProductionUpgradeable::collectablePriceUpgrade.Unsubscribe(this, &SellArea::UpdatePrice);
}

void SellArea::UpdatePrice(CollectableType type, int bonus) {
    sellPriceDictionary[type] = bonus;
}

int SellArea::Price(CollectableType type) const {
    const auto bonus = sellPriceDictionary.find(type);
    // A base price of 10 with a bonus of 3 gives 13; an unlisted kind with that bonus sells for 3.
    return (bonus == sellPriceDictionary.end() ? 0 : bonus->second) +
           (sellPriceData ? sellPriceData->Price(type) : 0);
}

int SellArea::MaxPrice() const {
    int best = 5;
    if (sellPriceData)
        for (const auto& [type, price] : sellPriceData->sellPriceDictionary)
            best = std::max(best, Price(type));
    return best;
}

void SellArea::GetMoney(CollectableType type) {
    const int price = Price(type);
    // The totals and itemSold do not depend on the notes: without a manager or money pile the sale
    // still counts.
    ++_soldCount;
    _paidOut += price;
    CollectableManager* manager = CollectableManager::Instance;
    StackBase* pile = moneyStack.Get();
    if (manager && pile) {
        Engine::Transform* spawn = moneySpawnPosition.Get();
        const glm::vec3 at = (spawn ? spawn : transform)->Position();
        for (Collectable* note : manager->GetAllMoneys(static_cast<float>(price))) {
            note->transform->SetPosition(at);
            pile->AddCollectable(note);
        }
    }
    itemSold.Raise(type, price);
}

bool SellArea::AddCollectable(Collectable* item) {
    if (!item) return false;
    const glm::vec3 slot = Take(item);
    // At least one row, because the next line takes a remainder by it. With 4 rows and a count of
    // 6, the time is 0.5 × (2 × 0.15 + 1) = 0.65 s.
    const int rows = std::max(rowCount, 1);
    const float time = 0.5f * (static_cast<float>(GetCount() % rows) * 0.15f + 1.0f);
    Fly(item, slot, time);
    // The kind is copied now because the item may be back in its pool when the payment runs.
    const CollectableType type = item->collectableType;
    Engine::Ref<SellArea> self(this);
    Engine::DOVirtual::DelayedCall(
        time,
        [self, type] {
            if (SellArea* area = self.Get()) area->GetMoney(type);
        },
        this, true);
    collectableAdded.Raise();
    return true;
}

}  // namespace ArcadeIdle::Scripts::Stack
