/*
 * Simulates playback without a device by moving voices along a clock that only Update advances.
 * Play and PlayOneShot go through Start, which makes the voice and adds a history record sharing
 * its sequence number. When a voice runs out or is stopped, End uses that number to find the
 * record and fill in the end time. Sources work without calling Open first, and a paused source
 * keeps its voices while the clock runs on.
 */
#include "engine/audio/SilentBackend.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

namespace Engine {

// A limit of 0 is raised to 1, so the newest record always survives the trimming in Start.
SilentBackend::SilentBackend(size_t historyLimit)
    : _historyLimit(historyLimit == 0 ? 1 : historyLimit), _deviceMuted(DeviceMutedFromEnvironment()) {}

AudioSourceId SilentBackend::CreateSource() {
    AudioSourceId id = _nextSource++;
    // Id 0 is skipped on wraparound because ActiveVoices takes 0 to mean every source.
    if (_nextSource == 0) _nextSource = 1;
    _sources[id];
    return id;
}

void SilentBackend::DestroySource(AudioSourceId id) {
    auto it = _sources.find(id);
    if (it == _sources.end()) return;
    // Stopping first closes the records of running voices; erasing alone would leave them marked
    // as still playing.
    Stop(id);
    _sources.erase(it);
}

SilentBackend::Voice SilentBackend::Start(AudioSourceId id, const Source& source,
                                          std::shared_ptr<const AudioClip> clip,
                                          const AudioPlayParams& params, bool oneShot) {
    Voice voice;
    voice.clip = std::move(clip);
    voice.params.volume = ClampAudioVolume(params.volume);
    voice.params.pitch = ClampAudioPitch(params.pitch);
    voice.params.loop = params.loop && !oneShot;
    voice.sequence = _nextSequence++;

    PlayRecord record;
    record.startTime = _time;
    record.source = id;
    // Read through the voice, because the `clip` parameter has already been moved from.
    record.clip = voice.clip->Name();
    // Fixed at the start: a later SetVolume changes the source but not this record.
    record.volume = voice.params.volume * source.volume;
    record.pitch = voice.params.pitch;
    record.loop = voice.params.loop;
    record.oneShot = oneShot;
    record.audible = !_masterMuted && !_deviceMuted && record.volume > 0.0f;
    _history.push_back(std::move(record));
    while (_history.size() > _historyLimit)
        _history.pop_front();
    return voice;
}

SilentBackend::PlayRecord* SilentBackend::Record(uint64_t sequence) {
    // The history holds the latest sequence numbers without gaps, so the index is plain
    // subtraction. After 10 starts with 4 records kept, `first` is 6 and sequence 7 is at index 1.
    // Trimmed or cleared records fall below `first` and give null.
    uint64_t first = _nextSequence - _history.size();
    if (sequence < first) return nullptr;
    return &_history[static_cast<size_t>(sequence - first)];
}

void SilentBackend::End(const Voice& voice, bool stopped, double when) {
    if (PlayRecord* record = Record(voice.sequence)) {
        record->endTime = when;
        record->stopped = stopped;
    }
}

void SilentBackend::Play(AudioSourceId id, std::shared_ptr<const AudioClip> clip,
                         const AudioPlayParams& params) {
    auto it = _sources.find(id);
    if (it == _sources.end()) return;
    Source& source = it->second;
    // The replaced voice ends as stopped at the current clock, even when the new clip is null.
    // One-shots carry on, and clearing the pause below lets them move again.
    if (source.main) {
        End(*source.main, true, _time);
        source.main.reset();
    }
    source.paused = false;
    if (!clip) return;
    source.main = std::make_unique<Voice>(Start(id, source, std::move(clip), params, false));
}

void SilentBackend::PlayOneShot(AudioSourceId id, std::shared_ptr<const AudioClip> clip,
                                const AudioPlayParams& params) {
    auto it = _sources.find(id);
    if (it == _sources.end() || !clip) return;
    // On a paused source the new voice is kept but does not advance until the pause ends.
    it->second.oneShots.push_back(Start(id, it->second, std::move(clip), params, true));
}

void SilentBackend::Stop(AudioSourceId id) {
    auto it = _sources.find(id);
    if (it == _sources.end()) return;
    Source& source = it->second;
    if (source.main) End(*source.main, true, _time);
    for (const Voice& voice : source.oneShots)
        End(voice, true, _time);
    source.main.reset();
    source.oneShots.clear();
    source.paused = false;
}

void SilentBackend::SetPaused(AudioSourceId id, bool paused) {
    auto it = _sources.find(id);
    if (it != _sources.end()) it->second.paused = paused;
}

bool SilentBackend::IsPaused(AudioSourceId id) const {
    auto it = _sources.find(id);
    return it != _sources.end() && it->second.paused;
}

bool SilentBackend::IsPlaying(AudioSourceId id) const {
    auto it = _sources.find(id);
    // A paused source reports false although its voices are still held and counted by
    // ActiveVoices.
    if (it == _sources.end() || it->second.paused) return false;
    return it->second.main || !it->second.oneShots.empty();
}

void SilentBackend::SetVolume(AudioSourceId id, float volume) {
    auto it = _sources.find(id);
    if (it != _sources.end()) it->second.volume = ClampAudioVolume(volume);
}

void SilentBackend::SetDeviceMuted(bool muted) {
    if (muted == _deviceMuted) return;
    _deviceMuted = muted;
    if (_muteListener) _muteListener(muted);
}

bool SilentBackend::Advance(Voice& voice, double start, double dt, double& endedAt) const {
    double length = voice.clip->Length();
    double before = voice.position;
    voice.position += dt * voice.params.pitch;
    if (voice.position < length) return true;
    if (!voice.params.loop) {
        // Divides the clip time left by the pitch to get clock time. With length 2, position 1.5,
        // pitch 2 and a step of 1 from `start`, the voice ends at start + 0.25.
        endedAt = start + (length - before) / voice.params.pitch;
        return false;
    }
    // The remainder covers steps longer than the clip: position 3.5 in a clip of length 2 becomes
    // 1.5.
    voice.position = std::fmod(voice.position, length);
    return true;
}

void SilentBackend::Update(double dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0.0)) return;
    // Advance needs the clock from before this step to work out when a voice ended inside it.
    const double start = _time;
    _time += dt;
    double endedAt = 0.0;
    for (auto& [id, source] : _sources) {
        if (source.paused) continue;
        if (source.main && !Advance(*source.main, start, dt, endedAt)) {
            End(*source.main, false, endedAt);
            source.main.reset();
        }
        auto& shots = source.oneShots;
        for (size_t i = 0; i < shots.size();) {
            if (Advance(shots[i], start, dt, endedAt)) {
                ++i;
                continue;
            }
            End(shots[i], false, endedAt);
            // The next voice moves into slot i, so the index stays where it is.
            shots.erase(shots.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void SilentBackend::ClearHistory() {
    _history.clear();
}

size_t SilentBackend::ActiveVoices(AudioSourceId id) const {
    size_t count = 0;
    for (const auto& [sid, source] : _sources) {
        if (id != 0 && sid != id) continue;
        count += (source.main ? 1 : 0) + source.oneShots.size();
    }
    return count;
}

std::string SilentBackend::MainClip(AudioSourceId id) const {
    auto it = _sources.find(id);
    if (it == _sources.end() || !it->second.main) return {};
    return it->second.main->clip->Name();
}

float SilentBackend::SourceVolume(AudioSourceId id) const {
    auto it = _sources.find(id);
    return it == _sources.end() ? 0.0f : it->second.volume;
}

double SilentBackend::MainPosition(AudioSourceId id) const {
    auto it = _sources.find(id);
    // -1 tells a missing voice apart from one at position 0.
    if (it == _sources.end() || !it->second.main) return -1.0;
    return it->second.main->position;
}

}  // namespace Engine
