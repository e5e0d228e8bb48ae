/*
 * Keeps three things in step for each upgrade: the level in the preference store, the value
 * computed from it and the menu button. Awake loads the tuning and computes the values, so they
 * can be read before any button is set up; Init then fills the buttons and subscribes to their
 * purchases. A purchase arrives in Upgrade, which stores the payment and level, refreshes the
 * button, recomputes the value and only then tells the listeners. `currentUpgrade` is a cache of
 * the stored level's value and has to be recomputed whenever that level changes.
 */
#include "runner/play/RunnerUpgradeController.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/JsonGlm.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "game/PlayerPrefKeys.h"
#include "game/StoreTransaction.h"
#include "runner/play/RunnerUpgradeButton.h"

namespace Game {

Engine::Event<RunnerUpgradeType, float> RunnerUpgradeController::runnerUpgrade;
MM_STATIC_RESET(RunnerUpgradeController::runnerUpgrade);

namespace {
// Load, Awake and Init walk this list, so a new type has to be added here, and also to the range
// check in Upgrade and the button count in CreateUpgradeButtons.
constexpr RunnerUpgradeType kTypes[] = {RunnerUpgradeType::GateValue,      RunnerUpgradeType::StartValue,
                                        RunnerUpgradeType::BetterCustomer, RunnerUpgradeType::Speed,
                                        RunnerUpgradeType::Power,          RunnerUpgradeType::Range};
}

// With increasePercent 20 and increaseExpo 1.1, level 3 gives 20 * 3 / 100 * 1.1^2 = 0.726. The
// guard also keeps a negative level from producing a negative value.
float RunnerUpgradeDataContainer::ValueAt(int level) const {
    if (level <= 0) return 0.0f;
    return increasePercent * static_cast<float>(level) / 100.0f *
           std::pow(increaseExpo, static_cast<float>(level - 1));
}

RunnerUpgradeData RunnerUpgradeData::Load(std::string_view resourcePath) {
    RunnerUpgradeData data;
    // Every type gets an entry first, so an early return or a missing row leaves an empty price
    // list, which the button shows as "MAX".
    for (RunnerUpgradeType type : kTypes)
        data.runnerUpgradeData[type] = {};
    Engine::World* world = Engine::World::Current();
    if (!world) return data;
    Engine::Assets& assets = world->Get<Engine::Assets>();
    const std::string source = assets.DisplayName(resourcePath);
    const auto table = assets.LoadDataTable<RunnerUpgradeDataContainer>(resourcePath, "runnerUpgradeData");
    for (RunnerUpgradeType type : kTypes) {
        const std::string name(ToString(type));
        auto it =
            std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.first == name; });
        if (it == table.end()) {
            Engine::Log::Error(source, ": runnerUpgradeData has no entry \"", name, "\"");
            continue;
        }
        RunnerUpgradeDataContainer& c = data.runnerUpgradeData[type];
        c = it->second;
        if (c.displayName.empty()) c.displayName = name;
        const size_t before = c.prices.size();
        // The negated test also removes NaN, which `price < 0` would keep. Later prices move down
        // a level: {100, -5, 300} becomes {100, 300}, so level 1 costs 300 and one level fewer is
        // on sale.
        std::erase_if(c.prices, [](float price) { return !(price >= 0.0f); });
        if (c.prices.size() != before)
            Engine::Log::Error(source, ": ", name, ".prices: skipped a value that is not a price");
    }
    return data;
}

std::vector<float> RunnerUpgradeData::BuildPrices(int count, float start, float end, float (*curve)(float),
                                                  bool whole) {
    std::vector<float> prices;
    for (int i = 0; i < count; ++i) {
        // A single price would divide by zero, so it takes t = 0. Three prices from 10 to 15
        // without a curve use t = 0, 0.5 and 1, giving 10, 12.5 and 15; `whole` turns 12.5 into
        // 12.
        float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        float v = start + (end - start) * (curve ? curve(t) : t);
        if (whole) v = std::nearbyint(v);  // default rounding mode: halves to even
        prices.push_back(v);
    }
    return prices;
}

void RunnerUpgradeController::Awake() {
    bool empty = true;
    for (auto& [type, c] : runnerUpgradeData.runnerUpgradeData)
        if (!c.prices.empty()) empty = false;
    // The asset is read only if no type has prices, so a table filled in beforehand is kept.
    if (empty) runnerUpgradeData = RunnerUpgradeData::Load(dataPath);
    for (RunnerUpgradeType type : kTypes) {
        auto& c = runnerUpgradeData.runnerUpgradeData[type];
        c.currentUpgrade = c.ValueAt(GetUpgradeLevel(type));
    }
}

void RunnerUpgradeController::Init() {
    // A second pass would subscribe to each button again, and one purchase would then be paid and
    // counted twice.
    if (_initialised) return;
    _initialised = true;
    for (RunnerUpgradeType type : kTypes) {
        const int level = GetUpgradeLevel(type);
        auto& c = runnerUpgradeData.runnerUpgradeData[type];
        c.currentUpgrade = c.ValueAt(level);
        const size_t index = static_cast<size_t>(type);
        RunnerUpgradeButton* button =
            index < runnerUpgradeButtons.size() ? runnerUpgradeButtons[index].Get() : nullptr;
        if (!button) continue;
        // The stored level is also the index of the next price. With three prices, levels 0 to 2
        // can still buy, and level 3 passes -1 for sold out.
        const float price = level < static_cast<int>(c.prices.size()) ? c.prices[level] : -1.0f;
        button->Set(c.displayName, price, type, level, c.icon, c.buttonColor);
        button->upgraded.Subscribe(this, &RunnerUpgradeController::Upgrade);
    }
}

float RunnerUpgradeController::GetUpgradePercentage(RunnerUpgradeType type) const {
    // Uses find because indexing would insert an entry for an unknown type, which a const method
    // cannot do.
    auto it = runnerUpgradeData.runnerUpgradeData.find(type);
    return it == runnerUpgradeData.runnerUpgradeData.end() ? 0.0f : it->second.currentUpgrade;
}

int RunnerUpgradeController::GetUpgradeLevel(RunnerUpgradeType type) {
    return PlayerPrefKeys::Store().GetInt(ToString(type), 0);
}

void RunnerUpgradeController::SetUpgradeLevel(RunnerUpgradeType type, int level) {
    PlayerPrefKeys::Store().SetInt(ToString(type), level);
}

void RunnerUpgradeController::RefreshButton(RunnerUpgradeType type, int level) {
    const size_t index = static_cast<size_t>(type);
    RunnerUpgradeButton* button =
        index < runnerUpgradeButtons.size() ? runnerUpgradeButtons[index].Get() : nullptr;
    if (!button) return;
    const auto& c = runnerUpgradeData.runnerUpgradeData[type];
    if (level < static_cast<int>(c.prices.size())) {
        button->SetPrice(c.prices[level]);
        button->SetLevel(level);
    } else {
        button->SetLevel(level);
        button->SetPriceMax();
    }
}

// Nothing here compares the price with the balance; the button does that before it offers a gold
// purchase.
void RunnerUpgradeController::Upgrade(RunnerUpgradeType type, float price) {
    if (static_cast<int>(type) < 0 || static_cast<int>(type) > 5) {
        Engine::Log::Error("RunnerUpgradeController.Upgrade: unknown upgrade type ", static_cast<int>(type));
        return;
    }
    const int newLevel = PlayerPrefKeys::AddClamped(GetUpgradeLevel(type), 1);
    {
        // The gold spent and the level bought are stored together: a kill keeps both or neither.
        StoreTransaction purchase;
        EventManager::OnGameCurrencySpent(CurrencyType::Gold, price);
        SetUpgradeLevel(type, newLevel);
        purchase.Commit();
    }
    // Follows the spending, so the next price is compared with the reduced balance.
    RefreshButton(type, newLevel);
    auto& c = runnerUpgradeData.runnerUpgradeData[type];
    c.currentUpgrade = c.ValueAt(newLevel);
    // The event carries the value without the exponent: in the example of 20 and 1.1 at level 3 it
    // sends 0.6, while GetUpgradePercentage returns 0.726. The cache is updated first, so a
    // listener that reads it gets the new level's value.
    runnerUpgrade.Raise(type, c.increasePercent * static_cast<float>(newLevel) / 100.0f);
}

RunnerUpgradeController* RunnerUpgradeController::Find() {
    if (!GameManager::Instance) return nullptr;
    GameplayController* gameplay = GameManager::Instance->gameplayController.Get();
    return gameplay ? gameplay->runnerUpgradeController.Get() : nullptr;
}

float RunnerUpgradeController::Percentage(RunnerUpgradeType type) {
    RunnerUpgradeController* c = Find();
    // Without a controller the result equals that of level 0, so callers need no null check.
    return c ? c->GetUpgradePercentage(type) : 0.0f;
}

}  // namespace Game

MM_REFLECT(Game::RunnerUpgradeDataContainer, "RunnerUpgradeDataContainer") {
    using C = Game::RunnerUpgradeDataContainer;
    // `currentUpgrade` is left out because it is derived from the stored level.
    type.Field("displayName", &C::displayName)
        .Field("icon", &C::icon)
        .Field("buttonColor", &C::buttonColor)
        .Field("increasePercent", &C::increasePercent)
        .Field("increaseExpo", &C::increaseExpo)
        .Field("prices", &C::prices);
}

MM_REFLECT(Game::RunnerUpgradeController, "RunnerUpgradeController") {
    // The tuning table is not registered, only the path from which Awake can load it.
    type.Base<Engine::Component>()
        .Field("runnerUpgradeButtons", &Game::RunnerUpgradeController::runnerUpgradeButtons)
        .Field("dataPath", &Game::RunnerUpgradeController::dataPath);
}
