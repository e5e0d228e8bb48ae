#pragma once
// The scene's localisation component: the feature switches reach the World's Localization service
// through it, and while it lives the persistent keys translate their default texts (the player's name
// "You") with it.

#include <string_view>

#include "game/FlowContracts.h"

namespace Game {

class LocalizationComponent : public LocalizationBase {
public:
    void SetLanguageDetection(bool detect) override;
    void SetCurrentLanguage(std::string_view language) override;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Game
