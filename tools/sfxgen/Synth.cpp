/*
 * Builds mono sounds in memory: sources fill a buffer with a waveform or noise, and the filters
 * and envelopes then rework its samples in place. Buffers are finally layered with Mix, levelled,
 * and converted to 16-bit samples. Times are in seconds and frequencies in hertz, and both turn
 * into sample positions or filter coefficients through the buffer's own rate. Filters and
 * envelopes start afresh on each call and treat the buffer as one complete sound, so a sound
 * cannot be processed in pieces. Note names become MIDI numbers and then frequencies through the
 * two helpers at the end.
 */
#include "tools/sfxgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace SfxGen {

// The buffer starts silent. A negative duration gives an empty one instead of a huge size.
Buffer::Buffer(int sampleRate, double seconds)
    : rate(sampleRate), samples(static_cast<size_t>(std::max(0.0, std::round(seconds * sampleRate))), 0.0f) {}

// The result is clamped to samples.size(), one past the last sample, so it works as an end
// position but must be checked before it is used to read.
size_t Buffer::Index(double t) const {
    if (t <= 0) return 0;
    return std::min(samples.size(), static_cast<size_t>(std::llround(t * rate)));
}

// Adds to what is already there and never lengthens the buffer. Without `wrap`, samples past the
// end are dropped; with it they continue from the start, so in a buffer of 100 samples position
// 105 lands on 5. The empty check also protects the modulo from a zero size.
void Buffer::Mix(const Buffer& other, double at, float gain, bool wrap) {
    if (samples.empty()) return;
    size_t start = static_cast<size_t>(std::llround(std::max(0.0, at) * rate));
    for (size_t i = 0; i < other.samples.size(); ++i) {
        size_t j = start + i;
        if (j >= samples.size()) {
            if (!wrap) break;
            j %= samples.size();
        }
        samples[j] += other.samples[i] * gain;
    }
}

// Scales up as well as down until the loudest sample equals `peak`. A silent buffer is left alone,
// which avoids dividing by zero.
void Buffer::Normalize(float peak) {
    float max = 0.0f;
    for (float s : samples)
        max = std::max(max, std::fabs(s));
    if (max <= 0.0f) return;
    float k = peak / max;
    for (float& s : samples)
        s *= k;
}

// Both ramps are linear and reach exactly zero on the first and the last sample. They are limited
// to the buffer's length and may overlap in a short one, where both factors apply. A zero time
// skips its loop and so its division.
void Buffer::Fade(double in, double out) {
    size_t n = samples.size();
    size_t fi = std::min(n, static_cast<size_t>(in * rate));
    size_t fo = std::min(n, static_cast<size_t>(out * rate));
    for (size_t i = 0; i < fi; ++i)
        samples[i] *= static_cast<float>(i) / static_cast<float>(fi);
    for (size_t i = 0; i < fo; ++i)
        samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fo);
}

// Walks back from the end to the last sample at or above the threshold, so quiet passages inside
// the sound are kept. The first `minSeconds` stay even if silent.
void Buffer::TrimTail(float threshold, double minSeconds) {
    size_t keep = std::min(samples.size(), static_cast<size_t>(minSeconds * rate));
    size_t last = samples.size();
    while (last > keep && std::fabs(samples[last - 1]) < threshold)
        --last;
    samples.resize(last);
}

std::vector<int16_t> Buffer::ToPcm16() const {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Samples outside -1 to 1 would overflow the 16-bit value, so they are clipped first; full
        // scale becomes 32767 or -32767.
        float s = std::clamp(samples[i], -1.0f, 1.0f);
        out[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
    }
    return out;
}

float Noise::Next() {
    return static_cast<float>(Uniform() * 2.0 - 1.0);
}

// One xorshift step, divided by the largest 32-bit value, so the result can be exactly 1. A zero
// state would stay zero forever. Equal seeds repeat the same sequence, which keeps the generated
// sounds identical between runs.
double Noise::Uniform() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<double>(_state) / 4294967295.0;
}

float Oscillator(Wave wave, double phase, double duty) {
    phase -= std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(2.0 * kPi * phase));
        // Offset so that a narrow pulse has no DC.
        case Wave::Square:
            // With a duty of 0.25 the wave is 1.5 for a quarter of the cycle and -0.5 for the
            // rest, which averages to zero. Narrow pulses therefore peak above 1.
            return static_cast<float>((phase < duty ? 1.0 : -1.0) - (2.0 * duty - 1.0));
        case Wave::Triangle:
            return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        case Wave::Saw:
            return static_cast<float>(2.0 * phase - 1.0);
    }
    return 0.0f;
}

namespace {

// Polynomial band-limited step correction around a discontinuity at phase 0 (dt = phase step).
double PolyBlep(double t, double dt) {
    // Non-zero only within one sample step of the jump: just after it the value rises from -1 to
    // 0, just before it from 0 to 1. Subtracting this from a falling jump, or adding it to a
    // rising one, rounds the corner.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

// The phase is accumulated sample by sample instead of computed from time, so the wave stays
// continuous while the frequency changes.
Buffer Tone(int rate, double seconds, Wave wave, const FrequencyCurve& frequency, double duty) {
    Buffer b(rate, seconds);
    double phase = 0.0;
    for (size_t i = 0; i < b.samples.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        // Limited to half a cycle per sample, so that PolyBlep's two zones around the jump cannot
        // overlap.
        double dt = std::min(0.5, frequency(t) / rate);
        double v = Oscillator(wave, phase, duty);
        // Square and saw jump; smoothing the jumps keeps high notes from aliasing into a hiss.
        if (wave == Wave::Saw) v -= PolyBlep(phase, dt);
        if (wave == Wave::Square) {
            // Phase measured from the falling edge at `duty`, so that edge also sits at 0: with a
            // duty of 0.25, phase 0.30 becomes 0.05 after wrapping. The two edges jump in opposite
            // directions, hence the opposite signs.
            double fall = phase + 1.0 - duty;
            v += PolyBlep(phase, dt) - PolyBlep(fall - std::floor(fall), dt);
        }
        b.samples[i] = static_cast<float>(v);
        phase += frequency(t) / rate;
        phase -= std::floor(phase);
    }
    return b;
}

Buffer Tone(int rate, double seconds, Wave wave, double frequency, double duty) {
    return Tone(
        rate, seconds, wave, [frequency](double) { return frequency; }, duty);
}

Buffer WhiteNoise(int rate, double seconds, uint32_t seed) {
    Buffer b(rate, seconds);
    Noise noise(seed);
    for (float& s : b.samples)
        s = noise.Next();
    return b;
}

// The release is counted back from the buffer's end and multiplies the other stages, so the sound
// ends at silence even when attack or decay is still running. If the buffer is shorter than the
// release, the fade covers all of it and starts below full level.
void ApplyAdsr(Buffer& b, double attack, double decay, double sustain, double release) {
    const double total = b.Seconds();
    const double releaseStart = std::max(0.0, total - release);
    for (size_t i = 0; i < b.samples.size(); ++i) {
        double t = static_cast<double>(i) / b.rate;
        double e;
        if (t < attack) {
            e = t / attack;
        } else if (t < attack + decay) {
            double x = (t - attack) / decay;
            // The decay falls quickly at first and then eases into the sustain level: halfway,
            // with a sustain of 0.6, it is 0.6 + 0.4 * 0.25 = 0.7.
            e = sustain + (1.0 - sustain) * std::pow(1.0 - x, 2.0);
        } else {
            e = sustain;
        }
        if (t >= releaseStart && release > 0) e *= std::max(0.0, (total - t) / release);
        b.samples[i] *= static_cast<float>(e);
    }
}

// A linear rise to full level, then a fall to about 37% after each further `tau` seconds. It only
// approaches zero, so a sound cut early still needs a fade.
void ApplyExpDecay(Buffer& b, double attack, double tau) {
    for (size_t i = 0; i < b.samples.size(); ++i) {
        double t = static_cast<double>(i) / b.rate;
        double e = t < attack ? t / attack : std::exp(-(t - attack) / tau);
        b.samples[i] *= static_cast<float>(e);
    }
}

void LowPass(Buffer& b, const FrequencyCurve& cutoff) {
    double y = 0.0;
    for (size_t i = 0; i < b.samples.size(); ++i) {
        double t = static_cast<double>(i) / b.rate;
        // One-pole filter whose coefficient is recomputed for every sample, so the cutoff can
        // sweep. Raising the cutoff to at least 1 Hz keeps the coefficient positive.
        double a = 1.0 - std::exp(-2.0 * kPi * std::max(1.0, cutoff(t)) / b.rate);
        y += a * (b.samples[i] - y);
        b.samples[i] = static_cast<float>(y);
    }
}

void LowPass(Buffer& b, double cutoff) {
    LowPass(b, [cutoff](double) { return cutoff; });
}

// Tracks the slow part of the signal with the same one-pole filter and subtracts it, leaving the
// fast part.
void HighPass(Buffer& b, double cutoff) {
    double a = 1.0 - std::exp(-2.0 * kPi * cutoff / b.rate);
    double low = 0.0;
    for (float& s : b.samples) {
        low += a * (s - low);
        s = static_cast<float>(s - low);
    }
}

void BandPass(Buffer& b, const FrequencyCurve& centre, double q) {
    // Chamberlin state-variable filter; the band output has unity gain at the centre.
    double low = 0.0, band = 0.0;
    const double damping = 1.0 / std::clamp(q, 0.5, 20.0);
    for (size_t i = 0; i < b.samples.size(); ++i) {
        double t = static_cast<double>(i) / b.rate;
        // At the upper limit, a sixth of the rate, f is 2 * sin(30 degrees) = 1. The filter
        // becomes unstable when f grows too large, so this limit must stay.
        double fc = std::clamp(centre(t), 20.0, b.rate / 6.0);
        double f = 2.0 * std::sin(kPi * fc / b.rate);
        double high = b.samples[i] - low - damping * band;
        band += f * high;
        low += f * band;
        b.samples[i] = static_cast<float>(band * damping);
    }
}

// Note 69 is A4 at 440 Hz and twelve notes double the frequency, so 57 gives 220 Hz.
double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Reads a capital letter, an optional # or b, and exactly one octave digit; anything else gives
// -1, which callers must check before converting. C4 is (4 + 1) * 12 + 0 = 60 and Bb3 is 48 + 10 =
// 58.
int ParseNote(const std::string& name) {
    if (name.size() < 2) return -1;
    static const int kBase[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = name[0];
    if (letter < 'A' || letter > 'G') return -1;
    int semitone = kBase[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return -1;
    int octave = name[i] - '0';
    return (octave + 1) * 12 + semitone;
}

}  // namespace SfxGen
