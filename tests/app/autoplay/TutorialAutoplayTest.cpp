// A new player autoplayed from the first level: the bot follows the factory's tutorial chain to its
// end within the first visits, and the visit lines count its progress up.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "arcade/ArcadeSceneObjects.h"
#include "arcade/tutorial/TutorialManager.h"
#include "arcade/tutorial/TutorialStatus.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/support/BotRun.h"

namespace {

int ShippedChainLength() {
    Engine::World world;
    Engine::GameObject* factory = Engine::Instantiate(world, ArcadeIdle::FactorySource);
    const auto* chain = factory ? ArcadeIdle::FindTutorialManager(*factory) : nullptr;
    return chain ? static_cast<int>(chain->tutorials.size()) : 0;
}

// Thirty-three levels hold ten arcade visits; the chain is over by the tenth visit at the latest, and no
// visit loses progress.
TEST(TutorialAutoplay, TheBotFinishesTheTutorialChainWithinTheFirstVisits) {
    const int steps = ShippedChainLength();
    ASSERT_GE(steps, 22);
    const TestSupport::BotRun run = TestSupport::RunBot("33", 1);
    ASSERT_EQ(run.exitCode, 0);
    std::vector<int> progress;
    for (const std::string& text : run.lines) {
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_object() && j.contains("arcade")) progress.push_back(j.value("tutorial", -1));
    }
    ASSERT_GE(progress.size(), 10u);
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i], progress[i - 1]) << "visit " << i + 1;
    EXPECT_EQ(progress.back(), steps);
}

}  // namespace
