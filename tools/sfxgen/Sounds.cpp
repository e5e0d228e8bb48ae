// Sound-effect recipes. Peaks are set per sound so that the set is balanced before any volume the
// game applies: interface ticks are quiet, rewards and results loud.

#include <cmath>

#include "tools/sfxgen/Recipes.h"

namespace SfxGen {
namespace {

// Mix adds sample to sample without resampling, so the buffers combined here all have to use this
// one rate.
constexpr int kRate = 44100;

// A sine bell: inharmonic partials whose upper ones die faster.
Buffer Bell(double hz, double seconds, double tau) {
    Buffer out(kRate, seconds);
    // Frequency ratios and, below, gains of the four partials. The decay time is divided by 1 +
    // 0.8 * i, so the highest partial fades 3.4 times as fast as the fundamental and the ring
    // grows purer as it dies.
    const double ratios[] = {1.0, 2.0, 2.76, 5.4};
    const float gains[] = {1.0f, 0.45f, 0.3f, 0.12f};
    for (int i = 0; i < 4; ++i) {
        Buffer partial = Tone(kRate, seconds, Wave::Sine, hz * ratios[i]);
        ApplyExpDecay(partial, 0.002, tau / (1.0 + i * 0.8));
        out.Mix(partial, 0.0, gains[i]);
    }
    // The exponential decay never quite reaches zero, so the last 8 ms are faded to avoid a click
    // at the cut.
    out.Fade(0.0, 0.008);
    return out;
}

// A plucked note: `wave` at `hz` with a short attack and exponential decay.
Buffer Pluck(Wave wave, double hz, double seconds, double tau, double duty = 0.5) {
    Buffer b = Tone(kRate, seconds, wave, hz, duty);
    // The 3 ms attack starts the wave from silence, and the fade below closes whatever the decay
    // has left at the end.
    ApplyExpDecay(b, 0.003, tau);
    b.Fade(0.0, 0.005);
    return b;
}

// Noise shaped by a band-pass sweep and a sine-arch envelope: air moving past.
Buffer Whoosh(double seconds, double fromHz, double toHz, double q, uint32_t seed) {
    Buffer b = WhiteNoise(kRate, seconds, seed);
    // The centre moves by equal ratios, not equal steps, so the sweep sounds even: from 500 to
    // 3200 Hz it passes about 1265 Hz halfway. Both frequencies must be above zero.
    BandPass(
        b, [=](double t) { return fromHz * std::pow(toHz / fromHz, t / seconds); }, q);
    // The envelope is zero at the start, one in the middle and almost zero at the end, so no
    // separate fade is needed.
    for (size_t i = 0; i < b.samples.size(); ++i) {
        double x = static_cast<double>(i) / static_cast<double>(b.samples.size());
        b.samples[i] *= static_cast<float>(std::pow(std::sin(kPi * x), 1.5));
    }
    return b;
}

// A falling sine (kick/thud body).
Buffer Drop(double fromHz, double toHz, double seconds, double sweepTau, double tau) {
    // The pitch closes in on `toHz` exponentially: from 120 to 40 Hz with a sweepTau of 0.04 it is
    // near 69 Hz after 0.04 s. `tau` sets the loudness decay separately.
    Buffer b = Tone(kRate, seconds, Wave::Sine,
                    [=](double t) { return toHz + (fromHz - toHz) * std::exp(-t / sweepTau); });
    ApplyExpDecay(b, 0.001, tau);
    return b;
}

// Low-passed noise with a near-instant attack, used as the impact layer of hits and steps. It has
// no closing fade of its own; the callers pass the mix through Finish.
Buffer Burst(double seconds, double lowPass, double tau, uint32_t seed) {
    Buffer b = WhiteNoise(kRate, seconds, seed);
    LowPass(b, lowPass);
    ApplyExpDecay(b, 0.0005, tau);
    return b;
}

// Last stage of the effects, and its order matters. The quiet tail is cut first, keeping at least
// 20 ms, then the peak is set, and the fades come last so that they shape the new end and not
// samples that get trimmed away. The trim threshold therefore applies to the level before
// normalising.
Buffer Finish(Buffer b, float peak, double fadeOut = 0.005) {
    b.TrimTail(0.0005f, 0.02);
    b.Normalize(peak);
    b.Fade(0.001, fadeOut);
    return b;
}

// A 2 kHz pluck gives the click its pitch, and a much shorter burst of high-passed noise sharpens
// its start.
Buffer Click() {
    Buffer b(kRate, 0.05);
    b.Mix(Pluck(Wave::Sine, 2000, 0.05, 0.006), 0);
    Buffer tick = WhiteNoise(kRate, 0.02, 7);
    HighPass(tick, 3000);
    ApplyExpDecay(tick, 0.0003, 0.002);
    b.Mix(tick, 0, 0.4f);
    return Finish(b, 0.6f);
}

// Opening and closing mirror each other: the noise sweeps between 500 and 3200 Hz and a faint sine
// between 420 and 800 Hz, both upwards for open and downwards for close.
Buffer Panel(bool open) {
    const double T = 0.28;
    Buffer b = open ? Whoosh(T, 500, 3200, 2.0, 11) : Whoosh(T, 3200, 500, 2.0, 12);
    Buffer tone = Tone(kRate, T, Wave::Sine, [=](double t) {
        double x = t / T;
        return open ? 420 + 380 * x : 800 - 380 * x;
    });
    ApplyAdsr(tone, 0.04, 0.1, 0.5, 0.12);
    b.Mix(tone, 0, 0.15f);
    return Finish(b, 0.5f, 0.02);
}

// Three short notes start 0.1 s apart, and the chord enters at 0.3 s, where a fourth note would
// fall. Held for 0.8 s, it ends exactly at the buffer's 1.1 s.
Buffer LevelWin() {
    Buffer b(kRate, 1.1);
    const char* run[] = {"C5", "E5", "G5"};
    for (int i = 0; i < 3; ++i) {
        double hz = MidiToHz(ParseNote(run[i]));
        Buffer n = Tone(kRate, 0.16, Wave::Square, hz, 0.25);
        ApplyAdsr(n, 0.004, 0.05, 0.6, 0.04);
        b.Mix(n, i * 0.1, 0.5f);
        // A triangle an octave below thickens the thin 25% pulse.
        Buffer t = Tone(kRate, 0.16, Wave::Triangle, hz / 2);
        ApplyAdsr(t, 0.004, 0.05, 0.6, 0.04);
        b.Mix(t, i * 0.1, 0.35f);
    }
    // The held final chord, with a widening vibrato on the top note.
    const double held = 0.8;
    // Returns a frequency curve for the given pitch. `base` is captured by value because the curve
    // is used after this call has returned. The depth reaches a quarter semitone after 0.5 s.
    auto vibrato = [](double base) {
        return [base](double t) {
            return base * std::pow(2.0, 0.25 / 12 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t * 2));
        };
    };
    Buffer top = Tone(kRate, held, Wave::Square, vibrato(MidiToHz(ParseNote("C6"))), 0.25);
    ApplyAdsr(top, 0.005, 0.15, 0.55, 0.3);
    b.Mix(top, 0.3, 0.5f);
    // The inner chord notes are low-passed and mixed at less than half the top note's gain, so the
    // melody's last note stays in front.
    for (const char* name : {"E5", "G5"}) {
        Buffer n = Tone(kRate, held, Wave::Square, MidiToHz(ParseNote(name)), 0.5);
        LowPass(n, 2500);
        ApplyAdsr(n, 0.005, 0.15, 0.45, 0.3);
        b.Mix(n, 0.3, 0.22f);
    }
    Buffer bass = Tone(kRate, held, Wave::Triangle, MidiToHz(ParseNote("C3")));
    ApplyAdsr(bass, 0.005, 0.2, 0.6, 0.3);
    b.Mix(bass, 0.3, 0.45f);
    // High-passed noise on the chord's first beat acts as a cymbal crash.
    Buffer crash = WhiteNoise(kRate, 0.7, 21);
    HighPass(crash, 5000);
    ApplyExpDecay(crash, 0.001, 0.15);
    b.Mix(crash, 0.3, 0.25f);
    return Finish(b, 0.85f, 0.05);
}

Buffer LevelFail() {
    Buffer b(kRate, 1.1);
    const char* notes[] = {"G4", "F#4", "F4", "E4"};
    for (int i = 0; i < 4; ++i) {
        bool last = i == 3;
        double len = last ? 0.35 + 0.0 : 0.24;
        double hz = MidiToHz(ParseNote(notes[i]));
        auto freq = [=](double t) {
            // After 0.1 s the last note slides down, reaching 1.5 semitones below its pitch at its
            // end (0.35 s).
            double bend = last ? std::pow(2.0, -1.5 / 12 * std::max(0.0, t - 0.1) / 0.25) : 1.0;
            double vib = last ? std::pow(2.0, 0.4 / 12 * std::sin(2 * kPi * 6 * t)) : 1.0;
            return hz * bend * vib;
        };
        Buffer n = Tone(kRate, len + (last ? 0.0 : 0.02), Wave::Saw, freq);
        // The square layer takes its length from `n` and follows the same curve, so both waves
        // bend together.
        Buffer sq = Tone(kRate, n.Seconds(), Wave::Square, freq, 0.5);
        n.Mix(sq, 0, 0.5f);
        // A "wah": the low-pass opens and closes over each note.
        double nl = n.Seconds();
        // The cutoff rises from 350 Hz to 1850 Hz in the middle of the note and returns.
        LowPass(n, [=](double t) { return 350 + 1500 * std::sin(kPi * std::min(1.0, t / nl)); });
        ApplyAdsr(n, 0.02, 0.08, 0.75, last ? 0.2 : 0.05);
        b.Mix(n, i * 0.26, 1.0f);
    }
    return Finish(b, 0.8f, 0.05);
}

// The second bell starts 0.08 s later and a fifth higher, while the first is still ringing.
Buffer GatePositive() {
    Buffer b(kRate, 0.5);
    b.Mix(Bell(MidiToHz(ParseNote("E6")), 0.42, 0.18), 0, 0.8f);
    b.Mix(Bell(MidiToHz(ParseNote("B6")), 0.42, 0.2), 0.08, 0.7f);
    return Finish(b, 0.75f, 0.03);
}

// A square and a saw glide from 140 to 90 Hz. The saw runs 2% sharp, so the two drift against each
// other, about 2.8 times a second at the start, which makes the buzz rough.
Buffer GateNegative() {
    const double T = 0.4;
    auto freq = [=](double t) { return 140 - 50 * (t / T); };
    Buffer b = Tone(kRate, T, Wave::Square, freq, 0.5);
    Buffer saw = Tone(kRate, T, Wave::Saw, [=](double t) { return freq(t) * 1.02; });
    b.Mix(saw, 0, 0.7f);
    LowPass(b, 1300);
    // An 18 Hz tremolo moves the level between 0.5 and 1.0.
    for (size_t i = 0; i < b.samples.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        b.samples[i] *= static_cast<float>(0.75 + 0.25 * std::sin(2 * kPi * 18 * t));
    }
    ApplyAdsr(b, 0.005, 0.05, 0.8, 0.12);
    return Finish(b, 0.7f, 0.02);
}

// Three layers start together and die at different speeds: the crack within a few milliseconds,
// then the low-passed burst, and last the falling sine that carries the weight.
Buffer ObstacleHit() {
    Buffer b(kRate, 0.35);
    b.Mix(Drop(120, 40, 0.35, 0.04, 0.08), 0, 1.0f);
    b.Mix(Burst(0.3, 1500, 0.04, 31), 0, 0.6f);
    Buffer crack = WhiteNoise(kRate, 0.05, 32);
    HighPass(crack, 4000);
    ApplyExpDecay(crack, 0.0003, 0.008);
    b.Mix(crack, 0, 0.4f);
    return Finish(b, 0.9f, 0.02);
}

// Notes start 0.065 s apart but last at least 0.14 s, so they overlap into a run, and the last one
// rings longest. Going up uses sines with a layer an octave above; going down uses squares with a
// layer an octave below and a low-pass, for a duller sound.
Buffer MaskLevel(bool up) {
    Buffer b(kRate, 0.55);
    const char* upNotes[] = {"C6", "E6", "G6", "C7"};
    const char* downNotes[] = {"G5", "E5", "C5", "G4"};
    for (int i = 0; i < 4; ++i) {
        double hz = MidiToHz(ParseNote(up ? upNotes[i] : downNotes[i]));
        double len = i == 3 ? 0.33 : 0.14;
        Buffer n = up ? Pluck(Wave::Sine, hz, len, i == 3 ? 0.1 : 0.05)
                      : Pluck(Wave::Square, hz, len, i == 3 ? 0.1 : 0.05, 0.5);
        Buffer t = Pluck(Wave::Triangle, hz * (up ? 2 : 0.5), len, 0.05);
        n.Mix(t, 0, 0.3f);
        if (!up) LowPass(n, 1800);
        b.Mix(n, i * 0.065, 1.0f);
    }
    // Only the rising version gets a soft layer of very high noise over the notes.
    if (up) {
        Buffer shimmer = WhiteNoise(kRate, 0.4, 41);
        HighPass(shimmer, 7000);
        ApplyAdsr(shimmer, 0.05, 0.1, 0.4, 0.2);
        b.Mix(shimmer, 0.1, 0.12f);
    }
    return Finish(b, up ? 0.75f : 0.7f, 0.03);
}

// Returned without Finish, so that Purchase and Reward can layer it and set the level once for
// their whole mix. `pitch` scales all three notes, which keeps their intervals; the bell and the
// second square enter together at 0.06 s.
Buffer Coin(double pitch = 1.0) {
    Buffer b(kRate, 0.4);
    Buffer first = Pluck(Wave::Square, MidiToHz(ParseNote("B5")) * pitch, 0.07, 0.05, 0.5);
    LowPass(first, 5000);
    b.Mix(first, 0, 0.35f);
    b.Mix(Bell(MidiToHz(ParseNote("E7")) * pitch, 0.33, 0.12), 0.06, 0.8f);
    Buffer body = Pluck(Wave::Square, MidiToHz(ParseNote("E6")) * pitch, 0.25, 0.08, 0.5);
    LowPass(body, 4000);
    b.Mix(body, 0.06, 0.25f);
    return b;
}

Buffer MaskSold() {
    Buffer b(kRate, 0.9);
    // The drawer's mechanism: two clacks, then the bell and the coins.
    for (double at : {0.0, 0.05}) {
        // The start time also picks the seed, 51 for the first clack and 56 for the second, so the
        // two differ slightly.
        Buffer clack = WhiteNoise(kRate, 0.04, static_cast<uint32_t>(51 + at * 100));
        BandPass(
            clack, [](double) { return 2200.0; }, 3.0);
        ApplyExpDecay(clack, 0.0003, 0.006);
        b.Mix(clack, at, 1.2f);
    }
    b.Mix(Bell(2637, 0.75, 0.3), 0.09, 0.6f);
    b.Mix(Bell(3136, 0.75, 0.28), 0.09, 0.45f);
    // Eight tiny pings land between 0.12 and 0.37 s at 4000 to 6500 Hz. The generator is seeded
    // with a constant, so they are the same on each run; adding or reordering draws changes all
    // the later pings.
    Noise rng(53);
    for (int i = 0; i < 8; ++i) {
        double at = 0.12 + rng.Uniform() * 0.25;
        double hz = 4000 + rng.Uniform() * 2500;
        b.Mix(Pluck(Wave::Sine, hz, 0.06, 0.012), at, 0.2f);
    }
    Buffer drawer = Burst(0.18, 900, 0.05, 54);
    b.Mix(drawer, 0.1, 0.35f);
    return Finish(b, 0.85f, 0.05);
}

// Three noise flaps 35 ms apart with gains 1, 0.75 and 0.5, so the flutter dies away before the
// soft ping at 0.09 s.
Buffer MoneySpend() {
    Buffer b(kRate, 0.25);
    for (int i = 0; i < 3; ++i) {
        Buffer flap = WhiteNoise(kRate, 0.05, static_cast<uint32_t>(61 + i));
        BandPass(
            flap, [](double) { return 1300.0; }, 1.5);
        ApplyExpDecay(flap, 0.002, 0.012);
        b.Mix(flap, i * 0.035, 1.0f - i * 0.25f);
    }
    b.Mix(Pluck(Wave::Sine, 1480, 0.12, 0.03), 0.09, 0.2f);
    return Finish(b, 0.6f, 0.02);
}

Buffer MoneyThrow() {
    Buffer b = Whoosh(0.22, 700, 2600, 3.0, 71);
    // Used as a modulator and not heard itself: the loop below scales the whoosh by 0.6 to 1.0, 38
    // times a second. The loop indexes both buffers together, so their durations must stay equal.
    Buffer flutter = Tone(kRate, 0.22, Wave::Sine, 38);
    for (size_t i = 0; i < b.samples.size(); ++i)
        b.samples[i] *= 0.8f + 0.2f * flutter.samples[i];
    return Finish(b, 0.55f, 0.02);
}

// A very short noise slap over a sine falling from 520 towards 260 Hz.
Buffer MoneyHit() {
    Buffer b(kRate, 0.14);
    b.Mix(Burst(0.08, 3000, 0.012, 81), 0, 0.8f);
    b.Mix(Drop(520, 260, 0.14, 0.03, 0.03), 0, 0.7f);
    return Finish(b, 0.75f, 0.01);
}

Buffer Pop() {
    const double T = 0.09;
    // The pitch rises by equal ratios from 260 to 1100 Hz in 60 ms, passing about 535 Hz halfway,
    // and then holds while the sound dies.
    Buffer b = Tone(kRate, T, Wave::Sine,
                    [](double t) { return 260 * std::pow(1100.0 / 260.0, std::min(1.0, t / 0.06)); });
    ApplyExpDecay(b, 0.002, 0.025);
    return Finish(b, 0.7f, 0.01);
}

// The two bells enter at 0.12 and 0.22 s, after the coin's own second note at 0.06 s, so the whole
// reads as one climbing figure.
Buffer Purchase() {
    Buffer b(kRate, 0.65);
    b.Mix(Coin(), 0, 0.8f);
    b.Mix(Bell(MidiToHz(ParseNote("G6")), 0.3, 0.12), 0.12, 0.55f);
    b.Mix(Bell(MidiToHz(ParseNote("C7")), 0.4, 0.16), 0.22, 0.6f);
    return Finish(b, 0.8f, 0.03);
}

Buffer Unlock() {
    Buffer b(kRate, 0.95);
    const char* pentatonic[] = {"C7", "D7", "E7", "G7", "A7"};
    Noise rng(91);
    for (int i = 0; i < 14; ++i) {
        // Fourteen notes are spread over 0.6 s with up to 40 ms of random delay; number 7 starts
        // between 0.30 and 0.34 s.
        double at = 0.6 * i / 14.0 + rng.Uniform() * 0.04;
        // Uniform can return exactly 1, so the factor is just under 5 to keep the index at 4 or
        // below. Notes from one pentatonic scale fit together in whatever order they come.
        double hz = MidiToHz(ParseNote(pentatonic[static_cast<int>(rng.Uniform() * 4.999)]));
        b.Mix(Pluck(Wave::Sine, hz, 0.25, 0.07), at, 0.25f + 0.15f * static_cast<float>(rng.Uniform()));
    }
    // The noise centre climbs two octaves from 2000 Hz. BandPass limits the centre to a sixth of
    // the rate, 7350 Hz here, so it stays level for the last few hundredths of a second.
    Buffer sweep = WhiteNoise(kRate, 0.7, 92);
    BandPass(
        sweep, [](double t) { return 2000 * std::pow(4.0, t / 0.7); }, 4.0);
    ApplyAdsr(sweep, 0.3, 0.2, 0.5, 0.2);
    b.Mix(sweep, 0, 0.3f);
    // A quiet sustained chord under the sparkles; its slow 0.25 s attack keeps it from sounding
    // like a separate note.
    for (const char* name : {"C5", "G5", "E6"}) {
        Buffer pad = Tone(kRate, 0.9, Wave::Triangle, MidiToHz(ParseNote(name)));
        ApplyAdsr(pad, 0.25, 0.2, 0.6, 0.4);
        b.Mix(pad, 0, 0.12f);
    }
    return Finish(b, 0.75f, 0.05);
}

// Kept to 30 ms with a 3 ms closing fade, so that ticks in quick succession stay distinct.
Buffer WheelTick() {
    Buffer b(kRate, 0.03);
    Buffer n = WhiteNoise(kRate, 0.03, 101);
    BandPass(
        n, [](double) { return 2500.0; }, 4.0);
    ApplyExpDecay(n, 0.0002, 0.004);
    b.Mix(n, 0, 1.0f);
    b.Mix(Pluck(Wave::Sine, 1200, 0.03, 0.005), 0, 0.4f);
    return Finish(b, 0.5f, 0.003);
}

// Three coins 0.12 s apart, shifted by up to 6% in pitch so that they do not sound like one sample
// repeated. They overlap, since each lasts 0.4 s.
Buffer Reward() {
    Buffer b(kRate, 0.8);
    const double pitches[] = {1.0, 1.06, 0.97};
    for (int i = 0; i < 3; ++i)
        b.Mix(Coin(pitches[i]), i * 0.12, 0.7f);
    return Finish(b, 0.75f, 0.03);
}

// The variant shifts the noise cutoff, the starting pitch of the thump and both noise seeds, so
// steps differ in tone as well as in grain. Variant 1 uses 620 Hz and 101 Hz, variant 5 uses 1100
// Hz and 125 Hz.
Buffer Footstep(int variant) {
    Buffer b(kRate, 0.13);
    b.Mix(Burst(0.13, 500 + variant * 120, 0.025, static_cast<uint32_t>(111 + variant)), 0, 1.0f);
    b.Mix(Drop(95 + variant * 6, 60, 0.13, 0.02, 0.03), 0, 0.6f);
    Buffer grit = WhiteNoise(kRate, 0.03, static_cast<uint32_t>(121 + variant));
    HighPass(grit, 2500);
    ApplyExpDecay(grit, 0.001, 0.006);
    b.Mix(grit, 0.005, 0.15f);
    return Finish(b, 0.45f, 0.01);
}

// Built like ObstacleHit but without the crack and with darker noise, so it reads as a soft
// landing.
Buffer Thud() {
    Buffer b(kRate, 0.22);
    b.Mix(Drop(150, 60, 0.22, 0.03, 0.05), 0, 1.0f);
    b.Mix(Burst(0.15, 800, 0.03, 131), 0, 0.5f);
    return Finish(b, 0.7f, 0.01);
}

}  // namespace

// The table only stores functions; a sound is computed when its `render` is called. Functions that
// need arguments are wrapped in lambdas, and so is Coin, which has a default parameter and still
// needs Finish.
std::vector<Recipe> SoundRecipes() {
    std::vector<Recipe> list = {
        {"Sounds", "click", "button click; arcade pile item added or removed", Click},
        {"Sounds", "panel_open", "panel opens: rising air", [] { return Panel(true); }},
        {"Sounds", "panel_close", "panel closes: falling air", [] { return Panel(false); }},
        {"Sounds", "level_win", "level won: fanfare", LevelWin},
        {"Sounds", "level_fail", "level failed: falling wah-wah", LevelFail},
        {"Sounds", "gate_positive", "good change of the mask's value: two-note chime", GatePositive},
        {"Sounds", "gate_negative", "bad change of the mask's value: low buzz", GateNegative},
        {"Sounds", "obstacle_hit", "runner hits an obstacle: thud and crack", ObstacleHit},
        {"Sounds", "mask_level_up", "mask model goes up: rising arpeggio", [] { return MaskLevel(true); }},
        {"Sounds", "mask_level_down", "mask model goes down: falling arpeggio",
         [] { return MaskLevel(false); }},
        {"Sounds", "mask_sold", "offer accepted: cash register", MaskSold},
        {"Sounds", "coin", "money collected: coin ching", [] { return Finish(Coin(), 0.7f, 0.03); }},
        {"Sounds", "money_spend", "arcade money paid out: paper flaps", MoneySpend},
        {"Sounds", "money_throw", "a money note thrown: whoosh", MoneyThrow},
        {"Sounds", "money_hit", "a thrown note hits a gate: slap", MoneyHit},
        {"Sounds", "pop", "small pop (items appearing)", Pop},
        {"Sounds", "purchase", "upgrade or item bought: coin and rising chime", Purchase},
        {"Sounds", "unlock", "area or skin unlocked: sparkle", Unlock},
        {"Sounds", "wheel_tick", "spin wheel passes a slot: tick", WheelTick},
        {"Sounds", "reward", "currency reward paid: coin burst", Reward},
        {"Sounds", "thud", "item put down on a pile or machine", Thud},
    };
    // `i` is captured by value because the lambda runs after the loop has ended.
    for (int i = 1; i <= 5; ++i)
        list.push_back({"Sounds", "footstep_" + std::to_string(i),
                        "arcade player footstep, variant " + std::to_string(i), [i] { return Footstep(i); }});
    return list;
}

}  // namespace SfxGen
