#pragma once
// The sound output behind the audio system. A backend plays clips on sources: each source has one
// main voice (Play replaces it; it may loop, which is how music plays) and any number of overlapping
// one-shot voices. Every call is made on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace Engine {

class AudioClip;

/// Identifies a source inside one backend; 0 is never a valid source.
using AudioSourceId = uint32_t;

/// How one voice is played.
struct AudioPlayParams {
    /// Gain of this voice, multiplied by the source's volume (0..1).
    float volume = 1.0f;
    /// Playback rate: 2 plays an octave higher and twice as fast (clamped to 0.1..4).
    float pitch = 1.0f;
    /// Restart at the end instead of stopping (main voices only; one-shots never loop).
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// A short name for logs ("silent", "sdl_mixer").
    virtual std::string_view Name() const = 0;
    /// Opens the output; false when no output is available (the backend then stays unusable).
    virtual bool Open() = 0;
    /// Whether Open succeeded and the backend can play.
    virtual bool IsOpen() const = 0;

    /// Creates a source with volume 1 and nothing playing.
    virtual AudioSourceId CreateSource() = 0;
    /// Stops everything the source plays and forgets it; unknown ids are ignored.
    virtual void DestroySource(AudioSourceId source) = 0;

    /// Replaces the source's main voice with `clip` from its start; one-shots already playing go on.
    /// Also resumes a paused source. A null clip only stops the main voice.
    virtual void Play(AudioSourceId source, std::shared_ptr<const AudioClip> clip,
                      const AudioPlayParams& params) = 0;
    /// Plays `clip` once on the source, overlapping whatever it already plays.
    virtual void PlayOneShot(AudioSourceId source, std::shared_ptr<const AudioClip> clip,
                             const AudioPlayParams& params) = 0;
    /// Stops the main voice and every one-shot of the source and clears its pause.
    virtual void Stop(AudioSourceId source) = 0;
    /// Pauses or resumes every voice of the source where it is.
    virtual void SetPaused(AudioSourceId source, bool paused) = 0;
    /// Whether the source is paused.
    virtual bool IsPaused(AudioSourceId source) const = 0;
    /// Whether some voice of the source is playing and not paused.
    virtual bool IsPlaying(AudioSourceId source) const = 0;
    /// Sets the source's volume (0..1), applied at once to the voices it is playing.
    virtual void SetVolume(AudioSourceId source, float volume) = 0;

    /// Silences every output without stopping playback (the game's own master switch).
    virtual void SetMasterMute(bool muted) = 0;
    /// Whether the master mute is on.
    virtual bool MasterMuted() const = 0;

    /// The device's own mute state (a phone's silent switch). A desktop has no such switch, so it is
    /// simulated: it starts from the environment variable MM_DEVICE_MUTED=1 and changes only through
    /// SetDeviceMuted. While it is on nothing is heard, as on a muted device.
    virtual bool DeviceMuted() const = 0;
    /// Changes the simulated device mute state and calls the mute listener when it changed.
    virtual void SetDeviceMuted(bool muted) = 0;
    /// Installs the function called with the new state whenever the device mute state changes.
    using MuteListener = std::function<void(bool muted)>;
    virtual void SetDeviceMuteListener(MuteListener listener) = 0;

    /// Advances the backend by `dt` seconds of real time: retires finished voices (and, for the silent
    /// backend, moves its clock).
    virtual void Update(double dt) = 0;
};

/// Which backend the audio system asks for.
enum class AudioBackendKind {
    /// No device: playback is tracked in time only (headless runs and tests).
    Silent,
    /// The sound device (SDL_mixer when the build has the window); falls back to Silent when the build
    /// has no device backend or no device opens.
    Device,
};

/// Makes an opened backend of `kind`. Never returns null: a failed device logs one info line and
/// yields the silent backend.
std::unique_ptr<AudioBackend> CreateAudioBackend(AudioBackendKind kind);

/// Registers the factory of the device backend; the SDL_mixer backend calls this when its object file
/// is linked, so headless builds that do not link it get the silent backend.
void RegisterDeviceAudioBackend(std::function<std::unique_ptr<AudioBackend>()> factory);

/// The volume a backend uses for `volume`: clamped to 0..1, NaN as 0.
float ClampAudioVolume(float volume);
/// The playback rate a backend uses for `pitch`: clamped to 0.1..4, NaN as 1.
float ClampAudioPitch(float pitch);

/// Whether the process asked for a muted device (MM_DEVICE_MUTED=1), read once per backend.
bool DeviceMutedFromEnvironment();

}  // namespace Engine
