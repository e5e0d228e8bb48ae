#include <gtest/gtest.h>

#include <algorithm>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/PlayerPrefKeys.h"
#include "runner/play/ParticlePoolController.h"
#include "ui/Icons.h"
#include "ui/components/ConfettiBurst.h"
#include "ui/quality/GraphicQuality.h"

namespace {

using Effect = Game::ParticlePoolController::EffectType;
using UI::GraphicQuality;

constexpr float kFrame = 1.0f / 60.0f;

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<Engine::World>();
        effects = Game::ParticlePoolController::Create(*world, nullptr);
    }

    // The particles alive in every instance of the pool of `type`.
    size_t LiveParticles(Effect type) {
        size_t n = 0;
        for (Engine::ParticleSystem* p :
             effects->Pool(type)->gameObject->GetComponentsInChildren<Engine::ParticleSystem>(true))
            n += p->ParticleCount();
        return n;
    }

    std::unique_ptr<Engine::World> world;
    Game::ParticlePoolController* effects = nullptr;
};

// A burst follows the graphics quality (fewer particles at Low), takes the tint it is given, and its
// instance goes back to the pool to play the next burst.
TEST_F(EffectsTest, BurstsFollowTheQualityAndTheirTintAndAreReused) {
    size_t counts[3] = {};
    for (GraphicQuality quality : {GraphicQuality::Low, GraphicQuality::Mid, GraphicQuality::High}) {
        SCOPED_TRACE(static_cast<int>(quality));
        UI::GraphicQualityController::graphicQuality = quality;
        effects->Play(Effect::GatePass, glm::vec3(0.0f, 1.0f, 5.0f), {1.0f, 0.2f, 0.2f, 1.0f});
        world->Step(kFrame);
        counts[static_cast<int>(quality)] = LiveParticles(Effect::GatePass);
        world->Advance(Tools::ParticlePool::BurstReturnSeconds + 0.1, kFrame);
        EXPECT_EQ(LiveParticles(Effect::GatePass), 0u);
        EXPECT_EQ(effects->Pool(Effect::GatePass)->IdleCount(), 1u);  // one instance served every burst
    }
    EXPECT_LT(counts[0], counts[1]);
    EXPECT_LT(counts[1], counts[2]);
    EXPECT_GT(counts[0], 0u);

    effects->Play(Effect::GatePass, glm::vec3(0.0f), {0.0f, 1.0f, 0.0f, 1.0f});
    const auto instance =
        effects->Pool(Effect::GatePass)->gameObject->GetComponentsInChildren<Engine::ParticleSystem>(true);
    bool tinted = false;
    for (Engine::ParticleSystem* p : instance)
        tinted = tinted ||
                 (p->IsPlaying() && p->settings.startColorA.r == 0.0f && p->settings.startColorA.g > 0.0f);
    EXPECT_TRUE(tinted);
}

// A hit flashes the screen red and the flash is gone again within half a second.
TEST_F(EffectsTest, AnObstacleHitFlashesTheScreenBriefly) {
    Engine::UI::Image* flash = effects->screenFlash.Get();
    ASSERT_NE(flash, nullptr);
    EXPECT_FALSE(flash->gameObject->ActiveSelf());
    effects->PlayObstacleHit(glm::vec3(0.0f));
    world->Step(kFrame);
    EXPECT_TRUE(flash->gameObject->ActiveSelf());
    EXPECT_GT(flash->color.a, 0.2f);
    EXPECT_GT(flash->color.r, flash->color.g);
    world->Advance(0.5, kFrame);
    EXPECT_FALSE(flash->gameObject->ActiveSelf());

    // With reduced shake the flash keeps a fifth of its strength, like the camera shake.
    Game::PlayerPrefKeys::SetIsReducedShakeEnabled(true);
    effects->PlayObstacleHit(glm::vec3(0.0f));
    world->Step(kFrame);
    Game::PlayerPrefKeys::SetIsReducedShakeEnabled(false);
    EXPECT_TRUE(flash->gameObject->ActiveSelf());
    EXPECT_GT(flash->color.a, 0.0f);
    EXPECT_LT(flash->color.a, 0.1f);
}

// Confetti pieces fall (they end lower than they start), all go back to the pool at the end of their
// life, and the next burst reuses them rather than making new ones.
TEST_F(EffectsTest, ConfettiFallsAndItsPiecesAreReused) {
    UI::GraphicQualityController::graphicQuality = GraphicQuality::High;
    Engine::GameObject* go = world->CreateGameObject("Confetti");
    go->SetActive(false);
    auto* confetti = go->AddComponent<UI::ConfettiBurst>();
    confetti->pieceCount = 12;
    go->SetActive(true);  // plays on enable
    EXPECT_EQ(confetti->LiveCount(), 12u);
    world->Advance(confetti->lifetime * 0.9, kFrame);
    float lowest = 0.0f;
    for (int i = 0; i < go->transform->ChildCount(); ++i) {
        Engine::Transform* child = go->transform->GetChild(i);
        if (child->gameObject->ActiveSelf() && child->gameObject->GetComponent<Engine::UI::Image>())
            lowest = std::min(lowest, child->LocalPosition().y);
    }
    const bool fell = lowest < -100.0f;
    EXPECT_TRUE(fell);
    world->Advance(confetti->lifetime, kFrame);
    EXPECT_EQ(confetti->LiveCount(), 0u);
    const int children = go->transform->ChildCount();
    confetti->Play();
    EXPECT_EQ(confetti->LiveCount(), 12u);
    EXPECT_EQ(go->transform->ChildCount(), children);
}

// Every icon paints a picture: something drawn on a transparent ground.
TEST(Icons, EveryIconPaintsAPicture) {
    for (int i = 0; i < static_cast<int>(UI::Icons::Icon::Count); ++i) {
        const auto icon = static_cast<UI::Icons::Icon>(i);
        SCOPED_TRACE(std::string(UI::Icons::Name(icon)));
        const Engine::Image picture = UI::Icons::Paint(icon, 48);
        int drawn = 0, clear = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                (picture.Pixel(x, y).a > 128 ? drawn : clear)++;
        EXPECT_GT(drawn, picture.width * picture.height / 25);
        EXPECT_GT(clear, picture.width * picture.height / 10);
    }
}

}  // namespace
