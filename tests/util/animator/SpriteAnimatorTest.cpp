// Frame timing of looping and play-once animations, automatic play, and the errors of bad requests.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "util/animator/SpriteAnimator.h"

namespace {

using Tavlin::SpriteAnimator::SpriteAnimation;
using Tavlin::SpriteAnimator::SpriteAnimationObject;
using Tavlin::SpriteAnimator::SpriteAnimationType;
using Tavlin::SpriteAnimator::SpriteAnimator;

// Each frame is its own texture, so tests can tell frames apart by pointer alone. The colour moves
// from blue to red as i grows: frame 2 gets red 0.5 and blue 0.5. The channels stay within 0 to 1
// for up to five frames.
SpriteAnimation MakeAnimation(std::string name, int frames, int fps, SpriteAnimationType type) {
    SpriteAnimation animation;
    animation.Name = std::move(name);
    animation.FPS = fps;
    animation.SpriteAnimationType = type;
    for (int i = 0; i < frames; ++i)
        animation.Frames.push_back(Engine::Texture::Solid({i / 4.0f, 0.5f, 1.0f - i / 4.0f, 1.0f}));
    return animation;
}

class SpriteAnimatorTest : public ::testing::Test {
protected:
    // The object is switched off before its components are added, so the animator has its
    // animation list and image by the time it is activated. The first entry, Spin, is then the
    // current animation at the start of each test.
    void SetUp() override {
        world = std::make_unique<Engine::World>();
        auto object = std::make_shared<SpriteAnimationObject>();
        object->SpriteAnimations = {MakeAnimation("Spin", 4, 8, SpriteAnimationType::Looping),
                                    MakeAnimation("Pop", 3, 10, SpriteAnimationType::PlayOnce)};
        animations = object;
        Engine::GameObject* go = world->CreateGameObject("Icon");
        go->SetActive(false);
        image = go->AddComponent<Engine::UI::Image>();
        animator = go->AddComponent<SpriteAnimator>();
        animator->spriteAnimationObject = animations;
        animator->spriteRenderer = image;
        go->SetActive(true);  // plays the default animation
    }

    /// Advances in one frame of `seconds` (each under the World's longest frame).
    void Step(float seconds) { world->Step(seconds); }
    // Returns the texture for comparison by address, or null for an unknown name. The index is not
    // checked, so it must lie within the named animation's frames.
    const Engine::Texture* Frame(const std::string& name, int index) const {
        for (const SpriteAnimation& a : animations->SpriteAnimations)
            if (a.Name == name) return a.Frames[static_cast<size_t>(index)].get();
        return nullptr;
    }

    std::unique_ptr<Engine::World> world;
    std::shared_ptr<const SpriteAnimationObject> animations;
    // Raw pointers to components of an object in the world; they are usable only while that world
    // lives.
    Engine::UI::Image* image = nullptr;
    SpriteAnimator* animator = nullptr;
};

TEST_F(SpriteAnimatorTest, LoopingAnimationWrapsAtItsFrameRate) {
    ASSERT_NE(animator->currentAnimation, nullptr);
    EXPECT_EQ(animator->currentAnimation->Name, "Spin");
    EXPECT_EQ(animator->GetCurrentFrame(), 0);
    EXPECT_EQ(image->sprite.get(), Frame("Spin", 0));
    Step(0.3f);  // 2.4 frames at 8 per second
    EXPECT_EQ(animator->GetCurrentFrame(), 2);
    EXPECT_EQ(image->sprite.get(), Frame("Spin", 2));
    Step(0.25f);  // 4.4 frames: wrapped
    EXPECT_EQ(animator->GetCurrentFrame(), 0);
    EXPECT_EQ(image->sprite.get(), Frame("Spin", 0));

    // A quarter second is two frames at 8 per second, so paused time that still counted would show
    // frame 2 here. After Resume, one eighth of a second moves on exactly one frame, from 4.4 to
    // 5.4, which wraps to 1.
    animator->Pause();
    Step(0.25f);
    EXPECT_EQ(animator->GetCurrentFrame(), 0);
    animator->Resume();
    Step(0.125f);
    EXPECT_EQ(animator->GetCurrentFrame(), 1);
}

TEST_F(SpriteAnimatorTest, PlayOnceHoldsItsLastFrameAndPlayIfNotPlayingKeepsTheCurrentOne) {
    animator->Play("Pop", 1);
    EXPECT_EQ(animator->GetCurrentFrame(), 1);
    // Together the two steps cover six frames at 10 per second, well past the last index, 2.
    // Starting from frame 1, a looping animation would have reached 7 and wrapped to 1, so the
    // value 2 proves the hold.
    Step(0.3f);
    Step(0.3f);
    EXPECT_EQ(animator->GetCurrentFrame(), 2);
    EXPECT_EQ(image->sprite.get(), Frame("Pop", 2));

    // An animation holding its last frame still counts as playing, so the requested frame 0 is
    // ignored. A different name does switch, and starts at the frame asked for.
    animator->PlayIfNotPlaying("Pop", 0);
    EXPECT_EQ(animator->GetCurrentFrame(), 2) << "already playing: not restarted";
    animator->PlayIfNotPlaying("Spin", 3);
    EXPECT_EQ(animator->currentAnimation->Name, "Spin");
    EXPECT_EQ(animator->GetCurrentFrame(), 3);
    animator->ChangeAnimation(animator->GetAnimationByName("Pop"));
    EXPECT_EQ(animator->animationTime, 0.0f);
    EXPECT_TRUE(animator->HasAnimation("Spin"));
    EXPECT_FALSE(animator->HasAnimation("Jump"));
}

TEST_F(SpriteAnimatorTest, BadRequestsLogTheirMessageAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    // The cast on the null case selects the overload that takes a SpriteAnimation rather than a
    // name.
    const Case cases[] = {
        {"unknown name", [&] { animator->Play("Jump"); }, "Animation with name 'Jump' not found"},
        {"null animation", [&] { animator->Play(static_cast<const SpriteAnimation*>(nullptr)); },
         "An null or invalid SpriteAnimation object was passed."},
        {"lookup", [&] { EXPECT_EQ(animator->GetAnimationByName("Jump"), nullptr); },
         "Can't find animation named Jump"},
    };
    // Moves Spin to frame 2 first, so that a failed request which restarted the animation would be
    // noticed.
    Step(0.3f);
    for (const Case& c : cases) {
        // A new capture for each case keeps an earlier message from satisfying a later check.
        Engine::LogCapture log;
        c.call();
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
        EXPECT_EQ(animator->currentAnimation->Name, "Spin") << c.what;
        EXPECT_EQ(animator->GetCurrentFrame(), 2) << c.what;
    }

    // A bad index is handled differently from a bad name: the error is logged, yet Pop still
    // becomes current, at frame 0. Its valid indices are 0 to 2.
    Engine::LogCapture log;
    animator->Play("Pop", 7);
    EXPECT_TRUE(log.Contains("Invalid frame index 7 for animation 'Pop' with 3 frames"));
    EXPECT_EQ(animator->currentAnimation->Name, "Pop");
    EXPECT_EQ(animator->GetCurrentFrame(), 0);
}

TEST_F(SpriteAnimatorTest, AutomaticPlayWithoutAnimationsLogs) {
    Engine::GameObject* go = world->CreateGameObject("Empty");
    go->SetActive(false);
    auto* empty = go->AddComponent<SpriteAnimator>();
    // The list object exists but holds no animations, which leaves the animator without a default.
    empty->spriteAnimationObject = std::make_shared<SpriteAnimationObject>();
    // The capture must start before activation, because that is when automatic play logs its
    // message.
    Engine::LogCapture log;
    go->SetActive(true);
    EXPECT_TRUE(log.Contains("PlayAutomatically is set to TRUE but no default animations were found."));
    EXPECT_EQ(empty->currentAnimation, nullptr);
    EXPECT_EQ(empty->DefaultAnimation(), nullptr);
}

}  // namespace
