/*
 * Maps a component's fields and calls onto one backend source, which is created the first time
 * something is played. Each operation first goes through System, which drops the stored id if the
 * backend has been replaced since. Playing creates the source again when needed, whereas stopping,
 * pausing and queries do nothing without one. Volume and mute are merged into one gain, sent when
 * it differs from the last gain pushed.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(Engine::AudioSource, "AudioSource") {
    type.Base<Engine::Component>()
        .Field("clip", &Engine::AudioSource::clip)
        .Field("volume", &Engine::AudioSource::volume)
        .Field("pitch", &Engine::AudioSource::pitch)
        .Field("loop", &Engine::AudioSource::loop)
        .Field("mute", &Engine::AudioSource::mute)
        .Field("playOnAwake", &Engine::AudioSource::playOnAwake);
}

namespace Engine {

AudioSystem* AudioSource::System(bool create) const {
    World& world = GetWorld();
    AudioSystem* system = create ? &world.Get<AudioSystem>() : world.Find<AudioSystem>();
    // Serials handed out start at 1 and _serial at 0, so the first lookup also lands here. Ids are
    // meaningful inside one backend, so keeping an old one could address a different source on the
    // new backend.
    if (system && system->Serial() != _serial) {
        // A new backend: the id belonged to the old one.
        _id = 0;
        _serial = system->Serial();
    }
    return system;
}

AudioSourceId AudioSource::EnsureSource() {
    AudioSystem* system = System(true);
    if (_id == 0) {
        _id = system->Backend().CreateSource();
        // No clamped gain equals -1, so the push below is certain to reach the new source.
        _pushedVolume = -1.0f;
    }
    PushVolume(*system);
    return _id;
}

void AudioSource::PushVolume(AudioSystem& system) {
    float effective = mute ? 0.0f : ClampAudioVolume(volume);
    if (effective == _pushedVolume) return;
    system.Backend().SetVolume(_id, effective);
    _pushedVolume = effective;
}

void AudioSource::WarnOnce(const char* what) {
    // One flag covers all the messages: after a "no clip" warning, a later "disabled" one is not
    // logged.
    if (_warned) return;
    _warned = true;
    Log::Warning("AudioSource on '", gameObject ? gameObject->Path() : std::string("?"), "': ", what);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        WarnOnce("cannot play while disabled or inactive");
        return;
    }
    AudioSourceId id = EnsureSource();
    // The null clip is still passed on, which stops the main voice. The voice gain below is 1
    // because the source already carries the volume.
    if (!clip) WarnOnce("Play with no clip");
    System(true)->Backend().Play(id, clip, {1.0f, pitch, loop});
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!IsActiveAndEnabled()) {
        WarnOnce("cannot play while disabled or inactive");
        return;
    }
    if (!oneShot) {
        WarnOnce("PlayOneShot with no clip");
        return;
    }
    AudioSourceId id = EnsureSource();
    System(true)->Backend().PlayOneShot(id, oneShot, {volumeScale, pitch, false});
}

void AudioSource::Stop() {
    if (AudioSystem* system = System(false); system && _id) system->Backend().Stop(_id);
}

void AudioSource::Pause() {
    if (AudioSystem* system = System(false); system && _id) system->Backend().SetPaused(_id, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* system = System(false); system && _id) system->Backend().SetPaused(_id, false);
}

bool AudioSource::IsPlaying() const {
    AudioSystem* system = System(false);
    return system && _id && system->Backend().IsPlaying(_id);
}

bool AudioSource::IsPaused() const {
    AudioSystem* system = System(false);
    return system && _id && system->Backend().IsPaused(_id);
}

void AudioSource::OnEnable() {
    if (!playOnAwake || !clip) return;
    Play();
    // Tells Start that playback has begun, so the first frame does not restart the clip from its
    // beginning.
    _playedOnEnable = true;
}

void AudioSource::Start() {
    // Fields set after AddComponent (by code or a prefab) are in place by the first frame.
    if (!_playedOnEnable && playOnAwake && clip) Play();
}

void AudioSource::LateUpdate() {
    if (!_id) return;
    // System may have just zeroed _id after a backend change, hence the second test.
    if (AudioSystem* system = System(false); system && _id) PushVolume(*system);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (AudioSystem* system = System(false); system && _id) system->Backend().DestroySource(_id);
    _id = 0;
}

}  // namespace Engine
