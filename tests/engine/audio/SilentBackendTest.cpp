/*
 * Drives the silent backend with hand-fed time steps and checks its bookkeeping of voices, with no
 * sound and no waiting. Clips are built in memory at 1 kHz, voices start through Play or
 * PlayOneShot, and Advance moves the clock by calling Update. Results are read from the live
 * queries and from History, whose records keep the order of the starts and say when and how a
 * voice ended. The two views complement each other: a voice leaves the live queries once it ends,
 * while its record can still be read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentBackend.h"

namespace Engine {
namespace {

// A mono clip of `seconds` at 1 kHz.
std::shared_ptr<AudioClip> Clip(const char* name, double seconds) {
    // At 1000 frames per second the length in seconds maps straight to a count: 0.5 gives 500
    // samples, all of value 1.
    return AudioClip::FromSamples(name, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 1), 1,
                                  1000);
}

// Takes whole steps, so it may overshoot: 0.48 s at 1/60 becomes 29 steps, 0.4833 s. The 1e-9
// keeps rounding in the running sum from adding a step when seconds is a multiple of step.
void Advance(SilentBackend& backend, double seconds, double step = 1.0 / 60) {
    for (double t = 0; t < seconds - 1e-9; t += step)
        backend.Update(step);
}

TEST(SilentBackend, OneShotsEndAtTheirLengthOverPitch) {
    struct Case {
        float pitch;
        // Clip length over the clamped pitch: 0.5 / 2 = 0.25, and a pitch of 100 counts as 4, so
        // 0.5 / 4 = 0.125.
        double expectedEnd;
    } cases[] = {{1.0f, 0.5}, {2.0f, 0.25}, {0.5f, 1.0}, {100.0f, 0.125}};  // pitch is clamped to 4
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        SilentBackend backend;
        AudioSourceId source = backend.CreateSource();
        // Asks for a loop on purpose, to show that PlayOneShot drops the flag.
        backend.PlayOneShot(source, Clip("half", 0.5), {1.0f, c.pitch, true});
        EXPECT_TRUE(backend.IsPlaying(source));
        Advance(backend, c.expectedEnd - 0.02);
        EXPECT_TRUE(backend.IsPlaying(source));
        Advance(backend, 0.04);
        EXPECT_FALSE(backend.IsPlaying(source));
        ASSERT_EQ(backend.History().size(), 1u);
        const auto& record = backend.History()[0];
        EXPECT_FALSE(record.loop) << "one-shots never loop";
        EXPECT_FALSE(record.stopped);
        // The end is the exact moment, not the step that noticed it: 0.125 s falls between steps 7
        // and 8 of 1/60 s, yet must match to 1e-9.
        EXPECT_NEAR(record.endTime, c.expectedEnd, 1e-9);
    }
}

TEST(SilentBackend, LoopingMainVoiceWrapsUntilStopped) {
    SilentBackend backend;
    AudioSourceId music = backend.CreateSource();
    backend.Play(music, Clip("track", 1.0), {0.5f, 1.0f, true});
    Advance(backend, 2.5, 0.1);
    EXPECT_TRUE(backend.IsPlaying(music));
    // 2.5 s into a 1 s loop is two full rounds plus 0.5 s.
    EXPECT_NEAR(backend.MainPosition(music), 0.5, 1e-6);
    EXPECT_EQ(backend.MainClip(music), "track");
    backend.Stop(music);
    EXPECT_FALSE(backend.IsPlaying(music));
    EXPECT_EQ(backend.MainClip(music), "");
    // Wrapping round adds no record; the whole looped run is one entry that ends when Stop is
    // called.
    ASSERT_EQ(backend.History().size(), 1u);
    EXPECT_TRUE(backend.History()[0].stopped);
    EXPECT_NEAR(backend.History()[0].endTime, 2.5, 1e-9);
}

TEST(SilentBackend, PlayReplacesTheMainVoiceWhileOneShotsOverlap) {
    SilentBackend backend;
    AudioSourceId source = backend.CreateSource();
    auto shot = Clip("shot", 0.3);
    backend.PlayOneShot(source, shot, {});
    backend.PlayOneShot(source, shot, {});
    backend.Play(source, Clip("first", 1.0), {});
    Advance(backend, 0.1, 0.1);
    backend.Play(source, Clip("second", 1.0), {});
    // Two one-shots plus "second"; the replaced "first" is no longer counted.
    EXPECT_EQ(backend.ActiveVoices(source), 3u);
    EXPECT_EQ(backend.MainClip(source), "second");
    const auto& history = backend.History();
    ASSERT_EQ(history.size(), 4u);
    // Records follow start order: shot, shot, first, second.
    EXPECT_EQ(history[2].clip, "first");
    EXPECT_TRUE(history[2].stopped);
    EXPECT_NEAR(history[2].endTime, 0.1, 1e-9);

    // Brings the clock to 0.4 s, past the shots' end at 0.3 s but well before "second" ends at 1.1
    // s.
    Advance(backend, 0.3, 0.1);
    EXPECT_EQ(backend.ActiveVoices(source), 1u) << "both one-shots ran out at 0.3 s";
    backend.Play(source, nullptr, {});
    EXPECT_FALSE(backend.IsPlaying(source)) << "a null clip only stops the main voice";
}

TEST(SilentBackend, PausedSourcesHoldTheirPosition) {
    SilentBackend backend;
    AudioSourceId source = backend.CreateSource();
    backend.Play(source, Clip("a", 1.0), {});
    Advance(backend, 0.25, 0.05);
    backend.SetPaused(source, true);
    EXPECT_TRUE(backend.IsPaused(source));
    EXPECT_FALSE(backend.IsPlaying(source));
    backend.PlayOneShot(source, Clip("b", 0.1), {});
    Advance(backend, 5.0, 0.5);
    EXPECT_NEAR(backend.MainPosition(source), 0.25, 1e-9);
    EXPECT_EQ(backend.ActiveVoices(source), 2u) << "a one-shot started while paused waits too";
    backend.SetPaused(source, false);
    Advance(backend, 0.75, 0.05);
    EXPECT_FALSE(backend.IsPlaying(source));
    // 0.25 s played, 5 s paused and 0.75 s played: paused time moves the clock on but not the
    // voice.
    EXPECT_NEAR(backend.History()[0].endTime, 6.0, 1e-9);
}

TEST(SilentBackend, MutesKeepTimingButAreNotHeard) {
    SilentBackend backend;
    AudioSourceId source = backend.CreateSource();
    auto clip = Clip("a", 0.2);
    backend.PlayOneShot(source, clip, {});
    // The mute and volume changes happen between starts with no Update, so a record has to keep
    // the state of its own start: h[1] stays unheard although the mute is lifted right after.
    backend.SetMasterMute(true);
    backend.PlayOneShot(source, clip, {});
    backend.SetMasterMute(false);
    backend.SetVolume(source, 0.0f);
    backend.PlayOneShot(source, clip, {});
    backend.SetVolume(source, 0.5f);
    backend.PlayOneShot(source, clip, {0.5f, 1.0f, false});
    Advance(backend, 0.1, 0.1);
    EXPECT_EQ(backend.ActiveVoices(source), 4u);
    const auto& h = backend.History();
    ASSERT_EQ(h.size(), 4u);
    EXPECT_TRUE(h[0].audible);
    EXPECT_FALSE(h[1].audible);
    EXPECT_FALSE(h[2].audible);
    EXPECT_TRUE(h[3].audible);
    // Source volume times the shot's own volume: 0.5 * 0.5.
    EXPECT_FLOAT_EQ(h[3].volume, 0.25f);
}

TEST(SilentBackend, DeviceMuteNotifiesOnlyOnChange) {
    SilentBackend backend;
    // Runs before a listener is set, so it must work without one and leaves no entry in seen.
    backend.SetDeviceMuted(false);
    std::vector<bool> seen;
    backend.SetDeviceMuteListener([&](bool muted) { seen.push_back(muted); });
    backend.SetDeviceMuted(true);
    backend.SetDeviceMuted(true);
    AudioSourceId source = backend.CreateSource();
    backend.PlayOneShot(source, Clip("a", 0.1), {});
    backend.SetDeviceMuted(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // The shot started under the device mute, and lifting the mute afterwards does not change its
    // record.
    EXPECT_FALSE(backend.History()[0].audible);
}

TEST(SilentBackend, DestroyedSourcesAndNullClipsAreIgnored) {
    SilentBackend backend;
    AudioSourceId a = backend.CreateSource();
    AudioSourceId b = backend.CreateSource();
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    backend.Play(a, Clip("a", 1.0), {});
    backend.DestroySource(a);
    EXPECT_FALSE(backend.HasSource(a));
    // Destroying the source cuts off its playing voice, and the record says so.
    EXPECT_TRUE(backend.History()[0].stopped);
    backend.Play(a, Clip("late", 1.0), {});
    backend.PlayOneShot(a, Clip("late", 1.0), {});
    backend.PlayOneShot(b, nullptr, {});
    backend.SetPaused(a, true);
    EXPECT_FALSE(backend.IsPlaying(a));
    // Still the one record from before the destruction: starts on the dead id, and a null clip on
    // a live one, leave no trace.
    EXPECT_EQ(backend.History().size(), 1u);
    EXPECT_EQ(backend.ActiveVoices(), 0u);
}

TEST(SilentBackend, HistoryStaysBoundedAndRecordsStillEnd) {
    SilentBackend backend(3);
    AudioSourceId source = backend.CreateSource();
    auto clip = Clip("tick", 0.05);
    // A 0.05 s tick starts every 0.01 s, so about five overlap while three records are kept; a
    // voice has to cope with outliving its record.
    for (int i = 0; i < 10; ++i) {
        backend.PlayOneShot(source, clip, {});
        backend.Update(0.01);
    }
    // The play count is separate from the history and is not capped by its limit.
    EXPECT_EQ(backend.PlayCount(), 10u);
    ASSERT_EQ(backend.History().size(), 3u);
    // The last ticks start at 0.07, 0.08 and 0.09 s and are still running after the loop, so their
    // end times are filled in here.
    Advance(backend, 0.1, 0.01);
    for (const auto& record : backend.History())
        EXPECT_NEAR(record.endTime, record.startTime + 0.05, 1e-9);
}

}  // namespace
}  // namespace Engine
