// The SDL_mixer backend against SDL's "dummy" audio driver, which mixes in real time without a
// sound card. Built only when the build has the window backends.

#include <gtest/gtest.h>

#if MM_HAS_PLATFORM

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

// Fills interleaved samples, so the vector holds frames * channels values: Clip(0.1) gives 2205
// mono frames at the default rate.
std::shared_ptr<AudioClip> Clip(double seconds, int rate = 22050, int channels = 1) {
    size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> samples(frames * static_cast<size_t>(channels));
    // A sawtooth that restarts every 50 samples and runs from -10000 to 49 * 400 - 10000 = 9600,
    // well inside int16_t.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>((i % 50) * 400 - 10000);
    return AudioClip::FromSamples("test", std::move(samples), channels, rate);
}

// Polls until `done` holds or `timeout` seconds of real time pass.
template <class F>
bool WaitFor(F done, double timeout) {
    // steady_clock keeps the deadline right even if the system time is changed during the wait.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look after the deadline, so a condition that came true during the final sleep still
    // counts.
    return done();
}

class SdlMixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before Open(), which is when the driver choice has to be in place; the 1
        // overwrites a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a closed
        // backend.
        ASSERT_TRUE(_backend.Open());
    }
    SdlMixerBackend _backend;
};

TEST_F(SdlMixerBackendTest, PlaysAClipToItsEnd) {
    EXPECT_EQ(_backend.DeviceFrequency(), 44100);
    EXPECT_EQ(_backend.DeviceChannels(), 2);
    LogCapture log;
    AudioSourceId source = _backend.CreateSource();
    ASSERT_NE(source, 0u);
    _backend.Play(source, Clip(0.1), {0.8f, 1.0f, false});
    EXPECT_TRUE(_backend.IsPlaying(source));
    EXPECT_TRUE(WaitFor([&] { return !_backend.IsPlaying(source); }, 5.0))
        << "the dummy driver mixes in real time";
    // The text after << is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(SdlMixerBackendTest, LoopsPausesAndStops) {
    AudioSourceId music = _backend.CreateSource();
    _backend.Play(music, Clip(0.05, 44100, 2), {1.0f, 1.0f, true});
    // 200 ms is four times the 50 ms clip, so a voice that did not loop would have ended by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(_backend.IsPlaying(music)) << "a looping voice outlives its clip";
    _backend.SetPaused(music, true);
    EXPECT_TRUE(_backend.IsPaused(music));
    EXPECT_FALSE(_backend.IsPlaying(music));
    _backend.SetPaused(music, false);
    EXPECT_TRUE(_backend.IsPlaying(music));
    _backend.SetVolume(music, 0.3f);
    _backend.SetMasterMute(true);
    EXPECT_TRUE(_backend.MasterMuted());
    _backend.Stop(music);
    EXPECT_FALSE(_backend.IsPlaying(music));
}

TEST_F(SdlMixerBackendTest, OneShotsOverlapAndStealWhenThePoolIsFull) {
    LogCapture log;
    AudioSourceId a = _backend.CreateSource();
    AudioSourceId b = _backend.CreateSource();
    auto clip = Clip(2.0);
    // 30 shots of a 2 s clip start almost at once, at pitches 1.00, 1.01 and 1.02 in turn, so none
    // has run out when b asks for a voice.
    for (int i = 0; i < 30; ++i)
        _backend.PlayOneShot(a, clip, {0.5f, 1.0f + 0.01f * (i % 3), false});
    _backend.PlayOneShot(b, clip, {});
    EXPECT_TRUE(_backend.IsPlaying(a));
    EXPECT_TRUE(_backend.IsPlaying(b));
    _backend.Stop(a);
    EXPECT_FALSE(_backend.IsPlaying(a));
    EXPECT_TRUE(_backend.IsPlaying(b)) << "stopping one source leaves the others";
    _backend.DestroySource(b);
    EXPECT_FALSE(_backend.IsPlaying(b));
    // Running out of voices is normal here, so it must not write to the log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(SdlMixerBackendTest, ConvertedClipsAreFreedWithTheirClip) {
    AudioSourceId source = _backend.CreateSource();
    {
        // The clip lives in this block so that the test's own reference is gone before the cache
        // is checked.
        auto clip = Clip(0.02);
        _backend.Play(source, clip, {1.0f, 1.0f, false});
        _backend.PlayOneShot(source, clip, {1.0f, 1.5f, false});
        EXPECT_EQ(_backend.CachedChunks(), 2u) << "one conversion per pitch";
    }
    ASSERT_TRUE(WaitFor([&] { return !_backend.IsPlaying(source); }, 5.0));
    // The freed count is read after an Update that follows the end of both voices.
    _backend.Update(0.0);
    EXPECT_EQ(_backend.CachedChunks(), 0u);
}

TEST_F(SdlMixerBackendTest, OnlyOneBackendDrivesTheDevice) {
    LogCapture log;
    SdlMixerBackend second;
    // The fixture's backend already holds the device, so this Open must fail and log a single
    // line.
    EXPECT_FALSE(second.Open());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("silent"));
}

TEST(SdlMixerBackendFactory, DeviceKindOpensSdlMixerOrFallsBackToSilent) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        // The block destroys this backend before the next one is created, since two cannot hold
        // the device together.
        std::unique_ptr<AudioBackend> backend = CreateAudioBackend(AudioBackendKind::Device);
        EXPECT_EQ(backend->Name(), "sdl_mixer");
        EXPECT_TRUE(backend->IsOpen());
    }
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    {
        LogCapture log;
        std::unique_ptr<AudioBackend> backend = CreateAudioBackend(AudioBackendKind::Device);
        EXPECT_EQ(backend->Name(), "silent");
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("info:"), std::string::npos) << log.Lines()[0];
    }
    // The environment belongs to the whole process, so the working driver is put back for tests
    // that run later.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace Engine

#endif  // MM_HAS_PLATFORM
