/*
 * Exercises sound sources in a world whose audio system uses a silent backend, which plays nothing
 * but keeps a record of sources, voices, volumes and end times. Tests set fields on an
 * AudioSource, call its play controls, move the world on with Step or Advance, and then compare
 * the source's own state with what the backend recorded under its SourceId. Field changes are
 * expected at the backend only after a step, whereas play calls take effect at once. The later
 * tests cover replacing the backend, the clip cache and setting clips through reflection.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

// At 1000 Hz mono one sample lasts a millisecond, so 0.5 s becomes 500 samples. The duration must
// give at least one sample, because FromSamples refuses an empty list.
std::shared_ptr<AudioClip> Clip(const char* name, double seconds) {
    return AudioClip::FromSamples(name, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 1), 1,
                                  1000);
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() : system(InstallAudioSystem(world, AudioBackendKind::Silent)) {}

    AudioSource* MakeSource(const char* name = "Speaker") {
        return world.CreateGameObject(name)->AddComponent<AudioSource>();
    }
    // Asks the system each time and does not keep the reference, because installing audio again
    // replaces the backend.
    SilentBackend& Backend() { return *system.Silent(); }

    // Must be declared before system: members are initialised in this order, and the system is
    // installed into an already built world.
    World world;
    AudioSystem& system;
};

TEST_F(AudioSourceTest, PlaysThroughTheWorldsBackendInRealTime) {
    AudioSource* source = MakeSource();
    source->clip = Clip("jingle", 0.5);
    world.time.timeScale = 0.05f;  // sound ignores the game's time scale
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // The steps end at 0.45 s and 0.55 s, on either side of the clip's 0.5 s. Scaled by 0.05, only
    // 0.0275 s of game time would pass and the clip would still be playing.
    world.Advance(0.45);
    EXPECT_TRUE(source->IsPlaying());
    world.Advance(0.1);
    EXPECT_FALSE(source->IsPlaying());
    ASSERT_EQ(Backend().History().size(), 1u);
    EXPECT_EQ(Backend().History()[0].clip, "jingle");
    // The recorded end is the clip's exact end, not the end of the frame in which it was noticed.
    EXPECT_NEAR(Backend().History()[0].endTime, 0.5, 1e-6);
}

TEST_F(AudioSourceTest, VolumeAndMuteReachTheBackendByTheEndOfTheFrame) {
    AudioSource* music = MakeSource();
    music->clip = Clip("loop", 1.0);
    music->loop = true;
    music->volume = 0.0f;
    music->Play();
    // Play passes on the current volume straight away, with no step needed.
    EXPECT_FLOAT_EQ(Backend().SourceVolume(music->SourceId()), 0.0f);
    music->volume = 0.1f;
    world.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(Backend().SourceVolume(music->SourceId()), 0.1f);
    music->mute = true;
    world.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(Backend().SourceVolume(music->SourceId()), 0.0f);
    EXPECT_TRUE(music->IsPlaying()) << "mute silences without stopping";
    music->mute = false;
    // Out-of-range volumes are clamped when they reach the backend, so 7 arrives as 1.
    music->volume = 7.0f;
    world.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(Backend().SourceVolume(music->SourceId()), 1.0f);
}

TEST_F(AudioSourceTest, OneShotsOverlapAtTheirScaledVolume) {
    AudioSource* source = MakeSource();
    source->volume = 0.5f;
    source->pitch = 2.0f;
    auto coin = Clip("coin", 0.2);
    source->PlayOneShot(coin, 0.5f);
    source->PlayOneShot(coin);
    EXPECT_EQ(Backend().ActiveVoices(source->SourceId()), 2u);
    const auto& h = Backend().History();
    ASSERT_EQ(h.size(), 2u);
    // A one-shot's volume is the source volume times its own scale: 0.5 * 0.5 = 0.25, while the
    // second call uses the default scale of 1 and stays at 0.5.
    EXPECT_FLOAT_EQ(h[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(h[1].volume, 0.5f);
    EXPECT_FLOAT_EQ(h[1].pitch, 2.0f);
    world.Advance(0.15);
    EXPECT_FALSE(source->IsPlaying()) << "pitch 2 plays the 0.2 s clip in 0.1 s";
}

TEST_F(AudioSourceTest, PauseStopAndDisableStopTheSound) {
    AudioSource* source = MakeSource();
    source->clip = Clip("a", 1.0);
    source->Play();
    world.Advance(0.25);
    source->Pause();
    EXPECT_TRUE(source->IsPaused());
    EXPECT_FALSE(source->IsPlaying());
    // The wait is as long as the whole clip, so a position that kept running during the pause
    // would be far from 0.25. The tolerance is one frame at 60 per second.
    world.Advance(1.0);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(Backend().MainPosition(source->SourceId()), 0.25, 1.0 / 60);

    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // Started again so that deactivating the object has a running sound to stop.
    source->Play();
    source->gameObject->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());

    LogCapture log;
    source->Play();
    source->PlayOneShot(source->clip);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.Lines().size(), 1u) << "the warning is given once per source";
    EXPECT_TRUE(log.Contains("Speaker"));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectBecomesActive) {
    GameObject* go = world.CreateGameObject("Ambience");
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = Clip("wind", 1.0);
    source->playOnAwake = true;
    EXPECT_FALSE(source->IsPlaying());
    go->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());

    // A clip given right after the component was added plays at its first frame.
    auto* late = world.CreateGameObject("Late")->AddComponent<AudioSource>();
    late->playOnAwake = true;
    late->clip = Clip("late", 1.0);
    // The object was already active when the component was added, so at that point the flag and
    // the clip were not yet set; the start has to wait for this step.
    world.Step(1.0f / 60);
    EXPECT_TRUE(late->IsPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheObjectFreesItsSource) {
    AudioSource* source = MakeSource();
    source->clip = Clip("a", 1.0);
    source->Play();
    // The id is taken beforehand because the source must not be read once its object is destroyed.
    AudioSourceId id = source->SourceId();
    ASSERT_TRUE(Backend().HasSource(id));
    world.Destroy(source->gameObject);
    world.Step(1.0f / 60);
    EXPECT_FALSE(Backend().HasSource(id));
    // The flag tells a sound that was cut off from one that ran to its end; only one step of the 1
    // s clip had passed.
    EXPECT_TRUE(Backend().History()[0].stopped);
}

TEST_F(AudioSourceTest, ANewBackendGetsTheSourcesAgain) {
    AudioSource* source = MakeSource();
    source->clip = Clip("a", 1.0);
    source->Play();
    AudioSystem& again = InstallAudioSystem(world, AudioBackendKind::Silent);
    // Installing a second time keeps the same system object and changes only what is behind it, so
    // references to the system stay valid.
    EXPECT_EQ(&again, &system);
    EXPECT_FALSE(source->IsPlaying()) << "the old backend's sound is gone";
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // The id is read again after playing, since one taken from the earlier backend need not hold
    // for the new one.
    EXPECT_TRUE(system.Silent()->HasSource(source->SourceId()));
}

// Leaves out the fixture on purpose: no system is installed, and the first sound has to create one
// in the world.
TEST(AudioSystem, AWorldWithoutOneGetsASilentSystemOnFirstUse) {
    World world;
    auto* source = world.CreateGameObject("S")->AddComponent<AudioSource>();
    source->PlayOneShot(Clip("a", 0.1));
    ASSERT_NE(world.Find<AudioSystem>(), nullptr);
    EXPECT_EQ(world.Find<AudioSystem>()->Backend().Name(), "silent");
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DeviceMuteChangesAreRaised) {
    // Sets a known state before subscribing, so that only the calls below can be recorded. The
    // repeated true raises nothing: three calls give two events.
    system.SetDeviceMuted(false);
    std::vector<bool> seen;
    system.deviceMuteChanged.Subscribe([&](bool muted) { seen.push_back(muted); });
    system.SetDeviceMuted(true);
    EXPECT_TRUE(system.DeviceMuted());
    system.SetDeviceMuted(true);
    system.SetDeviceMuted(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(AudioSourceTest, ClipsLoadOnceByResourcePath) {
    auto a = system.LoadClip("Sounds/coin");
    auto b = system.LoadClip("Sounds/coin.wav");
    ASSERT_TRUE(a);
    // Both spellings share one cached clip object, whose resource path is stored without the
    // extension.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->ResourcePath(), "Sounds/coin");
    LogCapture log;
    EXPECT_FALSE(system.LoadClip("Sounds/no_such_sound"));
    EXPECT_FALSE(system.LoadClip("Sounds/no_such_sound"));
    EXPECT_FALSE(system.LoadClip("../CMakeLists.txt"));
    // Three failed loads give two lines, because the repeated path is not reported again.
    EXPECT_EQ(log.Lines().size(), 2u) << "each bad path is reported once";
}

TEST_F(AudioSourceTest, ClipFieldsAreSetAndReadByResourcePath) {
    const TypeInfo* info = TypeRegistry::Instance().Of<AudioSource>();
    ASSERT_NE(info, nullptr);
    AudioSource* source = MakeSource();
    std::vector<std::string> errors;
    DeserializeFields(*info, source, {{"clip", "Sounds/click"}, {"volume", 0.3}, {"loop", true}}, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip, system.LoadClip("Sounds/click"));
    EXPECT_FLOAT_EQ(source->volume, 0.3f);
    // A clip is written back as its resource path, so only the path needs to be stored in a file.
    EXPECT_EQ(SerializeFields(*info, source)["clip"], "Sounds/click");

    // The error list was empty until now and both calls append to it, so the missing path lands at
    // index 0 and the wrong type at index 1.
    DeserializeFields(*info, source, {{"clip", "Sounds/missing"}}, errors);
    DeserializeFields(*info, source, {{"clip", 5}}, errors);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Sounds/missing"), std::string::npos) << errors[0];
    EXPECT_EQ(source->clip, system.LoadClip("Sounds/click")) << "a bad value leaves the field as it was";
    // Null clears the field without counting as an error, and an empty clip is written back as
    // null.
    DeserializeFields(*info, source, {{"clip", nullptr}}, errors);
    EXPECT_FALSE(source->clip);
    EXPECT_TRUE(SerializeFields(*info, source)["clip"].is_null());
}

}  // namespace
}  // namespace Engine
