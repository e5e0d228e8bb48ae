#pragma once
// The background music. A track fades in to volume 0.1 over 10 s; 10 s before its end the next track
// of BGMClips is chosen (wrapping to the first after the last): the current one fades out over 10 s
// and the next one starts. Music plays only while the sound setting is on, the device is not muted and
// the remote value bgMusicIndex is not negative.
//
// Turning sound off (or muting the device) pauses the track and the pending track change; turning it
// back on resumes them, or starts the main track when none was playing.

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Engine {
class AudioSource;
}

namespace UI {

class BGMController : public Engine::Component {
public:
    /// Volume a track fades in to.
    static constexpr float MusicVolume = 0.1f;
    /// Seconds of a track's fade-in and of the fade-out before a track change.
    static constexpr float TrackFadeSeconds = 10.0f;
    /// Seconds of the ambiance fade-in.
    static constexpr float AmbianceFadeSeconds = 5.0f;

    /// The source the music plays on.
    Engine::Ref<Engine::AudioSource> audioSource;
    /// The track played first.
    std::shared_ptr<Engine::AudioClip> mainBGMClip;
    /// The tracks played in turn.
    std::vector<std::shared_ptr<Engine::AudioClip>> BGMClips;
    /// The loops PlayAmbiance draws from.
    std::vector<std::shared_ptr<Engine::AudioClip>> ambianceClips;
    /// Starts mainBGMClip on the first frame.
    bool playOnStart = true;

    /// Plays `clip` as the music (fading in), unless music is off; schedules the next track.
    void PlayBGM(std::shared_ptr<Engine::AudioClip> clip);
    /// Replaces the pending track change by one `delay` seconds from now (game time).
    void SetFollowingBGM(float delay);
    /// Fades the music out over `duration` seconds, then stops it and runs `onComplete` (may be empty);
    /// drops the pending track change.
    void Stop(float duration, std::function<void()> onComplete);
    /// Plays a random ambiance loop, fading in over 5 s, unless music is off.
    void PlayAmbiance();
    /// false stops the music over 1 s; true allows it again.
    void SetActive(bool isActive);

    /// Whether music may play now.
    bool IsEnabled() const { return _isEnabled; }
    /// Index of the track the next change plays.
    int CurrentTrackIndex() const { return _BGMClipIndex; }
    /// The pending track change (inactive when none).
    const Engine::Tween& PendingTrackChange() const { return _BGMTween; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CheckAudioSettings();
    void OnDeviceMuteChanged(bool muted);
    bool ReadSettings() const;
    void FadeVolume(float end, float duration, std::function<void()> onComplete);

    bool _isEnabled = false;
    int _BGMClipIndex = 0;
    Engine::Tween _BGMTween;
    bool _isActived = true;
};

}  // namespace UI
