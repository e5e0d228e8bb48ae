#pragma once
// The sound device through SDL_mixer. Only SdlMixerBackend.cpp includes SDL; this header does not.
// Each source owns one mixer channel for its main voice (music is a looping main voice); one-shots
// play on a shared pool of channels, taking the oldest one-shot's channel when all are busy. Clips are
// converted to the device format once per (clip, pitch) pair, pitch by resampling.

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace Engine {

class SdlMixerBackend final : public AudioBackend {
public:
    /// Creation parameters of the device.
    struct Settings {
        int frequency = 44100;
        int channels = 2;
        /// Samples per mixing buffer (latency against underruns).
        int bufferSamples = 1024;
        /// Mixer channels shared by one-shots.
        int oneShotChannels = 24;
    };

    SdlMixerBackend();
    explicit SdlMixerBackend(const Settings& settings);
    ~SdlMixerBackend() override;

    std::string_view Name() const override { return "sdl_mixer"; }
    /// Opens SDL's audio subsystem and the mixer device; logs one info line and returns false when no
    /// device opens.
    bool Open() override;
    bool IsOpen() const override;

    AudioSourceId CreateSource() override;
    void DestroySource(AudioSourceId source) override;
    void Play(AudioSourceId source, std::shared_ptr<const AudioClip> clip,
              const AudioPlayParams& params) override;
    void PlayOneShot(AudioSourceId source, std::shared_ptr<const AudioClip> clip,
                     const AudioPlayParams& params) override;
    void Stop(AudioSourceId source) override;
    void SetPaused(AudioSourceId source, bool paused) override;
    bool IsPaused(AudioSourceId source) const override;
    bool IsPlaying(AudioSourceId source) const override;
    void SetVolume(AudioSourceId source, float volume) override;
    void SetMasterMute(bool muted) override;
    bool MasterMuted() const override;
    bool DeviceMuted() const override;
    void SetDeviceMuted(bool muted) override;
    void SetDeviceMuteListener(MuteListener listener) override;
    void Update(double dt) override;

    /// The device's frequency and channel count once open (0 before).
    int DeviceFrequency() const;
    int DeviceChannels() const;
    /// Number of converted clips held (for leak checks).
    size_t CachedChunks() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
