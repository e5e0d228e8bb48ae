/*
 * Checks that sequences place tweens, gaps and callbacks at the right times and replay them
 * correctly when looped, reversed or completed early. Each test builds a timeline by chained
 * calls, steps the fixture's world with Run to chosen moments, and compares the tweened values
 * there with hand-worked ones. Order and timing of callbacks are checked through the fixture's
 * events list, where Record notes name and game time, or through plain counters.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenTestUtil.h"

using namespace Engine;
using TweenTest::TweenFixture;

namespace {

TEST_F(TweenFixture, AppendJoinInsertIntervalAndCallbackTiming) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    // The getter and setter keep a reference to the target, so a, b and c must outlive the tweens.
    auto tween = [&](float& target, float end, float duration, const char* name) {
        return DOTween::To([&target] { return target; }, [&target](float x) { target = x; }, end, duration)
            .SetEase(Ease::Linear)
            .OnStart(Record(std::string(name) + ".start"))
            .OnComplete(Record(std::string(name) + ".end"));
    };
    // Timeline once built: a [0.25, 1.25), b joined to a [0.25, 0.75), a gap to the callback at 1.75,
    // c inserted at 0.25 with its own 0.25 s delay [0.75, 1.25); the prepended interval moved all of
    // them 0.25 s later and the prepended callback sits at 0.
    Sequence seq = DOTween::Sequence()
                       .Append(tween(a, 4.0f, 1.0f, "a"))
                       .Join(tween(b, 2.0f, 0.5f, "b"))
                       .AppendInterval(0.5f)
                       .AppendCallback(Record("cb"))
                       .Insert(0.25f, tween(c, 1.0f, 0.5f, "c").SetDelay(0.25f))
                       .PrependInterval(0.25f)
                       .PrependCallback(Record("first"))
                       .OnComplete(Record("seq.end"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.75f);

    // At 0.5 s both a and b are 0.25 s in: a is at 4 * 0.25 = 1, and b, with half the duration, at
    // 2 * 0.5 = 1.
    Run(0.5);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(c, 0.0f);
    Run(0.5);
    EXPECT_FLOAT_EQ(a, 3.0f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    Run(1.0);
    EXPECT_FLOAT_EQ(a, 4.0f);
    EXPECT_FLOAT_EQ(c, 1.0f);
    // The clock moves before callbacks fire, so the one placed at 0 is stamped with the end of the
    // first frame, 0.125. The sequence's own completion comes after the callback at the same time.
    EXPECT_EQ(events, (std::vector<std::string>{"first@0.125", "a.start@0.250", "b.start@0.250",
                                                "b.end@0.750", "c.start@0.750", "a.end@1.250", "c.end@1.250",
                                                "cb@1.750", "seq.end@1.750"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenFixture, SequenceOfOneObjectPulsesAndLoops) {
    GameObject* go = world.CreateGameObject("Mask");
    int pulses = 0;
    // Scale up and back, twice: each loop plays the whole timeline again from the start values.
    Sequence seq = DOTween::Sequence()
                       .Append(DOScale(go->transform, 2.0f, 0.5f).SetEase(Ease::Linear))
                       .Append(DOScale(go->transform, 1.0f, 0.5f).SetEase(Ease::Linear))
                       .AppendCallback([&] { ++pulses; })
                       .SetLoops(2, LoopType::Restart);
    Run(0.25);
    EXPECT_NEAR(go->transform->LocalScale().x, 1.5f, 1e-5f);
    Run(0.5);
    EXPECT_NEAR(go->transform->LocalScale().x, 1.5f, 1e-5f);
    // 1.25 s in total is 0.25 s into the second loop: the scale is halfway up again, and the
    // callback closing the first loop has fired once.
    Run(0.5);
    EXPECT_NEAR(go->transform->LocalScale().x, 1.5f, 1e-5f);
    EXPECT_EQ(pulses, 1);
    Run(1.0);
    EXPECT_NEAR(go->transform->LocalScale().x, 1.0f, 1e-5f);
    EXPECT_EQ(pulses, 2);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenFixture, YoyoSequencePlaysBackAndFiresCallbacksBothWays) {
    float v = 0.0f;
    int marks = 0;
    Sequence seq =
        DOTween::Sequence()
            .Append(DOTween::To([&] { return v; }, [&](float x) { v = x; }, 8.0f, 1.0f).SetEase(Ease::Linear))
            .InsertCallback(0.5f, [&] { ++marks; })
            .SetLoops(2, LoopType::Yoyo);
    Run(0.75);
    EXPECT_FLOAT_EQ(v, 6.0f);
    EXPECT_EQ(marks, 1);
    Run(0.5);
    EXPECT_FLOAT_EQ(v, 6.0f);  // 0.25 s into the way back
    EXPECT_EQ(marks, 1);
    // 1.75 s is 0.75 s into the way back, so v = 8 * 0.25 = 2. The callback at 0.5 was crossed a
    // second time at 1.5 s.
    Run(0.5);
    EXPECT_FLOAT_EQ(v, 2.0f);
    EXPECT_EQ(marks, 2);
    Run(0.5);
    EXPECT_FLOAT_EQ(v, 0.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenFixture, CompletingASequenceRunsWhatItSkips) {
    float v = 0.0f;
    Sequence inner = DOTween::Sequence().AppendInterval(0.5f).AppendCallback(Record("inner"));
    Sequence seq = DOTween::Sequence()
                       .Append(DOTween::To([&] { return v; }, [&](float x) { v = x; }, 3.0f, 1.0f))
                       .Append(inner)
                       .AppendCallback(Record("outer"))
                       .OnComplete(Record("done"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    Run(0.25);
    // Completing moves the value to its end and fires the skipped callbacks in timeline order,
    // those of the nested sequence included. They are stamped with the time of this call, not with
    // their planned times.
    seq.Kill(true);
    EXPECT_FLOAT_EQ(v, 3.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"inner@0.250", "outer@0.250", "done@0.250"}));
    EXPECT_FALSE(seq.IsActive());

    // An empty sequence with a delay is a delayed call in disguise.
    Sequence later = DOTween::Sequence().AppendCallback(Record("later")).SetDelay(0.5f);
    // The delay counts from the moment of creation, 0.25 s, so the callback is due at 0.75 s.
    Run(0.5);
    EXPECT_EQ(events.back(), "later@0.750");
    EXPECT_FALSE(later.IsActive());
}

}  // namespace
