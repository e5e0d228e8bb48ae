#pragma once
// The set-up shared by the tests of the clock-driven daily features built into the menus of a headless
// main scene: the feature's clock held at a time the test moves, the ads and menus built, the currency
// payments and the feature's reminder times recorded, and an inactive GameSettingsHandler for the
// feature to register with. A fixture calls SetUpMenus, builds its feature, then ShowMenu.

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "ads/AdObjects.h"
#include "engine/core/Event.h"
#include "engine/services/ServiceRecords.h"
#include "game/DateTime.h"
#include "game/EventManager.h"
#include "game/GameSettingsHandler.h"
#include "tests/support/TestAds.h"
#include "tests/ui/UiFixture.h"
#include "ui/menus/MenuObjects.h"
#include "ui/panels/CasualMenuPanel.h"

namespace TestSupport {

/// One GameCurrencyEarned raise.
struct Payment {
    Game::CurrencyType type;
    glm::vec2 origin;
    int icons;
    int amount;
};

class DailyFeatureFixture : public UiTest::UiFixture {
protected:
    /// Builds the scene with `clock` reading `now` (05/04/2031 10:00:00), the ads and the menus, and
    /// starts recording payments and the times `reminder` announces.
    void SetUpMenus(std::function<Game::DateTime()>& clock, Engine::Event<glm::vec3>& reminder) {
        UiFixture::SetUp();
        payments.clear();
        reminders.clear();
        now = *Game::Dates::ParseText("05/04/2031 10:00:00");
        clock = [this] { return now; };
        TavlinSDK::BuildAdObjects(*world, {.data = TestAdData()});
        menus = UI::BuildMenuObjects(*world, ui);
        Game::EventManager::GameCurrencyEarned.Subscribe(
            [this](Game::CurrencyType type, glm::vec2 origin, int icons, int amount) {
                payments.push_back({type, origin, icons, amount});
            },
            nullptr);
        reminder.Subscribe([this](glm::vec3 when) { reminders.push_back(when); }, nullptr);
        handlerObject = world->CreateGameObject("GameSettingsHandler");
        handlerObject->SetActive(false);
        handler = handlerObject->AddComponent<Game::GameSettingsHandler>();
    }
    /// Shows the menu the feature's button sits in and runs one frame.
    void ShowMenu() {
        Panels().ShowPanel(ui.menuPanel);
        Step();
    }

    void Step() { world->Step(kFrame); }
    static bool Shown(Engine::GameObject* go) { return go && go->ActiveInHierarchy(); }
    /// How many analytics design events named `name` were sent.
    int DesignEvents(const std::string& name) {
        int count = 0;
        for (const auto& r : world->Get<Engine::ServiceRecords>().Find("analytics", "design"))
            if (r.name == name) ++count;
        return count;
    }

    Game::DateTime now;
    UI::MenuObjects menus;
    Engine::GameObject* handlerObject = nullptr;
    Game::GameSettingsHandler* handler = nullptr;
    std::vector<Payment> payments;
    std::vector<glm::vec3> reminders;
};

}  // namespace TestSupport
