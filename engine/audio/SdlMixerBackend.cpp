/*
 * Plays clips through SDL_mixer and keeps all state in a private Impl. Open must succeed before
 * CreateSource returns usable ids; until then it returns 0 and calls that take an id do nothing.
 * Play and PlayOneShot choose a channel and hand it to StartOn, which gets converted samples from
 * ChunkFor, sets the volume and starts the voice. The channel table records each channel's owner
 * and clip, which lets Stop, SetPaused and SetVolume reach a source's one-shots as well as its
 * main voice. Update must run regularly, because it releases finished clips and frees conversions
 * whose clip is gone.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

// Tags channels 0 to oneShotChannels - 1, so a search for a one-shot channel cannot return one
// that belongs to a source.
constexpr int kOneShotGroup = 1;

// SDL_mixer's channels are process-wide, so only one backend may drive them at a time.
std::atomic<bool> g_deviceInUse{false};

// Runs during static initialization, so the factory is registered without an explicit call;
// nothing reads the flag.
[[maybe_unused]] const bool kRegistered = [] {
    RegisterDeviceAudioBackend([] { return std::make_unique<SdlMixerBackend>(); });
    return true;
}();

// Rounds rather than truncates: a volume of 0.5 becomes 64 of the mixer's 128.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(ClampAudioVolume(volume) * MIX_MAX_VOLUME));
}

}  // namespace

struct SdlMixerBackend::Impl {
    // A clip converted to the device format at one pitch.
    struct Chunk {
        // Weak, so the cache does not keep a clip alive; Update frees the chunk once this expires.
        std::weak_ptr<const AudioClip> clip;
        // The mixer chunk points into this buffer instead of holding a copy, so the buffer must
        // stay put for as long as the chunk exists.
        std::vector<int16_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    // What a mixer channel is playing, as far as this backend knows.
    struct Channel {
        // 0 means no source. A finished one-shot channel can keep its old owner until Update,
        // which is why ForEachChannel also asks Mix_Playing.
        AudioSourceId owner = 0;
        std::shared_ptr<const AudioClip> clip;  // keeps the converted chunk alive while it plays
        // The volume of the play call itself, kept apart from the source's volume so that
        // SetVolume can multiply the two again.
        float gain = 1.0f;
    };
    struct Source {
        int channel = -1;
        float volume = 1.0f;
        bool paused = false;
    };

    Settings settings;
    bool open = false;
    int frequency = 0;
    int deviceChannels = 0;
    int allocated = 0;
    // Indexed by mixer channel number. The first settings.oneShotChannels entries are the shared
    // pool and later ones belong to sources, so with a pool of 24 the first source gets channel
    // 24.
    std::vector<Channel> channels;
    std::vector<int> freeChannels;
    std::unordered_map<AudioSourceId, Source> sources;
    AudioSourceId nextSource = 1;
    std::map<std::pair<const AudioClip*, int>, Chunk> chunks;
    bool masterMuted = false;
    bool deviceMuted = DeviceMutedFromEnvironment();
    MuteListener muteListener;

    // Either mute silences the whole mixer. Channel volumes are left alone, so clearing both mutes
    // brings the old levels back.
    void ApplyMaster() { Mix_MasterVolume(masterMuted || deviceMuted ? 0 : MIX_MAX_VOLUME); }

    // Reuses the channel given back last before growing the mixer by one. Growing resizes
    // `channels`, so no Channel reference may be held across this call. Returns -1 when the mixer
    // does not grow.
    int AllocateSourceChannel() {
        if (!freeChannels.empty()) {
            int ch = freeChannels.back();
            freeChannels.pop_back();
            return ch;
        }
        int ch = allocated;
        allocated = Mix_AllocateChannels(allocated + 1);
        if (allocated <= ch) {
            Log::Error("audio: cannot allocate mixer channel ", ch, ": ", Mix_GetError());
            return -1;
        }
        channels.resize(static_cast<size_t>(allocated));
        return ch;
    }

    // The device-format chunk for `clip` at `pitch`, converted on first use.
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch) {
        // Rounding to hundredths lets close pitches share one conversion: 1.25 and 1.254 both give
        // key 125, and both are converted at 1.25.
        int pitchKey = static_cast<int>(std::lround(pitch * 100.0f));
        auto key = std::make_pair(clip.get(), pitchKey);
        auto it = chunks.find(key);
        if (it != chunks.end()) {
            // The address may belong to a newer clip once the old one is gone.
            if (it->second.clip.lock() == clip) return it->second.chunk;
            // The mixer has to let go of the chunk before erase destroys the samples it points to.
            Mix_FreeChunk(it->second.chunk);
            chunks.erase(it);
        }
        Chunk converted;
        converted.clip = clip;
        Convert(*clip, pitchKey / 100.0, converted.pcm);
        converted.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(converted.pcm.data()),
                                            static_cast<Uint32>(converted.pcm.size() * sizeof(int16_t)));
        if (!converted.chunk) {
            Log::Error("audio: cannot make a mixer chunk of clip '", clip->Name(), "': ", Mix_GetError());
            return nullptr;
        }
        Mix_Chunk* chunk = converted.chunk;
        // Moving the vector hands over its buffer, so the pointer given to Mix_QuickLoad_RAW stays
        // valid inside the map.
        chunks.emplace(key, std::move(converted));
        return chunk;
    }

    // Resamples (linear) to the device rate divided by `pitch` and maps channels to the device's.
    void Convert(const AudioClip& clip, double pitch, std::vector<int16_t>& out) const {
        const int srcChannels = clip.Channels();
        const size_t frames = clip.FrameCount();
        const std::span<const int16_t> in = clip.Samples();
        const double ratio = clip.SampleRate() * pitch / frequency;  // source frames per output frame
        // A 100-frame clip at 22050 Hz and pitch 1 on a 44100 Hz device has ratio 0.5 and gives
        // floor(99 / 0.5) + 1 = 199 frames. At 44100 Hz and pitch 2 the ratio is 2 and the result
        // is 50 frames.
        const size_t outFrames =
            std::max<size_t>(1, static_cast<size_t>(std::floor((frames - 1) / ratio)) + 1);
        out.assign(outFrames * static_cast<size_t>(deviceChannels), 0);
        for (size_t i = 0; i < outFrames; ++i) {
            double t = static_cast<double>(i) * ratio;
            size_t i0 = std::min(static_cast<size_t>(t), frames - 1);
            // Stops at the last frame, so a position landing exactly there blends the frame with
            // itself instead of reading past the end.
            size_t i1 = std::min(i0 + 1, frames - 1);
            double frac = t - static_cast<double>(i0);
            auto sample = [&](int c) {
                double a = in[i0 * srcChannels + c];
                double b = in[i1 * srcChannels + c];
                return a + (b - a) * frac;
            };
            for (int c = 0; c < deviceChannels; ++c) {
                double v;
                if (srcChannels == 1) {
                    v = sample(0);
                } else if (deviceChannels == 1) {
                    v = 0;
                    for (int k = 0; k < srcChannels; ++k)
                        v += sample(k);
                    v /= srcChannels;
                } else {
                    // Outputs beyond the clip's channels repeat its last one, and clip channels
                    // beyond the device's are dropped. A stereo clip on six outputs sends its
                    // second channel to outputs 1 to 5.
                    v = sample(std::min(c, srcChannels - 1));
                }
                out[i * deviceChannels + c] =
                    static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
            }
        }
    }

    void StartOn(int ch, AudioSourceId owner, const std::shared_ptr<const AudioClip>& clip,
                 const AudioPlayParams& params, bool loop) {
        // Callers check that `owner` exists first; the index operator would otherwise create a
        // source with no channel.
        Source& source = sources[owner];
        Mix_Chunk* chunk = ChunkFor(clip, ClampAudioPitch(params.pitch));
        if (!chunk) return;
        Channel& state = channels[static_cast<size_t>(ch)];
        state.owner = owner;
        state.clip = clip;
        state.gain = ClampAudioVolume(params.volume);
        // Set before playing, because the channel still has the volume of its previous voice.
        Mix_Volume(ch, MixVolume(source.volume * state.gain));
        if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
            Log::Error("audio: cannot play clip '", clip->Name(), "': ", Mix_GetError());
            state.clip.reset();
            return;
        }
        // A one-shot started on a paused source waits with the source's other voices until the
        // pause ends.
        if (source.paused) Mix_Pause(ch);
    }

    // Calls `fn(channel)` for the source's own channel and each one-shot channel it still plays on.
    template <class F>
    void ForEachChannel(AudioSourceId id, const Source& source, F&& fn) const {
        // The source's own channel is passed on even when it is idle, so a callback that cares
        // must test Mix_Playing itself.
        if (source.channel >= 0) fn(source.channel);
        for (int ch = 0; ch < settings.oneShotChannels; ++ch)
            if (channels[static_cast<size_t>(ch)].owner == id && Mix_Playing(ch)) fn(ch);
    }
};

SdlMixerBackend::SdlMixerBackend() : SdlMixerBackend(Settings{}) {}

SdlMixerBackend::SdlMixerBackend(const Settings& settings) : _impl(std::make_unique<Impl>()) {
    _impl->settings = settings;
    _impl->settings.oneShotChannels = std::max(1, settings.oneShotChannels);
}

SdlMixerBackend::~SdlMixerBackend() {
    if (!_impl->open) return;
    // Voices stop before their chunks are freed, and the chunks go before the mixer closes. The
    // in-use flag is cleared last, so another backend cannot open the device halfway through.
    Mix_HaltChannel(-1);
    for (auto& [key, chunk] : _impl->chunks)
        Mix_FreeChunk(chunk.chunk);
    _impl->chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_deviceInUse = false;
}

bool SdlMixerBackend::Open() {
    Impl& m = *_impl;
    if (m.open) return true;
    // The exchange tests and claims the device in one step, so two backends cannot both get it.
    // Every failure below must clear the flag again, or no later Open could succeed.
    if (g_deviceInUse.exchange(true)) {
        Log::Info("audio: the sound device is already driven by another backend; sound is silent");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("audio: no sound device (", SDL_GetError(), "); sound is silent");
        g_deviceInUse = false;
        return false;
    }
    if (Mix_OpenAudioDevice(m.settings.frequency, AUDIO_S16SYS, m.settings.channels, m.settings.bufferSamples,
                            nullptr, 0) != 0) {
        Log::Info("audio: no sound device opened (", Mix_GetError(), "); sound is silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_deviceInUse = false;
        return false;
    }
    Uint16 format = 0;
    // Reads back what the mixer really uses, since Convert writes 16-bit samples and divides by
    // this frequency.
    Mix_QuerySpec(&m.frequency, &format, &m.deviceChannels);
    if (format != AUDIO_S16SYS || m.frequency <= 0 || m.deviceChannels < 1) {
        Log::Info("audio: the sound device opened in an unusable format; sound is silent");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_deviceInUse = false;
        return false;
    }
    m.allocated = Mix_AllocateChannels(m.settings.oneShotChannels);
    m.channels.assign(static_cast<size_t>(m.allocated), {});
    Mix_GroupChannels(0, m.settings.oneShotChannels - 1, kOneShotGroup);
    m.open = true;
    // Applies a mute that was set before the device opened.
    m.ApplyMaster();
    Log::Debug("audio: sound device open (", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?",
               ", ", m.frequency, " Hz, ", m.deviceChannels, " channels)");
    return true;
}

bool SdlMixerBackend::IsOpen() const {
    return _impl->open;
}

AudioSourceId SdlMixerBackend::CreateSource() {
    Impl& m = *_impl;
    if (!m.open) return 0;
    int ch = m.AllocateSourceChannel();
    if (ch < 0) return 0;
    AudioSourceId id = m.nextSource++;
    // 0 stands for failure and for an unowned channel, so the counter skips it on wraparound.
    if (m.nextSource == 0) m.nextSource = 1;
    m.sources[id].channel = ch;
    return id;
}

void SdlMixerBackend::DestroySource(AudioSourceId id) {
    Impl& m = *_impl;
    auto it = m.sources.find(id);
    if (it == m.sources.end()) return;
    // Must come before the erase, because Stop looks the source up to find its one-shots. It also
    // leaves the channel silent for the next source that takes it.
    Stop(id);
    m.channels[static_cast<size_t>(it->second.channel)] = {};
    m.freeChannels.push_back(it->second.channel);
    m.sources.erase(it);
}

void SdlMixerBackend::Play(AudioSourceId id, std::shared_ptr<const AudioClip> clip,
                           const AudioPlayParams& params) {
    Impl& m = *_impl;
    auto it = m.sources.find(id);
    if (it == m.sources.end()) return;
    Impl::Source& source = it->second;
    Mix_HaltChannel(source.channel);
    m.channels[static_cast<size_t>(source.channel)].clip.reset();
    // A new main voice ends the pause for the whole source, so its waiting one-shots resume too.
    // The old main voice is already halted and cannot sound again here.
    if (source.paused) {
        source.paused = false;
        m.ForEachChannel(id, source, [](int ch) { Mix_Resume(ch); });
    }
    if (!clip) return;
    m.StartOn(source.channel, id, clip, params, params.loop);
}

void SdlMixerBackend::PlayOneShot(AudioSourceId id, std::shared_ptr<const AudioClip> clip,
                                  const AudioPlayParams& params) {
    Impl& m = *_impl;
    if (!clip || m.sources.find(id) == m.sources.end()) return;
    int ch = Mix_GroupAvailable(kOneShotGroup);
    if (ch < 0) {
        // With no idle channel the longest-playing one-shot gives way, whichever source started
        // it.
        ch = Mix_GroupOldest(kOneShotGroup);
        if (ch < 0) return;
        Mix_HaltChannel(ch);
    }
    m.StartOn(ch, id, clip, params, false);
}

void SdlMixerBackend::Stop(AudioSourceId id) {
    Impl& m = *_impl;
    auto it = m.sources.find(id);
    if (it == m.sources.end()) return;
    m.ForEachChannel(id, it->second, [&](int ch) {
        Mix_HaltChannel(ch);
        m.channels[static_cast<size_t>(ch)].clip.reset();
    });
    it->second.paused = false;
}

void SdlMixerBackend::SetPaused(AudioSourceId id, bool paused) {
    Impl& m = *_impl;
    auto it = m.sources.find(id);
    if (it == m.sources.end() || it->second.paused == paused) return;
    it->second.paused = paused;
    m.ForEachChannel(id, it->second, [&](int ch) { paused ? Mix_Pause(ch) : Mix_Resume(ch); });
}

bool SdlMixerBackend::IsPaused(AudioSourceId id) const {
    auto it = _impl->sources.find(id);
    return it != _impl->sources.end() && it->second.paused;
}

bool SdlMixerBackend::IsPlaying(AudioSourceId id) const {
    const Impl& m = *_impl;
    auto it = m.sources.find(id);
    // The mixer reports a paused channel as playing, so the pause flag has to be tested first.
    if (it == m.sources.end() || it->second.paused) return false;
    bool playing = false;
    m.ForEachChannel(id, it->second, [&](int ch) { playing = playing || Mix_Playing(ch) != 0; });
    return playing;
}

void SdlMixerBackend::SetVolume(AudioSourceId id, float volume) {
    Impl& m = *_impl;
    auto it = m.sources.find(id);
    if (it == m.sources.end()) return;
    it->second.volume = ClampAudioVolume(volume);
    m.ForEachChannel(id, it->second, [&](int ch) {
        // Source volume 0.5 on a voice with gain 0.5 gives 0.25, which MixVolume turns into 32.
        Mix_Volume(ch, MixVolume(it->second.volume * m.channels[static_cast<size_t>(ch)].gain));
    });
}

void SdlMixerBackend::SetMasterMute(bool muted) {
    _impl->masterMuted = muted;
    if (_impl->open) _impl->ApplyMaster();
}

bool SdlMixerBackend::MasterMuted() const {
    return _impl->masterMuted;
}

bool SdlMixerBackend::DeviceMuted() const {
    return _impl->deviceMuted;
}

void SdlMixerBackend::SetDeviceMuted(bool muted) {
    Impl& m = *_impl;
    // A repeated value returns early, so the listener hears only real changes.
    if (m.deviceMuted == muted) return;
    m.deviceMuted = muted;
    if (m.open) m.ApplyMaster();
    if (m.muteListener) m.muteListener(muted);
}

void SdlMixerBackend::SetDeviceMuteListener(MuteListener listener) {
    _impl->muteListener = std::move(listener);
}

void SdlMixerBackend::Update(double) {
    Impl& m = *_impl;
    if (!m.open) return;
    // Let go of the clips of finished voices, then of converted chunks whose clip is gone.
    for (size_t ch = 0; ch < m.channels.size(); ++ch) {
        Impl::Channel& state = m.channels[ch];
        // Paused voices still count as playing here and keep their clips.
        if (state.clip && !Mix_Playing(static_cast<int>(ch))) {
            state.clip.reset();
            if (static_cast<int>(ch) < m.settings.oneShotChannels) state.owner = 0;
        }
    }
    // Runs after the loop above, so a clip whose last reference was a finished voice loses its
    // chunks in the same call.
    for (auto it = m.chunks.begin(); it != m.chunks.end();) {
        if (it->second.clip.expired()) {
            Mix_FreeChunk(it->second.chunk);
            it = m.chunks.erase(it);
        } else {
            ++it;
        }
    }
}

int SdlMixerBackend::DeviceFrequency() const {
    return _impl->frequency;
}
int SdlMixerBackend::DeviceChannels() const {
    return _impl->deviceChannels;
}
// One clip converted at two pitches counts twice.
size_t SdlMixerBackend::CachedChunks() const {
    return _impl->chunks.size();
}

}  // namespace Engine
