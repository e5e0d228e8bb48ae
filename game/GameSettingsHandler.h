#pragma once
// Applies the feature switches of the GameSettings asset when it is created: the objects of a feature
// that is switched off are deactivated (in the order of the switches), localisation stops following
// the device and falls back to English, the sound effects are disabled, and the bottom menu is taken out
// of use. Empty references are skipped.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/FlowContracts.h"
#include "game/GameSettings.h"

namespace Game {

class GameSettingsHandler : public Engine::Component {
public:
    /// The switches (the same asset GameManager holds); none means every feature stays on.
    std::shared_ptr<const GameSettings> gameSettings;
    Engine::Ref<Engine::GameObject> leaderboard;
    Engine::Ref<Engine::GameObject> leaderboardButton;
    Engine::Ref<Engine::GameObject> notificationManager;
    Engine::Ref<Engine::GameObject> wheelOfFortune;
    Engine::Ref<Engine::GameObject> wheelOfFortuneButton;
    Engine::Ref<Engine::GameObject> dailyReward;
    Engine::Ref<Engine::GameObject> dailyRewardButton;
    Engine::Ref<Engine::GameObject> loginReward;
    Engine::Ref<Engine::GameObject> loginRewardButton;
    Engine::Ref<Engine::GameObject> gemPanel;
    Engine::Ref<Engine::GameObject> rateUsPanel;
    Engine::Ref<LocalizationBase> localization;
    Engine::Ref<AudioControllerBase> audioController;
    Engine::Ref<Engine::GameObject> bottomMenu;

    /// Applies the switches.
    void Awake() override;
};

}  // namespace Game
