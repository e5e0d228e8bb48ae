/*
 * Checks how coroutine routines wait, stop, fail and get freed while a World is stepped by hand.
 * The fixture's coroutines append time-stamped notes to a shared log or count ticks, and each
 * holds a FrameGuard, so the frame counter tells how many coroutine frames still exist. A test
 * starts routines, advances time with Run or Step, then compares log, handles and counter. A
 * counter back at zero shows that no frame was left behind.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Routine.h"
#include "engine/tween/RoutineManager.h"
#include "tests/engine/tween/TweenTestUtil.h"

using namespace Engine;
using TweenTest::TweenFixture;

namespace {

// Counts coroutine frames alive: a local of this type lives exactly as long as its frame.
struct FrameGuard {
    int* alive;
    explicit FrameGuard(int* counter) : alive(counter) { ++*alive; }
    // Runs on a normal end, on an exception and when a suspended frame is destroyed, so all three
    // ways out lower the count.
    ~FrameGuard() { --*alive; }
};

class RoutineFixture : public TweenFixture {
protected:
    std::vector<std::string> log;
    int frames = 0;

    // The stamps are cut to four characters, not rounded: 1.5625 reads 1.56 and 3.125 reads 3.12.
    void Note(const std::string& what) {
        log.push_back(what + " g" + std::to_string(world.time.time).substr(0, 4) + " r" +
                      std::to_string(world.time.unscaledTime).substr(0, 4));
    }

    Routine Child() {
        FrameGuard guard(&frames);
        co_await WaitForSeconds{0.5f};
        Note("child");
    }

    Routine Waits(bool* flag) {
        FrameGuard guard(&frames);
        Note("begin");
        co_await WaitForSeconds{1.0f};
        Note("game 1s");
        co_await WaitForSecondsRealtime{1.0f};
        Note("real 1s");
        co_await NextFrame{};
        Note("next frame");
        co_await WaitUntil{[flag] { return *flag; }};
        Note("until");
        co_await Child();
        Note("end");
    }

    Routine Forever(int* ticks) {
        FrameGuard guard(&frames);
        for (;;) {
            ++*ticks;
            co_await NextFrame{};
        }
    }
};

TEST_F(RoutineFixture, WaitsInGameAndRealTime) {
    world.time.timeScale = 0.5f;
    bool flag = false;
    GameObject* go = world.CreateGameObject("Owner");
    RoutineHandle h = StartRoutine(go, Waits(&flag));
    EXPECT_EQ(log, (std::vector<std::string>{"begin g0.00 r0.00"}));  // ran at once up to the first wait
    // At half speed, 16 frames of 0.125 s are 2 s of real time but 1 s of game time.
    Run(2.0);
    EXPECT_EQ(log.back(), "game 1s g1.00 r2.00");
    Run(1.0);
    EXPECT_EQ(log.back(), "real 1s g1.50 r3.00");
    Run(0.125);
    EXPECT_EQ(log.back(), "next frame g1.56 r3.12");
    Run(1.0);
    EXPECT_EQ(log.size(), 4u);
    flag = true;
    Run(0.125);
    EXPECT_EQ(log.back(), "until g2.12 r4.25");
    // Child waits 0.5 s of game time, which is 1 s real here. Its parent goes on in the frame the
    // child ends, hence equal stamps on both notes.
    Run(1.0);
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[5], "child g2.62 r5.25");
    EXPECT_EQ(log[6], "end g2.62 r5.25");
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(world.Get<RoutineManager>().RunningCount(), 0);
}

TEST_F(RoutineFixture, StoppedOrOrphanedRoutinesAreNeverResumedAndFreed) {
    GameObject* go = world.CreateGameObject("Owner");
    auto* probe = go->AddComponent<TweenTest::Probe>();
    GameObject* keeper = world.CreateGameObject("Keeper");
    int a = 0, b = 0, c = 0;
    bool never = false;
    RoutineHandle ha = StartRoutine(probe, Forever(&a));
    RoutineHandle hb = StartRoutine(probe, Forever(&b));
    RoutineHandle hc = StartRoutine(keeper, Forever(&c));
    RoutineHandle hd = StartRoutine(keeper, Waits(&never));  // suspended inside its waits
    EXPECT_EQ(frames, 4);
    Run(0.5);
    // One tick from the start call plus one for each of the four frames.
    EXPECT_EQ(a, 5);

    ha.Stop();
    EXPECT_FALSE(ha.IsRunning());
    EXPECT_EQ(frames, 3);
    world.Destroy(go);
    Run(0.5);
    EXPECT_FALSE(hb.IsRunning());
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 6);  // the owner lives until the end of the next frame, which still resumes it
    EXPECT_EQ(frames, 2);

    EXPECT_EQ(StopAllRoutines(keeper), 2);
    EXPECT_FALSE(hc.IsRunning());
    EXPECT_FALSE(hd.IsRunning());
    EXPECT_EQ(frames, 0);
}

TEST_F(RoutineFixture, RoutineThatStopsItselfOrThrowsEndsCleanly) {
    LogCapture capture;
    GameObject* go = world.CreateGameObject("Owner");
    GameObject* other = world.CreateGameObject("Other");
    int after = 0;
    // Kept in a named local because a coroutine lambda reads its captures through the closure
    // object, which must outlive the suspended frame.
    auto selfStop = [&](GameObject* owner) -> Routine {
        FrameGuard guard(&frames);
        co_await NextFrame{};
        // Stopping from inside can't interrupt the running code: it goes on to the next co_await
        // and is not resumed from there, so after stays 0.
        StopAllRoutines(owner);
        co_await NextFrame{};
        ++after;
    };
    auto thrower = [&]() -> Routine {
        FrameGuard guard(&frames);
        co_await Child();
        throw std::runtime_error("boom");
    };
    RoutineHandle stops = StartRoutine(go, selfStop(go));
    RoutineHandle throws = StartRoutine(other, thrower());
    Run(1.0);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(stops.IsRunning());
    EXPECT_FALSE(throws.IsRunning());
    EXPECT_TRUE(capture.Contains("Routine stopped by an exception: boom"));
    EXPECT_EQ(frames, 0);

    EXPECT_FALSE(StartRoutine(go, Routine{}).IsRunning());
    EXPECT_TRUE(capture.Contains("StartRoutine: the routine is empty"));
}

TEST_F(RoutineFixture, WorldEndDestroysSuspendedFrames) {
    int ticks = 0;
    {
        World local;
        // Without an owner, this endless routine ends with its world. The counters sit outside the
        // block because the guard still writes to frames during teardown.
        local.Get<RoutineManager>().Start(nullptr, Forever(&ticks));
        local.Step(0.125f);
        EXPECT_EQ(frames, 1);
    }
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(ticks, 2);
}

}  // namespace
