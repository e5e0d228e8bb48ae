/*
 * Effects are prepared once and then requested by kind: Awake makes one audio source per entry of
 * audioInfos, and RequestAudio finds the entry, applies its repeat window and plays a one-shot on
 * that source. Two flags gate both RequestAudio and the footstep loop in Update: _enabled follows
 * the sound setting and the device mute and can go back and forth, while _canPlay starts true and
 * is only cleared, by Disable. The handlers subscribed in Awake and Start are bound to this
 * object, so OnDestroy removes them.
 */
#include "ui/audio/AudioController.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "ui/audio/ExtensionMethod.h"
#include "ui/panels/SettingsPanel.h"

namespace UI {

MM_REFLECT(AudioController::AudioClipInfo, "AudioClipInfo") {
    using T = AudioController::AudioClipInfo;
    type.Field("audioClip", &T::audioClip)
        .Field("volume", &T::volume)
        .Field("pitch", &T::pitch)
        .Field("window", &T::window);
}
MM_JSON_VIA_REFLECTION(AudioController::AudioClipInfo)

MM_REFLECT(AudioController, "AudioController") {
    using T = AudioController;
    type.Base<Engine::Component>()
        .Field("testAudioSource", &T::testAudioSource)
        .Field("audioSourceFootstep", &T::audioSourceFootstep)
        .Field("audioInfos", &T::audioInfos)
        .Field("footstepClips", &T::footstepClips)
        .Field("playFootsteps", &T::playFootsteps)
        .Field("footstepSpeed", &T::footstepSpeed);
}

AudioController* AudioController::Instance = nullptr;
MM_STATIC_RESET(AudioController::Instance);

// There is no default case, so a compiler that checks switches over enums can point out a kind
// added without a name.
const char* ToString(AudioType type) {
    switch (type) {
        case AudioType::ButtonClick:
            return "ButtonClick";
        case AudioType::PanelOpen:
            return "PanelOpen";
        case AudioType::PanelClose:
            return "PanelClose";
        case AudioType::Success:
            return "Success";
        case AudioType::Fail:
            return "Fail";
        case AudioType::GatePositive:
            return "GatePositive";
        case AudioType::GateNegative:
            return "GateNegative";
        case AudioType::ObstacleHit:
            return "ObstacleHit";
        case AudioType::MaskLvlUp:
            return "MaskLvlUp";
        case AudioType::MaskLvlDown:
            return "MaskLvlDown";
        case AudioType::MaskSold:
            return "MaskSold";
        case AudioType::MoneyCollect:
            return "MoneyCollect";
        case AudioType::MoneySpend:
            return "MoneySpend";
        case AudioType::MoneyThrow:
            return "MoneyThrow";
        case AudioType::MoneyHit:
            return "MoneyHit";
    }
    return "Unknown";
}

// If Disable ran before this, the object switches itself off and gets no sources and no click
// subscription, though Instance is set all the same.
void AudioController::Awake() {
    Instance = this;
    if (!_canPlay) {
        gameObject->SetActive(false);
        return;
    }
    const float now = Engine::Time::TimeSinceStart();
    for (const auto& [type, info] : audioInfos) {
        auto* source = gameObject->AddComponent<Engine::AudioSource>();
        source->volume = info.volume;
        // Pitch reaches the source only here, whereas RequestAudio writes the volume again before
        // playing.
        source->pitch = info.pitch;
        source->playOnAwake = false;
        _audioSources[type] = source;
        _lastPlayedTimes[type] = now;
    }
    ExtensionMethod::OnButtonClicked.Subscribe(this, &AudioController::OnButtonClicked);
}

void AudioController::Start() {
    if (Game::GameManager* manager = Game::GameManager::Instance)
        _gameplayController = manager->gameplayController;
    // The first reading is taken directly because the subscriptions below bring only later
    // changes; until it runs, _enabled is false and requests are dropped.
    CheckAudioSettings();
    Panels::SettingsPanel::OnAudioSettingChanged.Subscribe(this, &AudioController::CheckAudioSettings);
    GetWorld().Get<Engine::AudioSystem>().deviceMuteChanged.Subscribe(this,
                                                                      &AudioController::OnDeviceMuteChanged);
}

void AudioController::OnDestroy() {
    ExtensionMethod::OnButtonClicked.Unsubscribe(this, &AudioController::OnButtonClicked);
    Panels::SettingsPanel::OnAudioSettingChanged.Unsubscribe(this, &AudioController::CheckAudioSettings);
    if (auto* audio = GetWorld().Find<Engine::AudioSystem>())
        audio->deviceMuteChanged.Unsubscribe(this, &AudioController::OnDeviceMuteChanged);
    // Another controller may have taken Instance in its own Awake, and clearing it without this
    // test would lose that one.
    if (Instance == this) Instance = nullptr;
}

void AudioController::CheckAudioSettings() {
    const Engine::AudioSystem& audio = GetWorld().Get<Engine::AudioSystem>();
    _enabled = Game::GameManager::IsAudioEnabled() && !audio.DeviceMuted();
}

// The reported value is ignored and both conditions are read again, so unmuting the device does
// not enable effects while the sound setting is off.
void AudioController::OnDeviceMuteChanged(bool) {
    CheckAudioSettings();
}

void AudioController::OnButtonClicked() {
    RequestAudio(AudioType::ButtonClick);
}

void AudioController::OnPlayerMoveSpeedChanged(float moveSpeed) {
    _isPlayerRunning = moveSpeed > 0.0f;
}

void AudioController::Disable() {
    _canPlay = false;
}

Engine::AudioSource* AudioController::SourceOf(AudioType audioType) const {
    auto it = _audioSources.find(audioType);
    return it == _audioSources.end() ? nullptr : it->second.Get();
}

void AudioController::RequestAudio(AudioType audioType) {
    if (!_enabled || !_canPlay) return;
    auto info = audioInfos.find(audioType);
    if (info == audioInfos.end()) return;
    const float now = Engine::Time::TimeSinceStart();
    // With a window of 0.5 and a last play at 10.0, a request at 10.5 is still refused and one at
    // 10.6 passes. A refused request leaves the stored time alone, so steady requests get through
    // again once the window is over.
    if (info->second.window > 0.0f && now - _lastPlayedTimes[audioType] <= info->second.window) return;
    _lastPlayedTimes[audioType] = now;
    Engine::AudioSource* source = SourceOf(audioType);
    if (!source || !info->second.audioClip) return;
    // The source's volume is the entry's, so a one-shot at scale 1 plays at the entry's volume.
    source->volume = info->second.volume;
    source->PlayOneShot(info->second.audioClip, 1.0f);
}

void AudioController::Update() {
    if (!_enabled || !playFootsteps || !_isPlayerRunning || !_canPlay) return;
    const float now = Engine::Time::TimeSinceStart();
    // At the default 0.35, a step at 10.00 is followed by one on the first frame at or after
    // 10.35.
    if (now - _footstepTimer < footstepSpeed) return;
    Engine::AudioSource* source = audioSourceFootstep.Get();
    if (!source || footstepClips.empty()) return;
    // The empty test above keeps this from becoming -1.
    const int last = static_cast<int>(footstepClips.size()) - 1;
    source->clip = footstepClips[static_cast<size_t>(GetWorld().random.Range(0, last))];
    source->Play();
    // Storing the current time, not the old time plus footstepSpeed, means that a long pause is
    // followed by a single step and not by a run of catch-up steps.
    _footstepTimer = now;
}

}  // namespace UI
