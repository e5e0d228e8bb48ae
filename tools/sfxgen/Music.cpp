// Chiptune-style music loops: a pulse lead, a pulse arpeggio, a triangle bass and noise drums over
// eight bars of sixteenth-note steps. Notes that ring past the end wrap to the start, so the loop
// joins without a click.

#include <cmath>
#include <cstdio>
#include <sstream>

#include "tools/sfxgen/Recipes.h"

namespace SfxGen {
namespace {

constexpr int kMusicRate = 22050;
constexpr int kStepsPerBar = 16;

// The voices below fill this by position, so reordering fields changes their sound without a
// compile error. Fields left out keep their defaults: the arpeggio voice stops after `release` and
// so has no vibrato and no filter.
struct Instrument {
    Wave wave = Wave::Square;
    double duty = 0.5;
    double attack = 0.005, decay = 0.08, sustain = 0.6, release = 0.04;
    double vibratoHz = 0.0, vibratoSemitones = 0.0;
    double lowPass = 0.0;  // Hz, 0 for none
};

// RenderSong relies on fixed sizes: eight chords, one per bar, a lead whose steps add up to 128,
// and drum patterns of at least 16 characters, since they are indexed by step without a length
// check.
struct Song {
    const char* name;
    const char* description;
    double bpm;
    const char* chords[8];
    const char* lead;  // "E5:2 G5:2 -:4 ..." in sixteenth steps
    Instrument leadVoice;
    float leadGain, arpGain, bassGain, drumGain;
    const char* kick;  // one bar: 'x' hits, '.' rests
    const char* snare;
    const char* hat;
};

// Root MIDI note (octave 3) and the semitones of a chord such as "C", "Am" or "Bb".
void ParseChord(const std::string& chord, int& root, int& third) {
    // The second character belongs to the root only when it is an accidental: "Bb" gives "Bb",
    // while "Am" gives "A". "Am" thus yields root 57 (A3) and, because it ends in 'm', a third of
    // 3 semitones instead of 4.
    std::string rootName = chord.substr(0, chord.size() > 1 && (chord[1] == '#' || chord[1] == 'b') ? 2 : 1);
    root = ParseNote(rootName + "3");
    third = chord.back() == 'm' ? 3 : 4;
}

// The release is added after the requested length, so a note sounds a little longer than `seconds`
// and can overlap the next one. The 0.01 s floor keeps very short notes audible.
Buffer RenderNote(const Instrument& v, double hz, double seconds, int rate) {
    double body = std::max(0.01, seconds);
    Buffer b = Tone(
        rate, body + v.release, v.wave,
        [&](double t) {
            // The vibrato depth grows from zero over the first 0.15 s, so a note starts on its
            // true pitch. Dividing by 12 turns semitones into octaves for the power of two.
            double vib = v.vibratoHz > 0
                             ? std::pow(2.0, v.vibratoSemitones / 12 * std::sin(2 * kPi * v.vibratoHz * t) *
                                                 std::min(1.0, t / 0.15))
                             : 1.0;
            return hz * vib;
        },
        v.duty);
    // Filtering comes before the envelope, so the envelope still brings the finished note down to
    // silence at its end.
    if (v.lowPass > 0) LowPass(b, v.lowPass);
    ApplyAdsr(b, v.attack, v.decay, v.sustain, v.release);
    return b;
}

// The pitch drops from 135 Hz towards 45 Hz; after 0.03 s it is about 45 + 90 * 0.37 = 78 Hz. The
// loudness decays more slowly than the pitch, which leaves a low tail.
Buffer Kick(int rate) {
    Buffer b = Tone(rate, 0.2, Wave::Sine, [](double t) { return 45 + 90 * std::exp(-t / 0.03); });
    ApplyExpDecay(b, 0.001, 0.07);
    return b;
}

// Band-passed noise gives the rattle, and a shorter 190 Hz triangle at half gain adds the drum's
// body.
Buffer Snare(int rate, uint32_t seed) {
    Buffer b = WhiteNoise(rate, 0.16, seed);
    BandPass(
        b, [](double) { return 1900.0; }, 0.8);
    ApplyExpDecay(b, 0.001, 0.045);
    Buffer body = Tone(rate, 0.1, Wave::Triangle, 190);
    ApplyExpDecay(body, 0.001, 0.03);
    b.Mix(body, 0, 0.5f);
    return b;
}

Buffer Hat(int rate, uint32_t seed) {
    Buffer b = WhiteNoise(rate, 0.05, seed);
    HighPass(b, 6500);
    ApplyExpDecay(b, 0.0005, 0.012);
    return b;
}

Buffer RenderSong(const Song& song) {
    const int rate = kMusicRate;
    // A step is a quarter of a beat: at 120 bpm it lasts 60 / 120 / 4 = 0.125 s, so the 128 steps
    // make a 16 s loop.
    const double step = 60.0 / song.bpm / 4.0;
    const int bars = 8;
    Buffer out(rate, step * kStepsPerBar * bars);

    // Lead melody.
    std::istringstream lead(song.lead);
    std::string token;
    int at = 0;
    while (lead >> token) {
        size_t colon = token.find(':');
        int steps = std::stoi(token.substr(colon + 1));
        std::string note = token.substr(0, colon);
        if (note != "-") {
            // A note fills 90% of its steps before its release, which separates repeated notes. An
            // unreadable name is reported and leaves a gap.
            int midi = ParseNote(note);
            if (midi < 0)
                std::fprintf(stderr, "sfxgen: bad note '%s' in %s\n", note.c_str(), song.name);
            else
                out.Mix(RenderNote(song.leadVoice, MidiToHz(midi), steps * step * 0.9, rate), at * step,
                        song.leadGain, true);
        }
        // Rests and bad notes advance the position too, so the rest of the melody stays in time.
        at += steps;
    }
    // A wrong total is only reported. The song is still rendered, and steps past the end wrap onto
    // the opening bars.
    if (at != kStepsPerBar * bars)
        std::fprintf(stderr, "sfxgen: %s lead is %d steps, expected %d\n", song.name, at,
                     kStepsPerBar * bars);

    Instrument arpVoice{Wave::Square, 0.125, 0.002, 0.05, 0.25, 0.02};
    Instrument bassVoice{Wave::Triangle, 0.5, 0.004, 0.06, 0.8, 0.03};
    // The fixed seed makes the output repeatable. These draws only vary the hat's loudness,
    // between 0.25 and 0.35 of the drum gain.
    Noise hatSeed(7);
    for (int bar = 0; bar < bars; ++bar) {
        int root = 0, third = 4;
        ParseChord(song.chords[bar], root, third);
        // Semitone offsets from the root. The arpeggio runs root, third, fifth, octave four times
        // a bar; the bass has one entry per eighth note, hence s / 2 below. On a C chord (root 48)
        // the arpeggio plays 72, 76, 79, 84 and the bass starts at 36.
        const int arp[4] = {0, third, 7, 12};
        const int bass[8] = {0, 0, 12, 0, 7, 0, 12, 7};
        for (int s = 0; s < kStepsPerBar; ++s) {
            double t = (bar * kStepsPerBar + s) * step;
            // Arpeggio two octaves above the root, every sixteenth.
            out.Mix(RenderNote(arpVoice, MidiToHz(root + 24 + arp[s % 4]), step * 0.6, rate), t, song.arpGain,
                    true);
            if (s % 2 == 0)
                out.Mix(RenderNote(bassVoice, MidiToHz(root - 12 + bass[s / 2]), step * 1.7, rate), t,
                        song.bassGain, true);
            if (song.kick[s] == 'x') out.Mix(Kick(rate), t, song.drumGain, true);
            // Bar and step go into the seed, so no two snare hits in a song share the same noise;
            // bar 1, step 4 uses 1020.
            if (song.snare[s] == 'x')
                out.Mix(Snare(rate, 1000 + bar * 16 + s), t, song.drumGain * 0.6f, true);
            if (song.hat[s] == 'x')
                out.Mix(Hat(rate, 2000 + bar * 16 + s), t,
                        song.drumGain * (0.25f + 0.1f * static_cast<float>(hatSeed.Uniform())), true);
        }
    }
    // The summed voices can exceed 1, so the level is set once at the end. Only the ratios between
    // the song's gains matter.
    out.Normalize(0.7f);
    return out;
}

// The lead's string pieces are joined by the compiler, so the space that ends each piece is needed
// to keep neighbouring tokens apart. Each piece is one bar of 16 steps.
const Song kMenu = {
    "music_main",
    "menu and runner music: bright C major loop, 120 bpm, 8 bars",
    120,
    {"C", "Am", "F", "G", "C", "Am", "F", "G"},
    "E5:2 G5:2 C6:4 B5:2 G5:2 E5:4 "
    "A5:4 C6:2 A5:2 E5:4 -:4 "
    "F5:2 A5:2 C6:4 D6:2 C6:2 A5:4 "
    "G5:4 B5:4 D6:4 -:4 "
    "E6:2 D6:2 C6:2 G5:2 E5:4 G5:4 "
    "A5:2 B5:2 C6:4 E6:4 C6:4 "
    "F5:2 A5:2 C6:2 F6:2 E6:4 D6:4 "
    "B5:4 D6:4 G5:6 -:2",
    {Wave::Square, 0.5, 0.006, 0.1, 0.55, 0.05, 5.0, 0.18, 3500},
    0.30f,
    0.07f,
    0.38f,
    0.55f,
    "x.......x.......",
    "....x.......x...",
    "x.x.x.x.x.x.x.x.",
};

// At 125 bpm a step is 0.12 s, so this loop lasts 15.36 s.
const Song kArcade = {
    "music_arcade",
    "arcade factory music: bouncy F major loop, 125 bpm, 8 bars",
    125,
    {"F", "C", "Dm", "Bb", "F", "C", "Bb", "C"},
    "C5:2 F5:2 A5:2 F5:2 C6:4 A5:4 "
    "G5:2 E5:2 C5:2 E5:2 G5:4 -:4 "
    "A5:2 F5:2 D5:2 F5:2 A5:2 D6:2 C6:4 "
    "Bb5:4 A5:2 G5:2 F5:4 D5:4 "
    "F5:2 F5:2 A5:2 C6:2 F6:4 E6:2 D6:2 "
    "C6:4 G5:2 E5:2 G5:4 C6:4 "
    "D6:2 C6:2 Bb5:2 A5:2 G5:4 Bb5:4 "
    "C6:2 -:2 C6:2 -:2 E6:4 G5:4",
    {Wave::Square, 0.25, 0.004, 0.06, 0.45, 0.04, 6.0, 0.12, 4000},
    0.28f,
    0.06f,
    0.40f,
    0.6f,
    "x.....x...x.....",
    "....x.......x..x",
    "xxx.xxx.xxx.xxx.",
};

// The lambda keeps a reference to the song and runs later, so the argument must outlive the
// recipe. The two constants above do; a temporary would not.
Recipe MusicRecipe(const Song& song) {
    return {"Music", song.name, song.description, [&song] { return RenderSong(song); }};
}

}  // namespace

std::vector<Recipe> MusicRecipes() {
    return {MusicRecipe(kMenu), MusicRecipe(kArcade)};
}

}  // namespace SfxGen
