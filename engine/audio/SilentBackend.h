#pragma once
// A backend with no device. It keeps every voice with its play position and moves them on by the
// time given to Update, so a headless run or a test can see what played, when, and when it ended.

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace Engine {

class SilentBackend final : public AudioBackend {
public:
    /// One voice started on the backend, kept in the history.
    struct PlayRecord {
        /// Backend clock (seconds) when the voice started.
        double startTime = 0.0;
        /// Backend clock when it ran out (exact, within the step that ended it) or was stopped;
        /// negative while it is still playing.
        double endTime = -1.0;
        AudioSourceId source = 0;
        /// The clip's name.
        std::string clip;
        /// The voice's gain times the source volume when it started.
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool oneShot = false;
        /// Whether it ended by Stop, Play replacing it or its source being destroyed, not by running out.
        bool stopped = false;
        /// Whether it would have been heard when it started (master and device mute off, volume above 0).
        bool audible = true;
    };

    /// The history keeps the most recent `historyLimit` voices so that long headless runs stay bounded.
    explicit SilentBackend(size_t historyLimit = 4096);

    std::string_view Name() const override { return "silent"; }
    bool Open() override { return true; }
    bool IsOpen() const override { return true; }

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
    void SetMasterMute(bool muted) override { _masterMuted = muted; }
    bool MasterMuted() const override { return _masterMuted; }
    bool DeviceMuted() const override { return _deviceMuted; }
    void SetDeviceMuted(bool muted) override;
    void SetDeviceMuteListener(MuteListener listener) override { _muteListener = std::move(listener); }
    void Update(double dt) override;

    /// Seconds the backend clock has advanced since it was made.
    double Time() const { return _time; }
    /// Voices started so far (at most the history limit, oldest first).
    const std::deque<PlayRecord>& History() const { return _history; }
    /// Number of voices ever started, including those dropped from the history.
    uint64_t PlayCount() const { return _nextSequence; }
    /// Drops the history (the play count stays).
    void ClearHistory();
    /// Number of voices of `source` still playing or paused (0 for every source when `source` is 0).
    size_t ActiveVoices(AudioSourceId source = 0) const;
    /// Name of the clip on the source's main voice, empty when it has none.
    std::string MainClip(AudioSourceId source) const;
    /// Play position in seconds of the source's main voice, negative when it has none.
    double MainPosition(AudioSourceId source) const;
    /// The volume last set on the source (1 when never set; 0 for unknown sources).
    float SourceVolume(AudioSourceId source) const;
    /// Whether `source` names a live source.
    bool HasSource(AudioSourceId source) const { return _sources.count(source) != 0; }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        AudioPlayParams params;
        double position = 0.0;  // seconds into the clip
        uint64_t sequence = 0;  // its record in the history
    };
    struct Source {
        float volume = 1.0f;
        bool paused = false;
        std::unique_ptr<Voice> main;
        std::vector<Voice> oneShots;
    };

    Voice Start(AudioSourceId id, const Source& source, std::shared_ptr<const AudioClip> clip,
                const AudioPlayParams& params, bool oneShot);
    void End(const Voice& voice, bool stopped, double when);
    // Advances a voice over [start, start + dt]; returns false and sets `endedAt` when it ran out.
    bool Advance(Voice& voice, double start, double dt, double& endedAt) const;
    PlayRecord* Record(uint64_t sequence);

    size_t _historyLimit;
    std::unordered_map<AudioSourceId, Source> _sources;
    std::deque<PlayRecord> _history;
    uint64_t _nextSequence = 0;
    AudioSourceId _nextSource = 1;
    double _time = 0.0;
    bool _masterMuted = false;
    bool _deviceMuted;
    MuteListener _muteListener;
};

}  // namespace Engine
