#pragma once
// The synthesiser behind sfxgen: oscillators, envelopes, noise and one-pole/state-variable filters
// rendering into float buffers. Everything is deterministic (the noise is a seeded generator), so
// running the tool twice writes byte-identical files.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace SfxGen {

constexpr double kPi = 3.14159265358979323846;

/// A mono float buffer at a fixed rate; samples are nominally within -1..1.
struct Buffer {
    int rate = 44100;
    std::vector<float> samples;

    Buffer() = default;
    Buffer(int sampleRate, double seconds);
    /// Length in seconds.
    double Seconds() const { return static_cast<double>(samples.size()) / rate; }
    /// Sample index of time `t` (seconds), clamped to the buffer.
    size_t Index(double t) const;
    /// Adds `other` scaled by `gain` starting at time `at`; what falls past the end is dropped, or
    /// wrapped to the start when `wrap` is set (for seamless loops).
    void Mix(const Buffer& other, double at, float gain = 1.0f, bool wrap = false);
    /// Scales so that the largest magnitude is `peak`.
    void Normalize(float peak);
    /// Linear fades over the first `in` and the last `out` seconds (no clicks at the edges).
    void Fade(double in, double out);
    /// Drops trailing samples quieter than `threshold`, keeping at least `minSeconds`.
    void TrimTail(float threshold, double minSeconds);
    /// Converts to 16-bit samples, clipping what lies outside -1..1.
    std::vector<int16_t> ToPcm16() const;
};

/// A deterministic white-noise source (xorshift32).
class Noise {
public:
    explicit Noise(uint32_t seed = 0x12345678u) : _state(seed ? seed : 1u) {}
    /// Next sample, uniform in -1..1.
    float Next();
    /// Next value uniform in 0..1.
    double Uniform();

private:
    uint32_t _state;
};

/// Oscillator shapes; phase runs 0..1.
enum class Wave { Sine, Square, Triangle, Saw };

/// One period of `wave` at phase 0..1; `duty` is the high fraction of a square (pulses are
/// offset to average zero).
float Oscillator(Wave wave, double phase, double duty = 0.5);

/// A frequency as a function of time in seconds (sweeps, vibrato).
using FrequencyCurve = std::function<double(double)>;

/// Renders an oscillator of `seconds` whose frequency follows `frequency(t)`.
Buffer Tone(int rate, double seconds, Wave wave, const FrequencyCurve& frequency, double duty = 0.5);
/// Renders a constant-frequency oscillator.
Buffer Tone(int rate, double seconds, Wave wave, double frequency, double duty = 0.5);
/// Renders white noise.
Buffer WhiteNoise(int rate, double seconds, uint32_t seed);

/// Multiplies by an attack-decay-sustain-release envelope: linear attack, exponential-ish decay to
/// `sustain`, held until `seconds - release`, linear release to 0.
void ApplyAdsr(Buffer& b, double attack, double decay, double sustain, double release);
/// Multiplies by exp(-t / tau) after a linear attack of `attack` seconds.
void ApplyExpDecay(Buffer& b, double attack, double tau);

/// One-pole low-pass whose cutoff (Hz) may follow time.
void LowPass(Buffer& b, const FrequencyCurve& cutoff);
void LowPass(Buffer& b, double cutoff);
/// One-pole high-pass.
void HighPass(Buffer& b, double cutoff);
/// State-variable band-pass whose centre (Hz) may follow time; `q` is its resonance (0.5..20).
void BandPass(Buffer& b, const FrequencyCurve& centre, double q);

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double MidiToHz(double note);
/// Parses a note name such as "C5", "F#4" or "Bb3" to its MIDI number; -1 for anything else.
int ParseNote(const std::string& name);

}  // namespace SfxGen
