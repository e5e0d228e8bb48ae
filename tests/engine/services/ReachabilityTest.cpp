/*
 * Checks how the online answer is chosen: a forced value, set by the console or in code, wins over
 * the backend, and clearing it lets the backend answer again. With no backend set, a world counts
 * as online.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/services/Reachability.h"

namespace {

TEST(Reachability, ConsoleForcesTheAnswerOverTheBackend) {
    Engine::World world;
    auto& reachability = world.Get<Engine::Reachability>();
    reachability.SetBackend(
        std::make_unique<Engine::ScriptedReachability>(Engine::NetworkReachability::NotReachable));
    // The backend alone decides here, which shows that the later true comes from the console.
    EXPECT_FALSE(reachability.IsOnline());

    auto& console = world.Get<Engine::Console>();
    nlohmann::json answer = console.ExecuteJson("online true");
    EXPECT_EQ(answer["ok"], true);
    EXPECT_EQ(answer["online"], true);
    EXPECT_TRUE(reachability.IsOnline());
    // Forcing only says online or not; a forced true is reported as a local network connection.
    EXPECT_EQ(reachability.InternetReachability(), Engine::NetworkReachability::ReachableViaLocalAreaNetwork);

    console.ExecuteJson("online false");
    EXPECT_FALSE(reachability.IsOnline());
    EXPECT_EQ(console.ExecuteJson("online")["online"], false);

    // A bad argument fails and changes nothing.
    answer = console.ExecuteJson("online maybe");
    EXPECT_EQ(answer["ok"], false);
    EXPECT_FALSE(reachability.IsOnline());

    // The forced value was false, so the final true proves both that it was cleared and that a
    // scripted backend is reachable by default.
    reachability.Force(std::nullopt);  // back to the backend
    reachability.SetBackend(std::make_unique<Engine::ScriptedReachability>());
    EXPECT_TRUE(reachability.IsOnline());
}

TEST(Reachability, WorldWithoutBackendIsOnline) {
    Engine::World world;
    EXPECT_TRUE(world.Get<Engine::Reachability>().IsOnline());
}

}  // namespace
