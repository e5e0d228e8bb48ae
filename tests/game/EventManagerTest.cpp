// Delivery order and the subscription rules of the event bus.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/EventLog.h"
#include "game/EventManager.h"

namespace GameTest {
namespace {

using Game::EventManager;

// Writes its calls into a list owned by the test, which must outlive it. One shared list shows the
// order between handlers as well as their number.
class Listener {
public:
    explicit Listener(std::vector<std::string>& calls) : _calls(calls) {}
    void OnPoint(int point) { _calls.push_back("point " + std::to_string(point)); }
    void OnPointOnce(int point) {
        _calls.push_back("once " + std::to_string(point));
        // Runs while the event is still being raised, so it changes the subscriptions in the
        // middle of a delivery.
        EventManager::PointEarned.Unsubscribe(this, &Listener::OnPointOnce);
    }

private:
    std::vector<std::string>& _calls;
};

// The events are static members of EventManager, not members of the World. Having a World per test
// is what keeps subscriptions from one test out of the next.
class EventManagerTest : public ::testing::Test {
protected:
    Engine::World world;
    std::vector<std::string> calls;
};

TEST_F(EventManagerTest, ARaiseWithoutHandlersIsRecordedAndDoesNothingElse) {
    EventManager::OnPointEarned(7);
    const std::vector<Game::EventRecord> records = world.Get<Game::EventLog>().TakeNew();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "PointEarned");
    EXPECT_EQ(records[0].args, R"({"point":7})");
}

// The first handler removes itself during raise 1. The second must still get that raise, so the
// removal may not skip the handler behind it.
TEST_F(EventManagerTest, AHandlerThatUnsubscribesItselfRunsForTheCurrentRaiseOnly) {
    Listener listener(calls);
    EventManager::PointEarned.Subscribe(&listener, &Listener::OnPointOnce);
    EventManager::PointEarned.Subscribe(&listener, &Listener::OnPoint);
    EventManager::OnPointEarned(1);
    EventManager::OnPointEarned(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"once 1", "point 1", "point 2"}));
}

TEST_F(EventManagerTest, TwoSubscriptionsOfOneHandlerRunTwiceUntilOneIsRemoved) {
    Listener listener(calls);
    EventManager::PointEarned.Subscribe(&listener, &Listener::OnPoint);
    EventManager::PointEarned.Subscribe(&listener, &Listener::OnPoint);
    EventManager::OnPointEarned(1);
    // Takes away one of the two equal subscriptions, so raise 2 arrives once.
    EventManager::PointEarned.Unsubscribe(&listener, &Listener::OnPoint);
    EventManager::OnPointEarned(2);
    EventManager::PointEarned.Unsubscribe(&listener, &Listener::OnPoint);
    EventManager::PointEarned.Unsubscribe(&listener, &Listener::OnPoint);  // not subscribed: no change
    EventManager::OnPointEarned(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"point 1", "point 1", "point 2"}));
}

TEST_F(EventManagerTest, AHandlerAddedDuringARaiseRunsFromTheNextRaise) {
    EventManager::GameplayStarted.Subscribe([&] {
        calls.push_back("first");
        // The size is 1 only in the first raise. Without this condition the second raise would
        // subscribe another handler.
        if (calls.size() == 1) EventManager::GameplayStarted.Subscribe([&] { calls.push_back("added"); });
    });
    EventManager::OnGameplayStarted();
    EventManager::OnGameplayStarted();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
}

TEST(EventManagerWorldTest, EveryEventIsEmptyInANewWorld) {
    std::vector<std::string> calls;
    Listener listener(calls);
    {
        // This World ends with the block while the handler is still subscribed. The listener
        // outlives both Worlds, so a leftover subscription would show up as a recorded call.
        Engine::World world;
        EventManager::PointEarned.Subscribe(&listener, &Listener::OnPoint);
    }
    Engine::World world;
    EventManager::OnPointEarned(5);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace GameTest
