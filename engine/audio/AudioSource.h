#pragma once
// A component that plays clips through the World's AudioSystem: one main clip (Play, optionally
// looping: music) and any number of overlapping one-shots (PlayOneShot). Its fields may be changed
// at any time; volume and mute reach the sound at the latest at the end of the frame (LateUpdate),
// pitch from the next play on.

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Engine {

class AudioSystem;

class AudioSource : public Component {
public:
    /// The clip Play plays.
    std::shared_ptr<AudioClip> clip;
    /// Volume of everything this source plays (0..1).
    float volume = 1.0f;
    /// Playback rate of the next plays (1 normal; 2 an octave higher and twice as fast; 0.1..4).
    float pitch = 1.0f;
    /// Whether Play's clip restarts at its end.
    bool loop = false;
    /// Silences the source without stopping it.
    bool mute = false;
    /// Plays `clip` whenever the component becomes enabled and active (a clip set right after the
    /// component was added still plays, at its first frame).
    bool playOnAwake = false;

    /// Plays `clip` from its start on the main voice, replacing what it played there; one-shots
    /// already playing go on. Logs a warning (once per source) when there is no clip or the source is
    /// disabled or inactive.
    void Play();
    /// Plays `oneShot` once at `volumeScale` × volume, overlapping whatever the source plays.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    /// Stops the main clip and every one-shot.
    void Stop();
    /// Holds everything the source plays where it is.
    void Pause();
    /// Resumes after Pause.
    void UnPause();
    /// Whether something plays and the source is not paused.
    bool IsPlaying() const;
    /// Whether the source is paused.
    bool IsPaused() const;
    /// The backend's id of this source, made on first use (0 while none was made).
    AudioSourceId SourceId() const { return _id; }

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The system and this source's id on its current backend; null when the World has none and
    // `create` is false.
    AudioSystem* System(bool create) const;
    AudioSourceId EnsureSource();
    void PushVolume(AudioSystem& system);
    void WarnOnce(const char* what);

    mutable AudioSourceId _id = 0;
    mutable uint64_t _serial = 0;
    float _pushedVolume = -1.0f;
    bool _warned = false;
    bool _playedOnEnable = false;
};

}  // namespace Engine
