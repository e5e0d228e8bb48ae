#include "meta/CurrencySaveController.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/store/PreferenceStore.h"

namespace Casual::Scripts {

Engine::Event<CurrencySaveController::CurrencyType, float> CurrencySaveController::OnCurrencyChanged;
MM_STATIC_RESET(CurrencySaveController::OnCurrencyChanged);

std::string_view CurrencySaveController::GetKey(CurrencyType type) {
    switch (type) {
        case CurrencyType::Gold:
            return Gold;
        case CurrencyType::Gem:
            return Diamond;
        case CurrencyType::Energy:
            return Energy;
        case CurrencyType::ArcadeMoney:
            return ArcadeMoney;
    }
    return {};
}

float CurrencySaveController::StartAmount(CurrencyType type) {
    return type == CurrencyType::ArcadeMoney ? Game::PlayerPrefKeys::Defaults::ArcadeMoney
                                             : Game::PlayerPrefKeys::Defaults::Currency;
}

float CurrencySaveController::GetCurrentAmount(CurrencyType type) {
    const std::string_view key = GetKey(type);
    if (key.empty()) return 0.0f;
    return Game::PlayerPrefKeys::Store().GetFloat(key, StartAmount(type));
}

void CurrencySaveController::SetCurrencyAmount(CurrencyType type, float amount) {
    const std::string_view key = GetKey(type);
    if (key.empty()) {
        Engine::Log::Error("CurrencySaveController: no currency ", static_cast<int>(type), " to store ",
                           amount, " in");
        return;
    }
    Game::PlayerPrefKeys::Store().SetFloat(key, amount);
    OnCurrencyChanged.Raise(type, amount);
}

bool CurrencySaveController::HasCurrencyAmount(CurrencyType type, float amount) {
    return GetCurrentAmount(type) - amount >= 0.0f;
}

}  // namespace Casual::Scripts
