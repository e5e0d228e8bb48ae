// The navigation mesh: built from floors and obstacles, rebuilt when an obstacle appears, and agents
// that follow its paths around obstacles and come to rest at their destination.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSources.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class NavMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::GameObject* floor = world.CreateGameObject("Floor");
        auto* surface = floor->AddComponent<Engine::NavMeshSurface>();
        surface->size = {20.0f, 1.0f, 20.0f};
        // A wall across the middle with gaps at both ends.
        wall = world.CreateGameObject("Wall");
        wall->transform->SetPosition({0.0f, 1.0f, 0.0f});
        wall->AddComponent<Engine::NavMeshObstacle>()->size = {14.0f, 2.0f, 1.0f};
        world.Step(kFrame);
    }

    Engine::NavMesh& Mesh() { return world.Get<Engine::NavMesh>(); }

    // True when the segment a-b passes through the wall's footprint widened by `margin`.
    bool CrossesWall(glm::vec3 a, glm::vec3 b, float margin) const {
        for (int i = 0; i <= 20; ++i) {
            const glm::vec3 p = a + (b - a) * (static_cast<float>(i) / 20.0f);
            if (std::abs(p.x) < 7.0f + margin && std::abs(p.z) < 0.5f + margin) return true;
        }
        return false;
    }

    Engine::World world;
    Engine::GameObject* wall = nullptr;
};

// The mesh is built at the first frame; a path across the wall goes round one of its ends.
TEST_F(NavMeshTest, PathsGoAroundObstacles) {
    ASSERT_TRUE(Mesh().IsBuilt());
    EXPECT_GT(Mesh().PolygonCount(), 0);
    const std::vector<glm::vec3> path = Mesh().FindPath({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 5.0f});
    ASSERT_GE(path.size(), 3u);
    EXPECT_NEAR(path.back().z, 5.0f, 0.1f);
    for (size_t i = 1; i < path.size(); ++i)
        EXPECT_FALSE(CrossesWall(path[i - 1], path[i], 0.2f)) << "segment " << i;
    EXPECT_FALSE(Mesh().ClosestPoint({0.0f, 0.0f, 0.0f}, {0.2f, 1.0f, 0.2f}).has_value());
}

// An obstacle enabled later closes the gaps at the next frame: the far side can no longer be reached.
TEST_F(NavMeshTest, AnObstacleThatAppearsIsBuiltIntoTheMesh) {
    ASSERT_TRUE(Mesh().IsReachable({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 5.0f}));
    const uint64_t version = Mesh().Version();
    Engine::GameObject* gate = world.CreateGameObject("Gate");
    gate->SetActive(false);
    gate->transform->SetPosition({0.0f, 1.0f, 0.0f});
    gate->AddComponent<Engine::NavMeshObstacle>()->size = {22.0f, 2.0f, 1.0f};
    world.Step(kFrame);
    EXPECT_EQ(Mesh().Version(), version);
    gate->SetActive(true);
    world.Step(kFrame);
    EXPECT_GT(Mesh().Version(), version);
    EXPECT_FALSE(Mesh().IsReachable({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 5.0f}));
}

// An agent walks round the wall within its top speed, never enters it, and stops at the stopping distance.
TEST_F(NavMeshTest, AnAgentWalksRoundTheWallAndStopsShortOfItsDestination) {
    Engine::GameObject* walker = world.CreateGameObject("Walker");
    walker->transform->SetPosition({0.0f, 0.0f, -5.0f});
    auto* agent = walker->AddComponent<Engine::NavMeshAgent>();
    agent->speed = 4.0f;
    agent->acceleration = 8.0f;
    agent->stoppingDistance = 0.5f;
    world.Step(kFrame);
    ASSERT_TRUE(agent->SetDestination({0.0f, 0.0f, 5.0f}));
    glm::vec3 last = walker->transform->Position();
    float fastest = 0.0f;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        world.Step(kFrame);
        const glm::vec3 now = walker->transform->Position();
        ASSERT_FALSE(CrossesWall(last, now, 0.0f)) << "frame " << frame;
        fastest = std::max(fastest, glm::length(now - last) / kFrame);
        last = now;
    }
    EXPECT_LE(fastest, 4.0f + 1e-3f);
    const float left = glm::length(glm::vec2(last.x, last.z - 5.0f));
    EXPECT_NEAR(left, 0.5f, 0.1f);
    EXPECT_LT(glm::length(agent->Velocity()), 0.01f);
}

}  // namespace
