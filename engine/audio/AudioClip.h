#pragma once
// A sound held in memory: interleaved signed 16-bit samples with their channel count and rate.
// Clips are immutable once made and shared (std::shared_ptr) between sources and backends.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AudioClip {
public:
    /// Builds a clip from interleaved samples. Logs an error and returns null when there are no
    /// samples, the channel count is not 1..8, the rate is not positive, or the sample count is not
    /// a whole number of frames.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> samples,
                                                  int channels, int sampleRate);
    /// Decodes a WAVE file held in memory; `where` names it in the error line logged on failure.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::span<const uint8_t> bytes,
                                              std::string_view where);
    /// Loads a WAVE file by resource path relative to `assetRoot` (".wav" is appended when the path
    /// has no extension). Refuses absolute paths and paths with ".." with an error line; any failure
    /// logs one error line naming the path and returns null.
    static std::shared_ptr<AudioClip> Load(std::string_view resourcePath,
                                           const std::filesystem::path& assetRoot = DefaultAssetRoot());
    /// Load without logging: on failure returns null and sets `error` to one line naming the path.
    static std::shared_ptr<AudioClip> TryLoad(std::string_view resourcePath,
                                              const std::filesystem::path& assetRoot, std::string& error);

    /// The assets folder the build was configured with (MM_ASSET_DIR), or "assets" when none was given.
    static std::filesystem::path DefaultAssetRoot();
    /// The file a resource path names under `assetRoot`, or nothing (and `error` set) when the path is
    /// empty, absolute or climbs out of the root with "..". Does not touch the file system.
    static std::optional<std::filesystem::path> ResolveResourcePath(std::string_view resourcePath,
                                                                    const std::filesystem::path& assetRoot,
                                                                    std::string& error);

    /// The clip's name: the file name without extension for loaded clips.
    const std::string& Name() const { return _name; }
    /// The resource path the clip was loaded from, empty for clips made in memory.
    const std::string& ResourcePath() const { return _resourcePath; }
    /// Interleaved samples, Channels() per frame.
    std::span<const int16_t> Samples() const { return _samples; }
    /// Channels per frame (1 mono, 2 stereo, ...).
    int Channels() const { return _channels; }
    /// Frames per second.
    int SampleRate() const { return _sampleRate; }
    /// Number of frames (samples per channel).
    size_t FrameCount() const { return _samples.size() / static_cast<size_t>(_channels); }
    /// Duration in seconds at normal pitch.
    double Length() const { return static_cast<double>(FrameCount()) / _sampleRate; }

private:
    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate);

    std::string _name;
    std::string _resourcePath;
    std::vector<int16_t> _samples;
    int _channels;
    int _sampleRate;
};

/// A clip field reads as its resource path (null when it has none or no clip is set).
void to_json(nlohmann::json& json, const std::shared_ptr<AudioClip>& clip);
/// A clip field is written from a resource path, loaded through the current World's AudioSystem (or
/// from the default assets folder when there is none); null clears it. Throws std::runtime_error
/// with the reason when the value is not a string or the clip cannot be loaded, which the reflection
/// registry reports as a bad field value.
void from_json(const nlohmann::json& json, std::shared_ptr<AudioClip>& clip);

}  // namespace Engine
