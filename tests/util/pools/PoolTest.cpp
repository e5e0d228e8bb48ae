/*
 * Exercises the object, component and particle pools against a fresh World for each test. A test
 * builds an inactive template, attaches a pool that is configured before it wakes, then takes
 * instances out and sends them back. Idle counts, child counts and pointer identity show whether
 * an instance was reused or newly made. Timed returns are driven by advancing the world in fixed
 * frames, and rejected requests are checked through captured log messages.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "util/GenericPool.h"
#include "util/GenericPoolReflection.h"
#include "util/ObjectPool.h"
#include "util/ParticlePool.h"

namespace {

// A registered component so that copies of its object keep it.
class Token : public Engine::Component {
public:
    int value = 0;
};

// Gives the pool template a concrete component type that can be registered and added to an object.
class TokenPool : public Tools::GenericPool<Token> {};

}  // namespace

// The value field is registered along with the type, so a copied Token carries the template's
// number; the generic pool test sets 7 and expects 7 on the instance.
MM_REFLECT(Token, "PoolTestToken") {
    type.Base<Engine::Component>().Field("value", &Token::value);
}
MM_REFLECT(TokenPool, "PoolTestTokenPool") {
    type.Base<Engine::Component>();
    Tools::ReflectPoolFields(type);
}

namespace {

// Frame length for Advance; 1.9 seconds, for example, is 114 frames.
constexpr float kFrame = 1.0f / 60.0f;

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override { world = std::make_unique<Engine::World>(); }

    // An inactive template with a non-unit scale, as a scene keeps it.
    Engine::GameObject* MakeTemplate(const char* name) {
        Engine::GameObject* go = world->CreateGameObject(name);
        // A scale of 2 differs from the default of 1, so a scale that was lost or reset wrongly
        // shows up in the tests.
        go->transform->SetLocalScale(glm::vec3(2.0f));
        go->SetActive(false);
        return go;
    }

    // A pool component configured before it wakes, as prefab loading does.
    template <class Pool, class Template>
    Pool* MakePool(Template* original, int size, Engine::Transform* parent = nullptr) {
        // The pool fills itself during the final SetActive, so its fields must be set before that
        // call. With a size of 3, the three instances already exist when this returns.
        Engine::GameObject* go = world->CreateGameObject("Pool");
        go->SetActive(false);
        Pool* pool = go->AddComponent<Pool>();
        pool->poolObject = original;
        pool->poolSize = size;
        pool->poolParent = parent;
        go->SetActive(true);
        return pool;
    }

    std::unique_ptr<Engine::World> world;
};

TEST_F(PoolTest, EmptyPoolCreatesOnDemandAndReusesLastReturnedFirst) {
    Engine::GameObject* original = MakeTemplate("Coin");
    auto* pool = MakePool<Tools::ObjectPool>(original, 0);
    EXPECT_EQ(pool->transform->ChildCount(), 0);

    Engine::GameObject* a = pool->GetObjectFromPool();
    Engine::GameObject* b = pool->GetObjectFromPool();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->transform->Parent(), pool->transform);  // no poolParent: the pool's own object
    EXPECT_EQ(a->transform->LocalScale(), glm::vec3(2.0f));

    // The idle instances form a stack: sent back as a then b, they come out as b then a.
    pool->SendToPool(a);
    pool->SendToPool(b);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(pool->IdleCount(), 2u);
    EXPECT_EQ(pool->GetObjectFromPool(), b);
    EXPECT_EQ(pool->GetObjectFromPool(), a);
    EXPECT_EQ(pool->transform->ChildCount(), 2);  // nothing new was made
}

TEST_F(PoolTest, PrewarmedInstancesWaitInactiveAndThePoolGrowsPastThem) {
    Engine::GameObject* original = MakeTemplate("Coin");
    Engine::GameObject* parent = world->CreateGameObject("Icons");
    auto* pool = MakePool<Tools::ObjectPool>(original, 3, parent->transform);
    ASSERT_EQ(parent->transform->ChildCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(parent->transform->GetChild(i)->gameObject->ActiveSelf());

    // One more than the three prewarmed instances, so the last request has to create a fourth,
    // under the same parent as the others.
    Engine::GameObject* taken[4];
    for (auto& t : taken)
        t = pool->GetObjectFromPool();
    EXPECT_EQ(taken[0], parent->transform->GetChild(2)->gameObject);  // the top of the stack first
    EXPECT_EQ(pool->IdleCount(), 0u);
    EXPECT_EQ(parent->transform->ChildCount(), 4);
    for (auto* t : taken)
        EXPECT_TRUE(t->ActiveInHierarchy());
}

TEST_F(PoolTest, ReusedInstanceComesBackAtTheTemplateScale) {
    Engine::GameObject* original = MakeTemplate("Coin");
    auto* pool = MakePool<Tools::ObjectPool>(original, 1);
    Engine::GameObject* holder = world->CreateGameObject("Holder");
    holder->transform->SetLocalScale(glm::vec3(4.0f));

    Engine::GameObject* a = pool->GetObjectFromPool();
    // Stands in for a user that shrinks its instance and returns it that way; the next taker must
    // get 2 again, not 0.4.
    a->transform->SetLocalScale(glm::vec3(0.4f));
    pool->SendToPool(a);
    EXPECT_EQ(pool->GetObjectFromPool(), a);
    EXPECT_EQ(a->transform->LocalScale(), glm::vec3(2.0f));

    // Moved under a scaled parent, the local scale is still the template's, for new instances too.
    Engine::GameObject* b = pool->GetObjectFromPool(holder->transform);
    // The only prewarmed instance is still out, so b is newly made. Its world scale becomes 4
    // times 2, or 8; keeping the world scale through the move would have left a local scale of
    // 0.5.
    EXPECT_EQ(b->transform->Parent(), holder->transform);
    EXPECT_EQ(b->transform->LocalScale(), glm::vec3(2.0f));
}

TEST_F(PoolTest, GenericPoolHandsOutComponentsAndKeepsScaleWhenReparenting) {
    Engine::GameObject* original = MakeTemplate("Customer");
    original->AddComponent<Token>()->value = 7;
    // The template is passed as its component, and the pool hands out components too, so callers
    // need no lookup on the instance.
    auto* pool = MakePool<TokenPool>(original->GetComponent<Token>(), 1);
    Engine::GameObject* holder = world->CreateGameObject("Queue");
    holder->transform->SetLocalScale(glm::vec3(2.0f));

    Token* t = pool->GetObjectFromPool();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->value, 7);
    EXPECT_NE(t->gameObject, original);
    pool->SendToPool(t);

    // The parent variant restores no scale: the world scale is kept through the move.
    Token* again = pool->GetObjectFromPool(holder->transform);
    EXPECT_EQ(again, t);
    EXPECT_EQ(t->transform->Parent(), holder->transform);
    // The instance had world scale 2 under the unscaled pool, so below a holder of scale 2 its
    // local scale becomes 2 / 2 = 1.
    EXPECT_EQ(t->transform->LocalScale(), glm::vec3(1.0f));
    EXPECT_TRUE(t->gameObject->ActiveSelf());
}

TEST_F(PoolTest, TimedReturnRunsInRealTimeAndSparesAnInstanceTakenAgain) {
    Engine::GameObject* original = MakeTemplate("Note");
    auto* pool = MakePool<Tools::ObjectPool>(original, 0);
    world->time.timeScale = 0.0f;  // game time stands still; the return must not

    Engine::GameObject* a = pool->GetObjectFromPool(2.0f);
    // The two advances stop at 1.9 and 2.1 seconds, just either side of the 2 second limit.
    world->Advance(1.9, kFrame);
    EXPECT_TRUE(a->ActiveSelf());
    world->Advance(0.2, kFrame);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_TRUE(pool->IsIdle(a));

    // Returned early and taken again by someone else: the old timer must leave it alone.
    Engine::GameObject* b = pool->GetObjectFromPool(1.0f);
    pool->SendToPool(b);
    EXPECT_EQ(pool->GetObjectFromPool(), b);
    // Runs past the 1 second at which the first loan of b would have ended. The second loan has no
    // time limit, so b must still be out.
    world->Advance(1.5, kFrame);
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_FALSE(pool->IsIdle(b));
}

TEST_F(PoolTest, BadReturnsAndMissingTemplateAreLoggedAndChangeNothing) {
    Engine::GameObject* original = MakeTemplate("Coin");
    auto* pool = MakePool<Tools::ObjectPool>(original, 0);
    Engine::GameObject* a = pool->GetObjectFromPool();
    pool->SendToPool(a);

    Engine::LogCapture log;
    // Accepting a second return would put the same instance on the stack twice and later hand it
    // to two users. The idle count therefore stays at 1.
    pool->SendToPool(a);
    pool->SendToPool(nullptr);
    EXPECT_EQ(pool->IdleCount(), 1u);
    EXPECT_TRUE(log.Contains("already in the pool"));
    EXPECT_TRUE(log.Contains("no instance"));

    // An idle instance destroyed elsewhere is skipped, not handed out.
    world->DestroyImmediate(a);
    Engine::GameObject* fresh = pool->GetObjectFromPool();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->ActiveSelf());

    // Drops the earlier messages, so the last check sees only what the pool without a template
    // logs.
    log.Clear();
    // The cast is needed because the template's type cannot be deduced from a bare nullptr.
    auto* empty = MakePool<Tools::ObjectPool>(static_cast<Engine::GameObject*>(nullptr), 2);
    EXPECT_EQ(empty->GetObjectFromPool(), nullptr);
    EXPECT_TRUE(log.Contains("no poolObject"));
}

TEST_F(PoolTest, ParticleBurstPlaysAtThePositionAndIsStoppedAndBackAfterFourSeconds) {
    Engine::GameObject* original = MakeTemplate("Sparkle");
    auto* effect = original->AddComponent<Engine::ParticleSystem>();
    // Idle effects stay active, so they must not start playing by themselves when they wake.
    effect->playOnAwake = false;
    auto* pool = MakePool<Tools::ParticlePool>(effect, 1);
    ASSERT_EQ(pool->IdleCount(), 1u);
    // Keeps hold of the one prewarmed effect, so the checks below can show that the first burst
    // used it rather than a new one.
    Engine::ParticleSystem* idle =
        pool->transform->GetChild(0)->gameObject->GetComponent<Engine::ParticleSystem>();
    EXPECT_TRUE(idle->gameObject->ActiveSelf());  // idle effects are stopped, not deactivated
    EXPECT_FALSE(idle->IsPlaying());

    pool->PlayParticle(glm::vec3(1, 2, 3), 0.5f);
    EXPECT_EQ(pool->IdleCount(), 0u);
    EXPECT_TRUE(idle->IsPlaying());
    EXPECT_EQ(idle->transform->Position(), glm::vec3(1, 2, 3));
    // The scale passed to PlayParticle replaces the template's 2; it is not multiplied with it.
    EXPECT_EQ(idle->transform->LocalScale(), glm::vec3(0.5f));

    pool->PlayParticle(glm::vec3(0));  // a second burst while the first plays makes a new effect
    EXPECT_EQ(pool->transform->ChildCount(), 2);

    // Stopping game time shows that effects come back in real time. No time passed between the two
    // bursts, so 4.1 seconds is enough to bring both back.
    world->time.timeScale = 0.0f;
    world->Advance(4.1, kFrame);
    EXPECT_EQ(pool->IdleCount(), 2u);
    EXPECT_FALSE(idle->IsPlaying());
}

}  // namespace
