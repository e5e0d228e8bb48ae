/*
 * Owns the World's backend and its clip cache, and drives the backend from a per-frame callback.
 * Every backend enters through Adopt, which substitutes a silent one if needed, takes a fresh
 * serial and connects the mute event. Sources compare that serial to notice a replacement.
 */
#include "engine/audio/AudioSystem.h"

#include <atomic>

#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

std::atomic<uint64_t> g_nextSerial{1};

// Advances the backend right after the frame's time step, before any game code runs, so a voice
// started during frame N is first advanced by frame N+1's step.
constexpr int kFrameOrder = -1000;

// The key a resource path is cached under: the path as given, with ".wav" when it has no extension.
std::string CacheKey(std::string_view path) {
    // "sfx/hit" and "sfx/hit.wav" name the same file, so they share one entry.
    std::string key(path);
    if (!std::filesystem::path(key).has_extension() && !key.empty()) key += ".wav";
    return key;
}

}  // namespace

AudioSystem::AudioSystem(World& world) : AudioSystem(world, nullptr) {}

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend)
    : _world(world), _serial(0), _assetRoot(AudioClip::DefaultAssetRoot()) {
    Adopt(std::move(backend));
    _frameSystem = _world.AddSystem(
        Phase::Physics, [this] { Update(_world.time.unscaledDeltaTime); }, kFrameOrder);
}

AudioSystem::~AudioSystem() {
    // The callback captures this, so it must be gone before the object is.
    _world.RemoveSystem(_frameSystem);
    _backend->SetDeviceMuteListener(nullptr);
}

void AudioSystem::Adopt(std::unique_ptr<AudioBackend> backend) {
    if (!backend || !backend->IsOpen()) {
        auto silent = std::make_unique<SilentBackend>();
        silent->Open();
        backend = std::move(silent);
    }
    _backend = std::move(backend);
    _silent = dynamic_cast<SilentBackend*>(_backend.get());
    // The counter is shared by all systems, so two Worlds do not hand out the same serial.
    _serial = g_nextSerial++;
    _backend->SetDeviceMuteListener([this](bool muted) { deviceMuteChanged.Raise(muted); });
}

void AudioSystem::ResetBackend(AudioBackendKind kind) {
    // Read before the reset destroys the backend holding it, then applied to the replacement so
    // the game's mute setting carries over.
    bool wasMuted = _backend->MasterMuted();
    _backend.reset();
    _silent = nullptr;
    Adopt(CreateAudioBackend(kind));
    _backend->SetMasterMute(wasMuted);
}

std::shared_ptr<AudioClip> AudioSystem::TryLoadClip(std::string_view resourcePath, std::string& error) {
    std::string key = CacheKey(resourcePath);
    auto it = _clips.find(key);
    if (it == _clips.end()) {
        // Failures are stored too, so a missing file is not looked for again until SetAssetRoot
        // clears the cache.
        CachedClip entry;
        entry.clip = AudioClip::TryLoad(resourcePath, _assetRoot, entry.error);
        it = _clips.emplace(std::move(key), std::move(entry)).first;
    }
    if (!it->second.clip) error = it->second.error;
    return it->second.clip;
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(std::string_view resourcePath) {
    // Must be checked before TryLoadClip, which inserts the key even on failure and would make
    // each path look known.
    bool known = _clips.count(CacheKey(resourcePath)) != 0;
    std::string error;
    std::shared_ptr<AudioClip> clip = TryLoadClip(resourcePath, error);
    if (!clip && !known) Log::Error(error);
    return clip;
}

void AudioSystem::SetAssetRoot(std::filesystem::path root) {
    _assetRoot = std::move(root);
    // Keys leave out the root, so old entries would answer for files under the new one.
    _clips.clear();
}

AudioSystem& InstallAudioSystem(World& world, AudioBackendKind kind) {
    if (AudioSystem* existing = world.Find<AudioSystem>()) {
        existing->ResetBackend(kind);
        return *existing;
    }
    return world.Install(std::make_unique<AudioSystem>(world, CreateAudioBackend(kind)));
}

}  // namespace Engine
