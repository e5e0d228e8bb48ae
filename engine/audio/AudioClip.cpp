/*
 * Builds audio clips from raw samples, WAV bytes in memory or WAV files below an asset folder, and
 * lets a clip be stored in JSON as its resource path. A file load first checks the path's text,
 * then reads the whole file, decodes it and records the path that was asked for. That recorded
 * path is what JSON writing uses later, so it ties loading and saving together. Failures come back
 * as a null clip with a logged line or an error string, except in the JSON reader, which throws.
 */
#include "engine/audio/AudioClip.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Wav.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

// Checks nothing itself: FromSamples validates before calling it, and the WAV paths pass on what
// Wav::Decode accepted.
AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate)
    : _name(std::move(name)), _samples(std::move(samples)), _channels(channels), _sampleRate(sampleRate) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples,
                                                  int channels, int sampleRate) {
    // The channel range is tested first, so the modulo never divides by zero. Samples must form
    // whole frames: 7 samples in 2 channels leave a remainder of 1 and are refused.
    if (channels < 1 || channels > 8 || sampleRate <= 0 || samples.empty() ||
        samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Error("AudioClip '", name, "': invalid sample data (", samples.size(), " samples, ", channels,
                   " channels, ", sampleRate, " Hz)");
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const uint8_t> bytes,
                                              std::string_view where) {
    std::string reason;
    std::optional<Wav::Data> data = Wav::Decode(bytes, reason);
    if (!data) {
        Log::Error("AudioClip: cannot read '", where, "': ", reason);
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(data->samples), data->channels, data->sampleRate));
}

std::filesystem::path AudioClip::DefaultAssetRoot() {
#ifdef MM_ASSET_DIR
    return std::filesystem::path(MM_ASSET_DIR);
#else
    return std::filesystem::path("assets");
#endif
}

// Judges the path's text alone without touching the disk, so a missing file passes here and fails
// later, when TryLoad opens it.
std::optional<std::filesystem::path> AudioClip::ResolveResourcePath(std::string_view resourcePath,
                                                                    const std::filesystem::path& assetRoot,
                                                                    std::string& error) {
    if (resourcePath.empty()) {
        error = "empty resource path";
        return std::nullopt;
    }
    std::filesystem::path relative(resourcePath);
    // The root name test also catches drive-relative Windows paths such as "C:x", which are not
    // absolute.
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory() ||
        resourcePath.front() == '/' || resourcePath.front() == '\\') {
        error = "absolute paths are refused, resource paths are relative to the assets folder";
        return std::nullopt;
    }
    // Compares whole segments, so "Sfx/../Jump" is refused while a name like "a..b" passes.
    for (const std::filesystem::path& part : relative) {
        if (part == "..") {
            error = "'..' is refused, resource paths must stay inside the assets folder";
            return std::nullopt;
        }
    }
    // Where '\' is not a separator, "..\x" is one segment that the loop above does not match, so
    // backslashes need their own test.
    if (resourcePath.find('\\') != std::string_view::npos) {
        error = "backslashes are refused, use '/' between folders";
        return std::nullopt;
    }
    return assetRoot / relative;
}

std::shared_ptr<AudioClip> AudioClip::TryLoad(std::string_view resourcePath,
                                              const std::filesystem::path& assetRoot, std::string& error) {
    std::string reason;
    std::optional<std::filesystem::path> file = ResolveResourcePath(resourcePath, assetRoot, reason);
    if (!file) {
        error = "AudioClip: refused resource path '" + std::string(resourcePath) + "': " + reason;
        return nullptr;
    }
    // "Sfx/Jump" becomes "Sfx/Jump.wav"; a name that already has a dot suffix, such as "Jump.v2",
    // is opened as written.
    if (!file->has_extension()) file->replace_extension(".wav");
    std::error_code ec;
    // A missing file skips this branch and gets the "cannot open" message below.
    if (std::filesystem::exists(*file, ec) && !std::filesystem::is_regular_file(*file, ec)) {
        error =
            "AudioClip: '" + std::string(resourcePath) + "' (" + file->string() + ") is not a regular file";
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        error = "AudioClip: cannot open '" + std::string(resourcePath) + "' (" + file->string() + ")";
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception& e) {  // the stream library throws on some read errors
        error = "AudioClip: read error on '" + std::string(resourcePath) + "' (" + file->string() +
                "): " + e.what();
        return nullptr;
    }
    if (in.bad()) {
        error = "AudioClip: read error on '" + std::string(resourcePath) + "' (" + file->string() + ")";
        return nullptr;
    }
    std::optional<Wav::Data> data = Wav::Decode(bytes, reason);
    if (!data) {
        error = "AudioClip: cannot read '" + std::string(resourcePath) + "': " + reason;
        return nullptr;
    }
    auto clip = std::shared_ptr<AudioClip>(
        new AudioClip(file->stem().string(), std::move(data->samples), data->channels, data->sampleRate));
    // Kept as asked for, without the added ".wav". FromSamples and FromWav leave it unset, so
    // to_json writes their clips as null.
    clip->_resourcePath = std::string(resourcePath);
    return clip;
}

// TryLoad only returns its error text; this wrapper logs it.
std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath,
                                           const std::filesystem::path& assetRoot) {
    std::string error;
    std::shared_ptr<AudioClip> clip = TryLoad(resourcePath, assetRoot, error);
    if (!clip) Log::Error(error);
    return clip;
}

void to_json(nlohmann::json& json, const std::shared_ptr<AudioClip>& clip) {
    if (clip && !clip->ResourcePath().empty())
        json = clip->ResourcePath();
    else
        json = nullptr;
}

// The target is assigned only after a successful load, so a throw leaves the previous clip in
// place.
void from_json(const nlohmann::json& json, std::shared_ptr<AudioClip>& clip) {
    if (json.is_null()) {
        clip.reset();
        return;
    }
    if (!json.is_string())
        throw std::runtime_error("an audio clip is set by resource path, got " +
                                 std::string(json.type_name()));
    std::string path = json.get<std::string>();
    std::string error;
    std::shared_ptr<AudioClip> loaded;
    // Without a current World that has an AudioSystem, the file is read directly from the default
    // folder, giving a new clip on each call.
    if (World* world = World::Current(); world && world->Find<AudioSystem>())
        loaded = world->Find<AudioSystem>()->TryLoadClip(path, error);
    else
        loaded = AudioClip::TryLoad(path, AudioClip::DefaultAssetRoot(), error);
    if (!loaded) throw std::runtime_error(error);
    clip = std::move(loaded);
}

}  // namespace Engine
