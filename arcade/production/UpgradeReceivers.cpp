/*
 * Turns upgrade values and levels into speed factors, pile sizes and price bonuses. The Upgrade
 * methods choose the effect by upgrade type and ignore types they do not handle, while
 * UpgradeFeature takes a bare level. Machines and sources are called directly; a price bonus goes
 * out through a static event instead, which the sell area, the counters and the salesman listen
 * to. Factors are worked out from the given value alone, so repeating a call passes the same
 * factor again and does not compound.
 */
#include "arcade/production/FreeCollectableProducer.h"
#include "arcade/production/FreeProducerUpgradeable.h"
#include "arcade/production/ProductionLineBase.h"
#include "arcade/production/ProductionUpgrade.h"
#include "arcade/production/ProductionUpgradeable.h"
#include "arcade/upgrades/UpgradeListener.h"
#include "arcade/upgrades/Upgradeable.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"

MM_REFLECT(ArcadeIdle::Scripts::ProductionLine::ProductionUpgradeable, "ProductionUpgradeable") {
    type.Base<ArcadeIdle::Upgrade::Scripts::Upgradeable>().Field(
        "productionLineBases",
        &ArcadeIdle::Scripts::ProductionLine::ProductionUpgradeable::productionLineBases);
}
MM_REFLECT(ArcadeIdle::Scripts::ProductionLine::FreeProducerUpgradeable, "FreeProducerUpgradeable") {
    type.Base<ArcadeIdle::Upgrade::Scripts::Upgradeable>().Field(
        "freeCollectableProducer",
        &ArcadeIdle::Scripts::ProductionLine::FreeProducerUpgradeable::freeCollectableProducer);
}
MM_REFLECT(ArcadeIdle::Scripts::ProductionLine::ProductionUpgrade, "ProductionUpgrade") {
    type.Base<ArcadeIdle::Upgrade::Scripts::UpgradeListener>().Field(
        "productionLineBase", &ArcadeIdle::Scripts::ProductionLine::ProductionUpgrade::productionLineBase);
}

namespace ArcadeIdle::Scripts::ProductionLine {

Engine::Event<Game::CollectableType, int> ProductionUpgradeable::collectablePriceUpgrade;
MM_STATIC_RESET(ProductionUpgradeable::collectablePriceUpgrade);

void ProductionUpgradeable::Upgrade(ArcadeUpgradeType type, float value) {
    if (type == ArcadeUpgradeType::ProductionSpeed) {
        // The value is a percentage: 25 gives a factor of 1.25, and 0 gives normal speed. Empty
        // references are skipped.
        for (const Engine::Ref<ProductionLineBase>& ref : productionLineBases)
            if (ProductionLineBase* machine = ref.Get()) machine->SetUpgradeSpeed(1.0f + value / 100.0f);
    } else if (type == ArcadeUpgradeType::Value && !productionLineBases.empty()) {
        // The order of the list matters, because its last entry decides which kind gets the bonus.
        // The cast drops the fraction, so 7.9 is raised as 7.
        if (ProductionLineBase* last = productionLineBases.back().Get())
            collectablePriceUpgrade.Raise(last->producedItemType, static_cast<int>(value));
    }
}

void FreeProducerUpgradeable::Upgrade(ArcadeUpgradeType type, float value) {
    FreeCollectableProducer* source = freeCollectableProducer.Get();
    if (!source) return;
    if (type == ArcadeUpgradeType::StackSize) source->UpgradeStackSize(static_cast<int>(value));
    if (type == ArcadeUpgradeType::ProductionSpeed) source->SetUpgradeSpeed(1.0f + value / 100.0f);
}

void ProductionUpgrade::UpgradeFeature(int level) {
    // Level 0 gives 1.0 and level 10 gives 1.1.
    if (ProductionLineBase* machine = productionLineBase.Get())
        machine->SetUpgradeSpeed(1.0f + 0.01f * static_cast<float>(level));
}

}  // namespace ArcadeIdle::Scripts::ProductionLine
