/*
 * Loads the roulette's item list and formats an item's value for display. Load returns an empty
 * list when there is no current world, so users of the data must cope with having no items.
 */
#include "runner/play/upgrades/UpgradeData.h"

#include <cmath>
#include <sstream>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"

MM_REFLECT(UI::UpgradeDataItem, "UpgradeDataItem") {
    using C = UI::UpgradeDataItem;
    type.Field("name", &C::name)
        .Field("icon", &C::icon)
        .Field("color", &C::color)
        .Field("startValue", &C::startValue)
        .Field("increaseRate", &C::increaseRate)
        .Field("prefix", &C::prefix)
        .Field("postfix", &C::postfix);
}

namespace UI {

std::string UpgradeDataItem::ValueText(int level) const {
    const float value = ValueAt(level);
    std::ostringstream out;
    // 0.005 is half the smallest step two decimals can show, so a value that would print with
    // ".00" is written as a whole number. With startValue 5 and increaseRate 0.5, level 2 gives 6
    // and the text "6", while level 1 gives 5.5 and "5.50".
    if (std::fabs(value - std::round(value)) < 0.005f) {
        out << static_cast<long long>(std::llround(value));
    } else {
        out.setf(std::ios::fixed);
        out.precision(2);
        out << value;
    }
    return prefix + out.str() + postfix;
}

UpgradeData UpgradeData::Load(std::string_view resourcePath) {
    UpgradeData data;
    Engine::World* world = Engine::World::Current();
    if (!world) return data;
    // An item with a bad field is logged and left out whole; a missing file or list leaves the panel
    // empty (logged by the loader).
    Engine::Assets& assets = world->Get<Engine::Assets>();
    for (UpgradeDataItem& item :
         assets.LoadDataList<UpgradeDataItem>(resourcePath, "items", Engine::Assets::BadField::DropElement)) {
        if (item.name.empty()) {
            Engine::Log::Error(assets.DisplayName(resourcePath), ": an item has no \"name\"; left out");
            continue;
        }
        // An item's position here is the index that the cells and the saved levels use, so
        // reordering the data would give items each other's levels.
        data.items.push_back(std::move(item));
    }
    return data;
}

}  // namespace UI
