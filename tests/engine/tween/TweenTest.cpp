/*
 * Pins down the behaviour of single tweens: easing, start values, delays, loops, rotation,
 * killing, pausing, game and real time, ownership and refused input. Tests create tweens whose
 * setters write to local variables or transforms, step a world frame by frame, and compare the
 * results with values worked out by hand. Callbacks either bump counters or go through Record into
 * the fixture's events list, which shows both their order and their game time. Handles are queried
 * after their tween has ended too, and must then simply report it as inactive.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenTestUtil.h"

using namespace Engine;
using TweenTest::TweenFixture;

namespace {

TEST(Ease, KnownValuesAndEndpoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Many values follow from each other. At 0.5 an in-curve and its out-curve add up to 1 (InSine
    // 0.2928932, OutSine 0.7071068), and an in-out curve at 0.25 is half its in-curve at 0.5
    // (InOutQuad 0.125). InOutBack breaks that rule because its value needs a larger overshoot,
    // about 2.5949: 0.125 * (3.5949 * 0.5 - 2.5949) = -0.0997.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},           {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},    {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},          {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},     {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},   {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},      {Ease::InOutQuart, 0.75f, 0.96875f},
        {Ease::InQuint, 0.5f, 0.03125f},      {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f}, {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},      {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f},     {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutCirc, 0.25f, 0.0669873f}, {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},  {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},    {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InBounce, 0.5f, 0.234375f},    {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.9f, 0.988125f},   {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::Unset, 0.5f, 0.75f},  // the default ease is out-quad
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;

    // Walks the enum by number, so the eases from Linear to InOutBounce need consecutive values.
    // An ease added outside this range would not be checked.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const auto ease = static_cast<Ease>(e);
        EXPECT_NEAR(EvaluateEase(ease, 0.0f), 0.0f, 1e-6f) << EaseName(ease);
        EXPECT_NEAR(EvaluateEase(ease, 1.0f), 1.0f, 1e-6f) << EaseName(ease);
        // Starts as Unset, so a parse that reports success without writing its result fails the
        // comparison below.
        Ease parsed = Ease::Unset;
        EXPECT_TRUE(TryParseEase(EaseName(ease), parsed));
        EXPECT_EQ(parsed, ease);
    }
    // A larger overshoot pulls InBack further below zero.
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.3f, 3.0f), EvaluateEase(Ease::InBack, 0.3f));
}

TEST_F(TweenFixture, ValueTweenFollowsItsEaseAndEndsOnce) {
    float quad = 0.0f, linear = 2.0f, back = 0.0f;
    int completes = 0, starts = 0, updates = 0;
    Tween a = DOTween::To([&] { return quad; }, [&](float v) { quad = v; }, 10.0f, 1.0f)
                  .OnStart([&] { ++starts; })
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { ++completes; });
    // The returned handle is dropped at once. The tween runs on without it, as the checks on
    // linear show.
    DOTween::To([&] { return linear; }, [&](float v) { linear = v; }, 6.0f, 1.0f).SetEase(Ease::Linear);
    DOTween::To([&] { return back; }, [&](float v) { back = v; }, 1.0f, 1.0f).SetEase(Ease::OutBack);

    Run(0.25);
    // No ease was set, so the default out-quad applies: 1 - 0.75 * 0.75 = 0.4375.
    EXPECT_FLOAT_EQ(quad, 10.0f * 0.4375f);
    EXPECT_FLOAT_EQ(linear, 3.0f);  // the start value (2) was read when the tween started
    Run(0.25);
    EXPECT_FLOAT_EQ(quad, 7.5f);
    // OutBack overshoots: halfway through it is already beyond its end value of 1, and it must
    // still settle on exactly 1.
    EXPECT_NEAR(back, 1.0876975f, 1e-5f);
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_FLOAT_EQ(a.Elapsed(), 0.5f);
    Run(0.5);
    EXPECT_FLOAT_EQ(quad, 10.0f);
    EXPECT_FLOAT_EQ(linear, 6.0f);
    EXPECT_FLOAT_EQ(back, 1.0f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 1);
    // One update for each 0.125 s frame of the 1 s tween, the final frame included.
    EXPECT_EQ(updates, 8);
    EXPECT_FALSE(a.IsActive());  // auto-killed at its end
    Run(0.5);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenFixture, DelayRelativeFromAndIntegerValues) {
    float delayed = 0.0f, relative = 5.0f, from = 0.0f;
    int count = 0;
    DOTween::To([&] { return delayed; }, [&](float v) { delayed = v; }, 4.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f);
    // A relative end value is added to the start, so this runs from 5 to 5 + 2 = 7 and stands at
    // 6.5 after 0.75 s.
    DOTween::To([&] { return relative; }, [&](float v) { relative = v; }, 2.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetRelative();
    // Runs from 9 down to 3, whatever the variable held before: after 0.75 s it is at 9 - 6 * 0.75
    // = 4.5.
    DOTween::To([&] { return from; }, [&](float v) { from = v; }, 3.0f, 1.0f)
        .SetEase(Ease::Linear)
        .From(9.0f);
    DOTween::To([&] { return count; }, [&](int v) { count = v; }, 10, 1.0f).SetEase(Ease::Linear);
    float virtualValue = 0.0f;
    // This form takes no getter, since both ends are given: 2 + (4 - 2) * 0.75 = 3.5 at the first
    // check.
    DOTween::To([&](float v) { virtualValue = v; }, 2.0f, 4.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_FLOAT_EQ(from, 9.0f);  // From jumps to the start at once

    Run(0.75);
    EXPECT_FLOAT_EQ(delayed, 1.0f);  // 0.25 s into its second after the delay
    EXPECT_FLOAT_EQ(relative, 6.5f);
    EXPECT_FLOAT_EQ(from, 4.5f);
    EXPECT_EQ(count, 8);  // 7.5 rounds to 8
    EXPECT_FLOAT_EQ(virtualValue, 3.5f);
    // Brings the time to 1.5 s, exactly the 0.5 s delay plus the 1 s duration of the delayed
    // tween.
    Run(0.75);
    EXPECT_FLOAT_EQ(delayed, 4.0f);
    EXPECT_FLOAT_EQ(relative, 7.0f);
    EXPECT_FLOAT_EQ(from, 3.0f);
    EXPECT_EQ(count, 10);
}

TEST_F(TweenFixture, LoopsRestartYoyoIncrementalAndEndless) {
    struct Case {
        LoopType type;
        int loops;
        double at;
        float expected;
        int stepCompletes;
    };
    // A loop lasts 1 s, so for a running tween the whole part of the time counts finished loops
    // and the fraction is the place in the current one. Yoyo plays every second loop backwards: at
    // 11.5 it is halfway down, at 5. Incremental starts a loop where the last one ended: 1.5 gives
    // 10 + 5 = 15.
    const Case cases[] = {
        {LoopType::Restart, 2, 0.5, 5.0f, 0},      {LoopType::Restart, 2, 1.25, 2.5f, 1},
        {LoopType::Restart, 2, 3.0, 10.0f, 2},     {LoopType::Yoyo, 2, 1.25, 7.5f, 1},
        {LoopType::Yoyo, 2, 3.0, 0.0f, 2},         {LoopType::Yoyo, 3, 2.5, 5.0f, 2},
        {LoopType::Yoyo, -1, 10.25, 2.5f, 10},     {LoopType::Yoyo, -1, 11.5, 5.0f, 11},
        {LoopType::Incremental, 3, 1.5, 15.0f, 1}, {LoopType::Incremental, 3, 4.0, 30.0f, 3},
        {LoopType::Restart, -1, 7.75, 7.5f, 7},
    };
    for (const Case& c : cases) {
        // A new world for each case, so no time or tween carries over. The tween is made through
        // this world's own manager because this is the world stepped below, not the fixture's.
        World w;
        float value = 0.0f;
        int steps = 0, completes = 0;
        Tween t = w.Get<TweenManager>()
                      .To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
        // The times in the table are multiples of 0.25, so the cast cuts nothing off.
        const int frames = static_cast<int>(c.at / 0.25);
        for (int i = 0; i < frames; ++i)
            w.Step(0.25f);
        const std::string label = std::to_string(static_cast<int>(c.type)) + " x" + std::to_string(c.loops) +
                                  " at " + std::to_string(c.at);
        EXPECT_FLOAT_EQ(value, c.expected) << label;
        EXPECT_EQ(steps, c.stepCompletes) << label;
        // An endless tween must not complete at all. A finite one completes once when its last
        // loop is over, and stepping past that point must not add a second call.
        EXPECT_EQ(completes, c.loops > 0 && c.at >= c.loops ? 1 : 0) << label;
        EXPECT_EQ(t.IsActive(), c.loops < 0 || c.at < c.loops) << label;
    }
}

TEST_F(TweenFixture, RotateBeyond360SpinsAndFastTakesTheShortWay) {
    GameObject* spinner = world.CreateGameObject("Spinner");
    GameObject* turner = world.CreateGameObject("Turner");
    // 720 degrees over the 16 frames below is 45 degrees a frame. A mode that reduced the angle
    // would see no turn at all, as 720 is the same orientation as 0.
    DOLocalRotate(spinner->transform, {0, 0, 720}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    // With no mode given, the turn takes the shorter way to 350, which is 10 degrees backwards.
    // That is why the summed turn is -10 and not 350.
    DOLocalRotate(turner->transform, {0, 0, 350}, 1.0f).SetEase(Ease::Linear);

    // Integrate the turn frame by frame: each frame turns less than 180°, so wrapping is unambiguous.
    float spun = 0.0f, turned = 0.0f;
    float lastSpin = 0.0f, lastTurn = 0.0f;
    // Brings a difference into the range -180 to 180, so a step from 315 to 0 counts as +45 and
    // not as -315.
    auto wrap = [](float d) { return std::remainder(d, 360.0f); };
    for (int i = 0; i < 16; ++i) {
        world.Step(1.0f / 16.0f);
        const float s = spinner->transform->LocalEulerAngles().z;
        const float r = turner->transform->LocalEulerAngles().z;
        spun += wrap(s - lastSpin);
        turned += wrap(r - lastTurn);
        lastSpin = s;
        lastTurn = r;
        if (i == 3) {
            EXPECT_NEAR(s, 180.0f, 1e-3f);  // a quarter of the way: half a turn
        }
    }
    EXPECT_NEAR(spun, 720.0f, 1e-2f);
    EXPECT_NEAR(turned, -10.0f, 1e-2f);
    // Compared after wrapping because -10 and 350 are the same angle, and a tiny error could
    // otherwise show up as a full turn.
    EXPECT_NEAR(wrap(turner->transform->LocalEulerAngles().z - 350.0f), 0.0f, 1e-3f);

    // Axis-add turns by the offset from wherever the object stands.
    spinner->transform->SetLocalEulerAngles({0, 90, 0});
    DOLocalRotate(spinner->transform, {0, 360, 0}, 1.0f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    // Half of the 360 degree offset on top of the 90 it stood at gives 270. The second half leads
    // back to 90.
    Run(0.5);
    EXPECT_NEAR(spinner->transform->LocalEulerAngles().y, 270.0f, 1e-2f);
    Run(0.5);
    EXPECT_NEAR(wrap(spinner->transform->LocalEulerAngles().y - 90.0f), 0.0f, 1e-2f);
}

TEST_F(TweenFixture, TransformMoveScaleAndColourTweens) {
    GameObject* parent = world.CreateGameObject("Parent");
    parent->transform->SetPosition({10, 0, 0});
    GameObject* child = world.CreateGameObject("Child", parent->transform);
    glm::vec4 colour(1, 0, 0, 1);

    // The goal is in world space while the parent, at x = 10, moves along z during the same
    // second. The child must still arrive at x = 20, not at 20 on top of its parent's 10.
    DOMove(child->transform, {20, 4, 0}, 1.0f).SetEase(Ease::Linear);
    // Changes z alone. The parent's x of 10 has to survive, which is checked at the end.
    DOLocalMoveZ(parent->transform, 8.0f, 1.0f).SetEase(Ease::Linear);
    DOScale(child->transform, 3.0f, 1.0f).SetEase(Ease::Linear);
    GameObject* turner = world.CreateGameObject("Turner");
    DORotateQuaternion(turner->transform, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), 1.0f)
        .SetEase(Ease::Linear);
    // The getter must return the live colour: the tween supplies the alpha, and the other channels
    // come from what the colour holds at that time.
    DOTween::ToAlpha([&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, 0.0f, 1.0f)
        .SetEase(Ease::Linear);
    Run(0.5);
    EXPECT_NEAR(glm::degrees(glm::angle(turner->transform->Rotation())), 45.0f, 1e-3f);  // slerp halfway
    colour.g = 1.0f;  // RGB changed meanwhile is kept
    Run(0.5);
    EXPECT_NEAR(child->transform->Position().x, 20.0f, 1e-4f);
    EXPECT_NEAR(child->transform->Position().y, 4.0f, 1e-4f);
    EXPECT_NEAR(parent->transform->LocalPosition().z, 8.0f, 1e-4f);
    EXPECT_NEAR(parent->transform->LocalPosition().x, 10.0f, 1e-4f);
    EXPECT_NEAR(glm::degrees(glm::angle(turner->transform->Rotation())), 90.0f, 1e-3f);
    EXPECT_NEAR(child->transform->LocalScale().y, 3.0f, 1e-5f);
    EXPECT_EQ(colour, glm::vec4(1, 1, 0, 0));
}

TEST_F(TweenFixture, KillWithAndWithoutCompleting) {
    float kept = 0.0f, completed = 0.0f;
    Tween a = DOTween::To([&] { return kept; }, [&](float v) { kept = v; }, 10.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete(Record("a.complete"))
                  .OnKill(Record("a.kill"));
    Tween b = DOTween::To([&] { return completed; }, [&](float v) { completed = v; }, 10.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete(Record("b.complete"))
                  .OnKill(Record("b.kill"));
    // Due at 5 s, so completing it at 0.5 s shows that its callback can be brought forward.
    Tween call = DOVirtual::DelayedCall(5.0f, Record("call"));
    // The setter does nothing, so this tween can't disturb kept, which the first tween writes and
    // the checks read.
    Tween endless = DOTween::To([&] { return kept; }, [](float) {}, 1.0f, 1.0f).SetLoops(-1);
    Run(0.5);
    // A plain Kill leaves the value where it is, at 5, and skips OnComplete. Kill(true) first goes
    // to the end value, so the second tween reports complete and then kill.
    a.Kill();
    b.Kill(true);
    call.Kill(true);
    EXPECT_FLOAT_EQ(kept, 5.0f);
    EXPECT_FLOAT_EQ(completed, 10.0f);
    EXPECT_EQ(events,
              (std::vector<std::string>{"a.kill@0.500", "b.complete@0.500", "b.kill@0.500", "call@0.500"}));
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_FALSE(call.IsActive());
    a.Kill(true);  // a dead handle does nothing
    Run(1.0);
    EXPECT_FLOAT_EQ(kept, 5.0f);
    EXPECT_EQ(events.size(), 4u);

    // Completing an endless tween ends it with its current loop.
    EXPECT_TRUE(endless.IsActive());
    endless.Complete();
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenFixture, KillByTargetIdAndOwner) {
    GameObject* a = world.CreateGameObject("A");
    GameObject* b = world.CreateGameObject("B");
    DOMove(a->transform, {5, 0, 0}, 1.0f).OnComplete(Record("a.move"));
    DOScale(a->transform, 2.0f, 1.0f).OnComplete(Record("a.scale"));
    DOMove(b->transform, {5, 0, 0}, 1.0f).OnComplete(Record("b.move"));
    float v = 0.0f;
    DOTween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
        .SetId("fade")
        .OnComplete(Record("fade"));
    auto* probe = b->AddComponent<TweenTest::Probe>();
    // The third argument makes probe the owner. The move of the same object's transform was not
    // given that owner, so KillOwnedBy leaves it running.
    DOVirtual::DelayedCall(0.5f, Record("owned"), probe);

    EXPECT_TRUE(DOTween::IsTweening(a->transform));
    // Counts the move and the scale, which share this transform as target. No frame has run yet,
    // so the position is still at the origin afterwards.
    EXPECT_EQ(DOKill(a->transform), 2);
    EXPECT_FALSE(DOTween::IsTweening(a->transform));
    EXPECT_EQ(DOTween::KillById("fade"), 1);
    EXPECT_EQ(DOTween::KillOwnedBy(probe), 1);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 1);
    Run(1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"b.move@1.000"}));
    EXPECT_NEAR(a->transform->Position().x, 0.0f, 1e-6f);
}

TEST_F(TweenFixture, PauseRestartAndGoto) {
    float v = 0.0f;
    Tween t = DOTween::To([&] { return v; }, [&](float x) { v = x; }, 8.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.25);
    t.Pause();
    // Paused time doesn't count: v stays at 8 * 0.25 = 2, and the next 0.25 s after Play brings it
    // to 4.
    Run(0.5);
    EXPECT_FLOAT_EQ(v, 2.0f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Run(0.25);
    EXPECT_FLOAT_EQ(v, 4.0f);
    // Takes effect at once, without a frame: 8 * 0.75 = 6. Restart and ChangeEndValue below also
    // write the value immediately.
    t.Goto(0.75f, true);
    EXPECT_FLOAT_EQ(v, 6.0f);
    t.Restart();
    EXPECT_FLOAT_EQ(v, 0.0f);
    Run(0.5);
    EXPECT_FLOAT_EQ(v, 4.0f);
    t.ChangeEndValue(16.0f);  // rewinds and heads for the new end
    EXPECT_FLOAT_EQ(v, 0.0f);
    // The duration starts again with the new end, so a quarter of it gives 16 * 0.25 = 4.
    Run(0.25);
    EXPECT_FLOAT_EQ(v, 4.0f);

    // Without auto-kill a finished tween stays, complete, until restarted or killed.
    float w = 0.0f;
    int ends = 0;
    Tween keep = DOTween::To([&] { return w; }, [&](float x) { w = x; }, 2.0f, 0.5f)
                     .SetEase(Ease::Linear)
                     .SetAutoKill(false)
                     .OnComplete([&] { ++ends; });
    // Twice the tween's duration, so it also sits finished for half a second.
    Run(1.0);
    EXPECT_TRUE(keep.IsActive());
    EXPECT_TRUE(keep.IsComplete());
    EXPECT_FALSE(keep.IsPlaying());
    keep.Restart();
    EXPECT_FLOAT_EQ(w, 0.0f);
    Run(0.5);
    EXPECT_FLOAT_EQ(w, 2.0f);
    // One end for each run. The idle time in between added none.
    EXPECT_EQ(ends, 2);
    keep.Kill();
    EXPECT_FALSE(keep.IsActive());
}

TEST_F(TweenFixture, GameTimeDelaysFollowTimeScaleRealTimeOnesDoNot) {
    world.time.timeScale = 0.05f;
    Tween game = DOVirtual::DelayedCall(1.0f, Record("game"));
    Tween real = DOVirtual::DelayedCall(1.0f, Record("real"), nullptr, true);
    float gameValue = 0.0f, realValue = 0.0f;
    DOTween::To([&] { return gameValue; }, [&](float x) { gameValue = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    DOTween::To([&] { return realValue; }, [&](float x) { realValue = x; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    // 1 s of real time is 0.05 s of game time at this scale, so the real-time call fires while the
    // game-time one has barely begun.
    Run(1.0);
    EXPECT_FALSE(real.IsActive());
    EXPECT_TRUE(game.IsActive());
    EXPECT_FLOAT_EQ(realValue, 1.0f);
    // Needs a tolerance because 0.05 has no exact binary form.
    EXPECT_NEAR(gameValue, 0.05f, 1e-6f);
    // Brings real time to 20 s and game time to 20 * 0.05 = 1 s, when the game-time call is due.
    Run(19.0);
    EXPECT_FALSE(game.IsActive());
    // Record stamps with game time whichever clock drives the call, so the real-time one shows
    // 0.050.
    EXPECT_EQ(events, (std::vector<std::string>{"real@0.050", "game@1.000"}));

    // A paused game clock (timeScale 0) holds game-time delays indefinitely.
    world.time.timeScale = 0.0f;
    Tween held = DOVirtual::DelayedCall(0.1f, Record("held"));
    Run(5.0);
    EXPECT_TRUE(held.IsActive());
}

TEST_F(TweenFixture, CallbacksMayCreateAndKillTweensMidStep) {
    float v = 0.0f;
    // Declared before it is assigned because the callback captures it by reference. The handle is
    // filled in by the time the first step runs that callback.
    Tween self;
    self = DOTween::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)
               .SetEase(Ease::Linear)
               .OnUpdate([&] {
                   // Reached at 0.5 s. The kill comes from inside the tween's own update, and v
                   // must stay at 5 afterwards.
                   if (v >= 5.0f) self.Kill();
               });
    // A delayed call made by a callback starts counting in the next frame, from the time it was made.
    DOVirtual::DelayedCall(0.25f, [&] { DOVirtual::DelayedCall(0.25f, Record("chained")); });
    Run(1.0);
    EXPECT_FLOAT_EQ(v, 5.0f);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(events, (std::vector<std::string>{"chained@0.500"}));
    // By now the tween is killed and both calls have fired, so this also covers clearing an empty
    // manager.
    DOTween::KillAll();
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(TweenFixture, DestroyingTheOwnerCancelsSilently) {
    GameObject* go = world.CreateGameObject("Owner");
    auto* probe = go->AddComponent<TweenTest::Probe>();
    GameObject* other = world.CreateGameObject("Other");
    // OnKill is recorded as well, to show that losing the owner ends the tween without that
    // callback either.
    Tween move =
        DOMove(go->transform, {1, 0, 0}, 1.0f).OnComplete(Record("move")).OnKill(Record("move.kill"));
    Tween call = DOVirtual::DelayedCall(0.5f, Record("call"), probe);
    // Here the owner is given to the sequence itself, as neither an interval nor a callback brings
    // one along.
    Sequence seq = DOTween::Sequence(probe).AppendInterval(0.5f).AppendCallback(Record("seq"));
    // A sequence dies with the owner of any tween inside it.
    Sequence mixed =
        DOTween::Sequence().Append(DOScale(go->transform, 2.0f, 0.5f)).AppendCallback(Record("mixed"));
    Tween unrelated = DOMove(other->transform, {1, 0, 0}, 1.0f).OnComplete(Record("other"));

    Run(0.25);
    world.Destroy(go);
    EXPECT_TRUE(move.IsActive());  // destruction happens at the end of the frame
    // One frame carries out the destruction. It ends at 0.375 s, before the call and both
    // sequences would have fired at 0.5 s.
    Run(0.125);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(call.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(mixed.IsActive());
    // Completing everything now must not touch the destroyed object nor run its callbacks.
    EXPECT_EQ(DOTween::KillAll(true), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"other@0.375"}));
    // Runs beyond the times at which the cancelled callbacks were due, so a late one would show up
    // in the list.
    Run(1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"other@0.375"}));
    EXPECT_FALSE(unrelated.IsActive());
}

TEST_F(TweenFixture, BadInputIsLoggedAndRefused) {
    LogCapture log;
    float v = 0.0f;
    // A negative duration is logged and then treated as zero. The tween is still created.
    DOTween::To([&] { return v; }, [&](float x) { v = x; }, 3.0f, -1.0f);
    EXPECT_TRUE(log.Contains("duration -1"));
    Run(0.125);
    EXPECT_FLOAT_EQ(v, 3.0f);  // a zero-length tween jumps to its end on its first step
    // A refused call still returns a handle that can be queried. It is inactive from the start.
    EXPECT_FALSE(DOMove(nullptr, {1, 1, 1}, 1.0f).IsActive());
    EXPECT_TRUE(log.Contains("DOMove: the transform is null"));

    Tween started = DOVirtual::DelayedCall(1.0f, [] {});
    // One frame is enough for the tween to count as started. A started tween can't be put into a
    // sequence, so the length below stays 0.
    Run(0.125);
    Sequence seq = DOTween::Sequence().Append(started);
    EXPECT_TRUE(log.Contains("already started playing"));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.0f);
    Tween nested = DOVirtual::DelayedCall(1.0f, [] {});
    // The sequence has not been stepped yet and still accepts this tween. From here on the
    // sequence controls it, so killing it directly is logged and has no effect.
    seq.Append(nested);
    nested.Kill();
    EXPECT_TRUE(log.Contains("nested in a sequence"));
    EXPECT_TRUE(nested.IsActive());
    // After this frame the sequence itself has started, and adding to it is refused.
    Run(0.125);
    seq.AppendInterval(1.0f);
    EXPECT_TRUE(log.Contains("has already started"));
    Tween loops = DOVirtual::DelayedCall(1.0f, [] {}).SetLoops(0);
    EXPECT_TRUE(log.Contains("0 loops is not valid"));
    // The invalid 0 is replaced by a single loop.
    EXPECT_EQ(loops.Loops(), 1);
}

}  // namespace
