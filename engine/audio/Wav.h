#pragma once
// RIFF/WAVE reading and writing without any audio library, so that the silent backend, the tests and
// the sound tools need no device.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine::Wav {

/// Decoded sample data: interleaved signed 16-bit frames.
struct Data {
    int channels = 0;
    int sampleRate = 0;
    std::vector<int16_t> samples;
};

/// Decodes a WAVE file held in memory. Accepts integer PCM of 8, 16, 24 or 32 bits and IEEE float of
/// 32 or 64 bits (plain or WAVE_FORMAT_EXTENSIBLE), 1 to 8 channels; unknown chunks are skipped.
/// Returns nothing and sets `error` to a short reason when the bytes are not such a file, are
/// truncated or hold no samples.
std::optional<Data> Decode(std::span<const uint8_t> bytes, std::string& error);

/// Encodes interleaved 16-bit samples as a canonical 44-byte-header PCM WAVE file.
std::vector<uint8_t> Encode16(std::span<const int16_t> samples, int channels, int sampleRate);

}  // namespace Engine::Wav
