/*
 * Reads a WAV file held in memory into interleaved 16-bit samples, and writes such samples back
 * out as 16-bit PCM. Decode walks the chunks in file order: ParseFormat checks the fmt chunk, then
 * the first data chunk is converted sample by sample and returned. The conversion does no checks
 * of its own and relies on the limits ParseFormat enforces. Failures come back as an empty result
 * with the reason in `error`.
 */
#include "engine/audio/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine::Wav {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;
constexpr int kMaxSampleRate = 384000;

// Built from single bytes, so neither the alignment of `p` nor the host's byte order matters.
uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

int16_t FromFloat(double v) {
    // Must come before the clamp, which would let NaN through to lround.
    if (!(v == v)) return 0;  // NaN
    v = std::clamp(v, -1.0, 1.0);
    // Full scale is symmetric: 1.0 gives 32767 and -1.0 gives -32767, so -32768 is not produced.
    // Values outside -1 to 1 are cut off by the clamp.
    return static_cast<int16_t>(std::lround(v * 32767.0));
}

// Holds checked values only after ParseFormat returns true; a failed parse can leave it partly
// filled.
struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    int blockAlign = 0;
};

// Converts one sample starting at `p` to 16 bits.
int16_t Convert(const uint8_t* p, const Format& f) {
    if (f.tag == kFormatFloat) {
        if (f.bits == 32) {
            float v;
            // Copied because a sample in the byte buffer need not be aligned for a float.
            std::memcpy(&v, p, 4);
            return FromFloat(v);
        }
        double v;
        std::memcpy(&v, p, 8);
        return FromFloat(v);
    }
    switch (f.bits) {
        case 8:
            // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
            // 255 becomes 32512.
            return static_cast<int16_t>((static_cast<int>(p[0]) - 128) << 8);
        case 16:
            return static_cast<int16_t>(ReadU16(p));
        case 24:
            // Keeps the upper two of three bytes, so 56 34 12 in hex becomes 0x1234. The low byte
            // is dropped without rounding.
            return static_cast<int16_t>(static_cast<int16_t>(p[1] | (p[2] << 8)));
        default:
            return static_cast<int16_t>(ReadU16(p + 2));  // 32-bit: keep the top 16 bits
    }
}

bool ParseFormat(const uint8_t* p, uint32_t size, Format& f, std::string& error) {
    if (size < 16) {
        error = "fmt chunk is " + std::to_string(size) + " bytes, needs 16";
        return false;
    }
    f.tag = ReadU16(p);
    f.channels = ReadU16(p + 2);
    // Capped before the cast so that a huge rate cannot turn negative; the range check below then
    // rejects it.
    f.sampleRate = static_cast<int>(std::min<uint32_t>(ReadU32(p + 4), 0x7FFFFFFF));
    f.blockAlign = ReadU16(p + 12);
    f.bits = ReadU16(p + 14);
    if (f.tag == kFormatExtensible) {
        // The sub-format read below lies beyond the 16 bytes checked so far.
        if (size < 40) {
            error = "extensible fmt chunk is " + std::to_string(size) + " bytes, needs 40";
            return false;
        }
        // The sub-format GUID starts with the plain format tag.
        f.tag = ReadU16(p + 24);
    }
    if (f.tag != kFormatPcm && f.tag != kFormatFloat) {
        error = "unsupported sample format " + std::to_string(f.tag) + " (only PCM and float)";
        return false;
    }
    if (f.channels < 1 || f.channels > kMaxChannels) {
        error = "unsupported channel count " + std::to_string(f.channels);
        return false;
    }
    if (f.sampleRate < 1 || f.sampleRate > kMaxSampleRate) {
        error = "unsupported sample rate " + std::to_string(f.sampleRate);
        return false;
    }
    // Convert has branches for just these sizes and treats anything else as 32-bit PCM or 64-bit
    // float, so other sizes must be refused here.
    bool bitsOk = f.tag == kFormatPcm ? (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)
                                      : (f.bits == 32 || f.bits == 64);
    if (!bitsOk) {
        error = "unsupported " + std::to_string(f.bits) + "-bit " + (f.tag == kFormatPcm ? "PCM" : "float");
        return false;
    }
    // Requires tightly packed samples, for example 2 channels of 16 bits with block align 4.
    // Decode depends on this when it steps by bits / 8, and it also keeps the block align above
    // zero for the division there.
    if (f.blockAlign != f.channels * f.bits / 8) {
        error = "block align " + std::to_string(f.blockAlign) + " does not match " +
                std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits";
        return false;
    }
    return true;
}

}  // namespace

std::optional<Data> Decode(std::span<const uint8_t> bytes, std::string& error) {
    const size_t n = bytes.size();
    const uint8_t* b = bytes.data();
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    Format format;
    bool haveFormat = false;
    size_t pos = 12;
    // `pos` never passes the end, so `available` cannot wrap below zero.
    while (pos + 8 <= n) {
        const uint8_t* tag = b + pos;
        uint32_t size = ReadU32(b + pos + 4);
        size_t body = pos + 8;
        size_t available = n - body;
        if (std::memcmp(tag, "fmt ", 4) == 0) {
            // Checked before parsing, because ParseFormat takes `size` as the number of bytes it
            // may read.
            if (size > available) {
                error = "truncated fmt chunk";
                return std::nullopt;
            }
            if (!ParseFormat(b + body, size, format, error)) return std::nullopt;
            haveFormat = true;
        } else if (std::memcmp(tag, "data", 4) == 0) {
            // The samples cannot be interpreted without the format, so the fmt chunk has to come
            // first.
            if (!haveFormat) {
                error = "data chunk before fmt chunk";
                return std::nullopt;
            }
            if (size > available) {
                error = "truncated data chunk (header says " + std::to_string(size) + " bytes, file has " +
                        std::to_string(available) + ")";
                return std::nullopt;
            }
            // Rounds down, so an incomplete last frame is ignored: 10 bytes with block align 4
            // give 2 frames.
            size_t frames = size / static_cast<size_t>(format.blockAlign);
            if (frames == 0) {
                error = "data chunk holds no samples";
                return std::nullopt;
            }
            Data data;
            data.channels = format.channels;
            data.sampleRate = format.sampleRate;
            size_t count = frames * static_cast<size_t>(format.channels);
            data.samples.resize(count);
            const int step = format.bits / 8;
            const uint8_t* p = b + body;
            for (size_t i = 0; i < count; ++i, p += step)
                data.samples[i] = Convert(p, format);
            return data;
        }
        // Chunks are padded to an even size.
        size_t advance = 8 + static_cast<size_t>(size) + (size & 1u);
        // A chunk that runs past the end stops the walk, and the message below then names what was
        // not found. A 5-byte chunk advances by 8 + 5 + 1 = 14.
        if (advance > n - pos) break;
        pos += advance;
    }
    error = haveFormat ? "no data chunk" : "no fmt chunk";
    return std::nullopt;
}

// Expects interleaved samples and writes a 44-byte header before them. Six samples make 12 data
// bytes and 56 bytes in total. The data size is always even, so no padding byte is needed.
std::vector<uint8_t> Encode16(std::span<const int16_t> samples, int channels, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field: 4 bytes of WAVE, 24 of fmt chunk, 8 of data header, then the
    // samples.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, kFormatPcm);
    PutU16(out, static_cast<uint16_t>(channels));
    PutU32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second: 44100 Hz in stereo gives 176400.
    PutU32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    // Block align, in the packed form that ParseFormat insists on, so Decode can read the result
    // back.
    PutU16(out, static_cast<uint16_t>(channels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (int16_t s : samples)
        PutU16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace Engine::Wav
