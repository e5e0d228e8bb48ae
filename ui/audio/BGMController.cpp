/*
 * Music runs as a chain on one audio source: PlayBGM starts a clip, fades it in and schedules a
 * change through SetFollowingBGM, whose callback fades out with Stop and then calls PlayBGM again.
 * _BGMTween holds the pending change, while volume fades are separate tweens targeted at the
 * source, so the two are killed separately. _isEnabled follows the sound setting and device mute,
 * _isActived is the switch set through SetActive, and both must be true for PlayBGM or
 * PlayAmbiance to start anything.
 */
#include "ui/audio/BGMController.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "game/GameManager.h"
#include "game/RemoteConfigValues.h"
#include "ui/panels/SettingsPanel.h"

MM_REFLECT(UI::BGMController, "BGMController") {
    using T = UI::BGMController;
    type.Base<Engine::Component>()
        .Field("audioSource", &T::audioSource)
        .Field("mainBGMClip", &T::mainBGMClip)
        .Field("BGMClips", &T::BGMClips)
        .Field("ambianceClips", &T::ambianceClips)
        .Field("playOnStart", &T::playOnStart);
}

namespace UI {

bool BGMController::ReadSettings() const {
    const Engine::AudioSystem& audio = GetWorld().Get<Engine::AudioSystem>();
    return Game::GameManager::IsAudioEnabled() && !audio.DeviceMuted();
}

void BGMController::Awake() {
    _isEnabled = ReadSettings();
}

void BGMController::Start() {
    // Awake has already stored the settings, so if they are unchanged this sees no switch from off
    // to on and starts nothing; the first track is left to the PlayBGM call at the end.
    CheckAudioSettings();
    Panels::SettingsPanel::OnAudioSettingChanged.Subscribe(this, &BGMController::CheckAudioSettings);
    GetWorld().Get<Engine::AudioSystem>().deviceMuteChanged.Subscribe(this,
                                                                      &BGMController::OnDeviceMuteChanged);
    if (playOnStart && mainBGMClip) PlayBGM(mainBGMClip);
}

void BGMController::OnDestroy() {
    Panels::SettingsPanel::OnAudioSettingChanged.Unsubscribe(this, &BGMController::CheckAudioSettings);
    if (auto* audio = GetWorld().Find<Engine::AudioSystem>())
        audio->deviceMuteChanged.Unsubscribe(this, &BGMController::OnDeviceMuteChanged);
    // The delayed call captures this, so it must not outlive the controller.
    _BGMTween.Kill();
}

void BGMController::OnDeviceMuteChanged(bool) {
    CheckAudioSettings();
}

void BGMController::CheckAudioSettings() {
    Engine::AudioSource* source = audioSource.Get();
    if (!ReadSettings()) {
        if (source) source->Pause();
        _BGMTween.Pause();
        _isEnabled = false;
        return;
    }
    const bool wasEnabled = _isEnabled;
    _isEnabled = true;
    // Only a switch from off to on goes further, so a repeated notification does not restart a
    // playing track.
    if (wasEnabled || !source) return;
    // A paused track goes on together with its pending change. If sound was off at the start,
    // PlayBGM returned early and nothing is paused, so the main track is started instead.
    if (source->IsPaused()) {
        source->UnPause();
        _BGMTween.Play();
    } else if (!source->IsPlaying() && _isActived && playOnStart && mainBGMClip) {
        PlayBGM(mainBGMClip);
    }
}

// Moves the volume from its current value to `end`. Without a source it returns without running
// onComplete, which is why Stop handles that case itself.
void BGMController::FadeVolume(float end, float duration, std::function<void()> onComplete) {
    Engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    // The lambdas hold a Ref that they test on each use, because the source may be destroyed
    // during the fade.
    Engine::Ref<Engine::AudioSource> target(source);
    Engine::DOTween::To([target] { return target ? target->volume : 0.0f; },
                        [target](float v) {
                            if (Engine::AudioSource* s = target.Get()) s->volume = v;
                        },
                        end, duration)
        .SetTarget(source)
        .SetLink(this)
        .OnComplete(std::move(onComplete));
}

void BGMController::PlayBGM(std::shared_ptr<Engine::AudioClip> clip) {
    if (!_isEnabled || !_isActived || TavlinSDK::RemoteConfigValues::bgMusicIndex < 0) return;
    Engine::AudioSource* source = audioSource.Get();
    if (!source) {
        Engine::Log::Error("BGMController '", gameObject->Path(), "': audioSource is not set; no music");
        return;
    }
    if (!clip) {
        Engine::Log::Error("BGMController '", gameObject->Path(), "': PlayBGM was given no clip");
        return;
    }
    // FadeVolume sets the source as its tween's target, so this ends a fade still running;
    // otherwise two fades would write the volume at once.
    Engine::DOTween::Kill(source);
    source->volume = 0.0f;
    source->clip = clip;
    source->loop = true;
    source->Play();
    FadeVolume(MusicVolume, TrackFadeSeconds, nullptr);
    // A 120 s clip gets a delay of 110 s. A 6 s clip gives -4, which SetFollowingBGM raises to 0,
    // so its change begins at once.
    SetFollowingBGM(static_cast<float>(clip->Length()) - TrackFadeSeconds);
}

void BGMController::SetFollowingBGM(float delay) {
    _BGMTween.Kill();
    _BGMTween = Engine::DOVirtual::DelayedCall(
        std::max(0.0f, delay),
        [this] {
            // With a source set, the inner callback runs when the fade ends, after the index has
            // been advanced below. With three clips and the index at 0, the changes therefore play
            // clips 1, 2 and 0 in turn.
            Stop(TrackFadeSeconds, [this] {
                // Stop is called for an empty list too, so the list has to be tested before it is
                // indexed.
                if (BGMClips.empty()) return;
                PlayBGM(BGMClips[static_cast<size_t>(_BGMClipIndex)]);
            });
            if (BGMClips.empty()) {
                Engine::Log::Error("BGMController '", gameObject->Path(),
                                   "': BGMClips is empty; the music ends");
                return;
            }
            _BGMClipIndex = (_BGMClipIndex + 1) % static_cast<int>(BGMClips.size());
        },
        this);
}

// The pending change goes first, or it would bring music back after the stop. Without a source
// there is nothing to fade, and onComplete runs before this returns.
void BGMController::Stop(float duration, std::function<void()> onComplete) {
    _BGMTween.Kill();
    Engine::AudioSource* source = audioSource.Get();
    if (!source) {
        if (onComplete) onComplete();
        return;
    }
    Engine::DOTween::Kill(source);
    Engine::Ref<Engine::AudioSource> target(source);
    FadeVolume(0.0f, duration, [target, onComplete = std::move(onComplete)] {
        if (Engine::AudioSource* s = target.Get()) {
            s->Stop();
            s->clip = nullptr;
            s->loop = false;
        }
        if (onComplete) onComplete();
    });
}

// Takes over the source without scheduling a track change, and leaves one that is already pending
// in place.
void BGMController::PlayAmbiance() {
    if (!_isEnabled || !_isActived) return;
    Engine::AudioSource* source = audioSource.Get();
    if (!source || ambianceClips.empty()) {
        Engine::Log::Error("BGMController '", gameObject->Path(),
                           "': PlayAmbiance needs audioSource and ambianceClips");
        return;
    }
    Engine::DOTween::Kill(source);
    source->volume = 0.0f;
    source->clip = ambianceClips[static_cast<size_t>(
        GetWorld().random.Range(0, static_cast<int>(ambianceClips.size())))];
    source->loop = true;
    source->Play();
    FadeVolume(MusicVolume, AmbianceFadeSeconds, nullptr);
}

// Passing true starts nothing by itself; it only lets later play calls through.
void BGMController::SetActive(bool isActive) {
    _isActived = isActive;
    if (!isActive) Stop(1.0f, nullptr);
}

}  // namespace UI
