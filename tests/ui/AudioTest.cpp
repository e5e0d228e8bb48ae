// Sound effects, footsteps, music and haptics honouring the sound and vibration settings; the silent
// backend records what played.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "game/RemoteConfigValues.h"
#include "ui/audio/AudioController.h"
#include "ui/audio/BGMController.h"
#include "ui/audio/ExtensionMethod.h"
#include "ui/audio/HapticManager.h"
#include "ui/panels/SettingsPanel.h"

namespace UiTest {
namespace {

using Strings = std::vector<std::string>;
using UI::AudioType;

// These tests drive sound effects, footsteps, music and haptics in a world without real audio
// output, then check what the silent backend and the haptics service recorded. MakeClip supplies
// constant-sample clips, so a test tells them apart by name. Controllers are filled in on inactive
// objects, then activated and stepped once before a test uses them. Settings are changed through
// static GameManager calls, while time moves only by Step and Advance, so windows and fades are
// measured in simulated seconds.
std::shared_ptr<Engine::AudioClip> MakeClip(const std::string& name, double seconds, int rate = 1000) {
    return Engine::AudioClip::FromSamples(
        name, std::vector<int16_t>(static_cast<size_t>(seconds * rate), 100), 1, rate);
}

class AudioTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        world = std::make_unique<Engine::World>();
        Engine::InstallAudioSystem(*world, Engine::AudioBackendKind::Silent);
    }

    // Dereferences the backend pointer unchecked, so it needs a world on which the Silent kind was
    // installed, as SetUp does.
    Engine::SilentBackend& Silent() { return *world->Get<Engine::AudioSystem>().Silent(); }

    /// Clips started since the last call, with their volumes when asked.
    Strings TakePlayed() {
        Strings names;
        for (const auto& r : Silent().History())
            names.push_back(r.clip);
        // Clearing here limits each later check to its own step. Only names are returned, so a
        // test that needs a volume must read History() before calling this.
        Silent().ClearHistory();
        return names;
    }

    /// A controller with a click (no window), a throw (window 0.1 s) and footsteps.
    UI::AudioController* MakeController(std::vector<std::shared_ptr<Engine::AudioClip>> footsteps = {}) {
        Engine::GameObject* go = world->CreateGameObject("AudioController");
        // Kept inactive while the fields are filled, so the component wakes with its entries,
        // clips and footstep source in place.
        go->SetActive(false);
        auto* controller = go->AddComponent<UI::AudioController>();
        controller->audioInfos[AudioType::ButtonClick] = {.audioClip = MakeClip("click", 0.1),
                                                          .volume = 0.5f};
        controller->audioInfos[AudioType::MoneyThrow] = {.audioClip = MakeClip("throw", 0.1), .window = 0.1f};
        controller->footstepClips = std::move(footsteps);
        controller->audioSourceFootstep =
            world->CreateGameObject("Steps", go->transform)->AddComponent<Engine::AudioSource>();
        go->SetActive(true);
        world->Step(kFrame);  // Start
        return controller;
    }

    // The setting is written before the event is raised, so a listener that reads the setting in
    // its handler sees the new value.
    void SetSound(bool on) {
        Game::GameManager::SetIsAudioEnabled(on);
        UI::Panels::SettingsPanel::OnAudioSettingChanged.Raise();
    }

    std::unique_ptr<Engine::World> world;
};

TEST_F(AudioTest, RequestsHonourWindowsAndEntries) {
    UI::AudioController* audio = MakeController();
    EXPECT_EQ(UI::AudioController::Instance, audio);
    audio->RequestAudio(AudioType::ButtonClick);
    audio->RequestAudio(AudioType::MoneyThrow);    // within its window of the creation time
    audio->RequestAudio(AudioType::GatePositive);  // no entry
    // Only the click counts: the throw came one frame after creation, inside its 0.1 s window, and
    // GatePositive has no entry.
    ASSERT_EQ(Silent().History().size(), 1u);
    EXPECT_FLOAT_EQ(Silent().History()[0].volume, 0.5f) << "played at the entry's volume";
    TakePlayed();

    world->Advance(0.15, kFrame);
    audio->RequestAudio(AudioType::MoneyThrow);
    world->Advance(0.05, kFrame);
    audio->RequestAudio(AudioType::MoneyThrow);  // 0.05 s later: inside the window
    // A refused request must not restart the window. The refusal came 0.05 s after the last play,
    // so 0.07 s more gives 0.12 s and the throw is allowed; counted from the refusal it would be
    // only 0.07 s.
    world->Advance(0.07, kFrame);
    audio->RequestAudio(AudioType::MoneyThrow);  // 0.12 s after the last play
    EXPECT_EQ(TakePlayed(), (Strings{"throw", "throw"}));

    Engine::GameObject* buttonObject = world->CreateGameObject("Button");
    auto* button = buttonObject->AddComponent<Engine::UI::Button>();
    // No controller is passed here; the click entry of the one built above supplies the sound.
    UI::ExtensionMethod::PlayButtonClickSound(button);
    button->Press();
    EXPECT_EQ(TakePlayed(), Strings{"click"});

    audio->Disable();
    audio->RequestAudio(AudioType::ButtonClick);
    EXPECT_TRUE(TakePlayed().empty());
}

TEST_F(AudioTest, SoundSettingAndDeviceMuteSilenceEffectsAtOnce) {
    UI::AudioController* audio = MakeController();
    SetSound(false);
    audio->RequestAudio(AudioType::ButtonClick);
    EXPECT_TRUE(TakePlayed().empty());
    SetSound(true);
    audio->RequestAudio(AudioType::ButtonClick);
    // Exactly one click also shows that the request made while sound was off was dropped, not
    // queued for later.
    EXPECT_EQ(TakePlayed(), Strings{"click"});

    // The device mute is separate from the player's setting, which stays on here, so the mute
    // alone must silence the effect.
    world->Get<Engine::AudioSystem>().SetDeviceMuted(true);
    audio->RequestAudio(AudioType::ButtonClick);
    EXPECT_TRUE(TakePlayed().empty());
    world->Get<Engine::AudioSystem>().SetDeviceMuted(false);
    audio->RequestAudio(AudioType::ButtonClick);
    EXPECT_EQ(TakePlayed(), Strings{"click"});
}

TEST_F(AudioTest, FootstepsPlayWhileThePlayerRunsAndSoundIsOn) {
    UI::AudioController* audio = MakeController({MakeClip("step", 0.05)});
    audio->OnPlayerMoveSpeedChanged(3.0f);
    world->Advance(1.0, kFrame);
    const Strings steps = TakePlayed();
    // With 0.35 s between steps, one second holds steps at 0, 0.35 and 0.7 s if the first is
    // immediate, or at 0.35 and 0.7 s if it waits.
    EXPECT_GE(steps.size(), 2u);
    EXPECT_LE(steps.size(), 3u);  // one every 0.35 s at most
    for (const std::string& s : steps)
        EXPECT_EQ(s, "step") << "a single clip is always the one played";

    // The speed is still 3 here, so only the setting can cause the silence; the next part reverses
    // this, with sound on and speed 0.
    SetSound(false);
    world->Advance(1.0, kFrame);
    EXPECT_TRUE(TakePlayed().empty());
    SetSound(true);
    audio->OnPlayerMoveSpeedChanged(0.0f);
    world->Advance(1.0, kFrame);
    EXPECT_TRUE(TakePlayed().empty());

    // With several clips every clip but the last is drawn.
    world.reset();
    // The first world is gone by now, so its controller and the new one never exist together;
    // Instance is static and can name only one. The new world starts without the silent backend,
    // so it is installed again.
    world = std::make_unique<Engine::World>();
    Engine::InstallAudioSystem(*world, Engine::AudioBackendKind::Silent);
    audio = MakeController({MakeClip("a", 0.05), MakeClip("b", 0.05), MakeClip("last", 0.05)});
    audio->OnPlayerMoveSpeedChanged(1.0f);
    world->Advance(10.0, kFrame);
    const Strings many = TakePlayed();
    // Ten seconds allow about 28 steps at 0.35 s each. If "last" were drawn one time in three, 21
    // draws would miss it with a chance of only about 0.0002.
    EXPECT_GT(many.size(), 20u);
    for (const std::string& s : many)
        EXPECT_NE(s, "last");
}

class MusicTest : public AudioTest {
protected:
    UI::BGMController* MakeMusic(std::shared_ptr<Engine::AudioClip> main,
                                 std::vector<std::shared_ptr<Engine::AudioClip>> tracks) {
        Engine::GameObject* go = world->CreateGameObject("BGMController");
        go->SetActive(false);
        auto* music = go->AddComponent<UI::BGMController>();
        source = go->AddComponent<Engine::AudioSource>();
        music->audioSource = source;
        music->mainBGMClip = std::move(main);
        music->BGMClips = std::move(tracks);
        go->SetActive(true);
        world->Step(kFrame);  // Start plays the main track
        return music;
    }
    // Names the clip on the source even while it is paused, so a test must check IsPaused
    // separately. MakeMusic has to run first, since source is null until then.
    std::string Playing() { return Silent().MainClip(source->SourceId()); }

    Engine::AudioSource* source = nullptr;
};

TEST_F(MusicTest, TrackFadesInAndTrackChangesWrapAround) {
    // An 11 s track begins its change at 1 s and ends it at about 11 s, which keeps the test short
    // while still covering the full 10 s fade.
    UI::BGMController* music = MakeMusic(MakeClip("main", 11.0), {MakeClip("a", 11.0), MakeClip("b", 11.0)});
    EXPECT_EQ(Playing(), "main");
    EXPECT_TRUE(source->loop);
    EXPECT_LT(source->volume, 0.001f) << "fades in from 0";
    world->Advance(0.9, kFrame);
    EXPECT_GT(source->volume, 0.0f);
    // 1 s in (the track's length - 10 s) the change begins: a 10 s fade out, then the next track.
    world->Advance(10.0, kFrame);
    EXPECT_EQ(Playing(), "main");
    EXPECT_LT(source->volume, 0.01f);
    // The clock stood at about 10.92 s, just before the fade's end; this takes it to about 11.22
    // s, just past it.
    world->Advance(0.3, kFrame);
    EXPECT_EQ(Playing(), "b") << "the index advances before the next track plays";
    EXPECT_EQ(music->CurrentTrackIndex(), 1);
    world->Advance(11.1, kFrame);
    EXPECT_EQ(Playing(), "a") << "past the last track the order wraps to the first";
    EXPECT_EQ(music->CurrentTrackIndex(), 0);
}

TEST_F(MusicTest, VolumeReachesItsLevelAndSoundOffPausesTheMusic) {
    UI::BGMController* music = MakeMusic(MakeClip("main", 40.0), {MakeClip("a", 40.0)});
    world->Advance(10.1, kFrame);
    EXPECT_FLOAT_EQ(source->volume, UI::BGMController::MusicVolume);

    SetSound(false);
    EXPECT_TRUE(source->IsPaused());
    EXPECT_FALSE(music->IsEnabled());
    // About 10 s have been played and the change is due at 30 s. Had its timer kept running, the
    // change would be over by 40 s and "a" would be playing.
    world->Advance(30.0, kFrame);  // past the pending track change, which is paused too
    EXPECT_EQ(Playing(), "main");
    music->PlayBGM(MakeClip("other", 5.0));
    EXPECT_EQ(Playing(), "main") << "no new track while sound is off";

    SetSound(true);
    EXPECT_FALSE(source->IsPaused());
    EXPECT_TRUE(source->IsPlaying());
    // Played time now reaches about 40.1 s: the change started at 30 s and its fade ended at 40 s.
    // With one track the index wraps back to "a".
    world->Advance(30.0, kFrame);
    EXPECT_EQ(Playing(), "a");
}

TEST_F(MusicTest, NegativeRemoteMusicIndexKeepsTheMusicOff) {
    // Set before MakeMusic, because the music starts in the frame stepped there.
    TavlinSDK::RemoteConfigValues::bgMusicIndex = -1;
    MakeMusic(MakeClip("main", 20.0), {});
    EXPECT_FALSE(source->IsPlaying());
    // The index is static and outlives this test's world, so it is put back for the tests that
    // follow.
    TavlinSDK::RemoteConfigValues::bgMusicIndex = 0;
}

TEST_F(AudioTest, HapticsFollowTheVibrationSetting) {
    auto& haptics = world->Get<Engine::Haptics>();
    Game::GameManager::SetIsVibrationEnabled(false);
    haptics.SetEnabled(true);  // only the setting, as HapticManager reads it, keeps the haptic out
    UI::HapticManager::Haptic(Engine::HapticType::Success);
    EXPECT_TRUE(haptics.Played().empty());
    Game::GameManager::SetIsVibrationEnabled(true);
    UI::HapticManager::Haptic(Engine::HapticType::LightImpact);
    // The list is not cleared between the two requests, so a size of one also confirms that the
    // refused Success haptic left no entry.
    ASSERT_EQ(haptics.Played().size(), 1u);
    EXPECT_EQ(haptics.Played()[0].type, Engine::HapticType::LightImpact);
}

}  // namespace
}  // namespace UiTest
