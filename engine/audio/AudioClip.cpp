#include "engine/audio/AudioClip.h"

#include <fstream>
#include <iterator>

#include "engine/audio/Wav.h"
#include "engine/core/Log.h"

namespace Engine {

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate)
    : _name(std::move(name)), _samples(std::move(samples)), _channels(channels), _sampleRate(sampleRate) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples, int channels,
                                                  int sampleRate) {
    if (channels < 1 || channels > 8 || sampleRate <= 0 || samples.empty() ||
        samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Error("AudioClip '", name, "': invalid sample data (", samples.size(), " samples, ", channels,
                   " channels, ", sampleRate, " Hz)");
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const uint8_t> bytes,
                                              std::string_view where) {
    std::string error;
    std::optional<Wav::Data> data = Wav::Decode(bytes, error);
    if (!data) {
        Log::Error("AudioClip: cannot read '", where, "': ", error);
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

std::optional<std::filesystem::path> AudioClip::ResolveResourcePath(std::string_view resourcePath,
                                                                    const std::filesystem::path& assetRoot,
                                                                    std::string& error) {
    if (resourcePath.empty()) {
        error = "empty resource path";
        return std::nullopt;
    }
    std::filesystem::path relative(resourcePath);
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory() ||
        resourcePath.front() == '/' || resourcePath.front() == '\\') {
        error = "absolute paths are refused, resource paths are relative to the assets folder";
        return std::nullopt;
    }
    for (const std::filesystem::path& part : relative) {
        if (part == "..") {
            error = "'..' is refused, resource paths must stay inside the assets folder";
            return std::nullopt;
        }
    }
    if (resourcePath.find('\\') != std::string_view::npos) {
        error = "backslashes are refused, use '/' between folders";
        return std::nullopt;
    }
    return assetRoot / relative;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath, const std::filesystem::path& assetRoot) {
    std::string error;
    std::optional<std::filesystem::path> file = ResolveResourcePath(resourcePath, assetRoot, error);
    if (!file) {
        Log::Error("AudioClip: refused resource path '", resourcePath, "': ", error);
        return nullptr;
    }
    if (!file->has_extension()) file->replace_extension(".wav");
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Error("AudioClip: cannot open '", resourcePath, "' (", file->string(), ")");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Error("AudioClip: read error on '", resourcePath, "' (", file->string(), ")");
        return nullptr;
    }
    return FromWav(file->stem().string(), bytes, resourcePath);
}

}  // namespace Engine
